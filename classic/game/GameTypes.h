#pragma once
// The enumerations of free-roam play: the screen's control sets (also their index), its popups,
// the pickup kinds and the boarding zones' vehicle kinds. Their names are what scripted sessions
// read in the published state.

namespace Classic {

enum class GAME_CONTROLS : int { CHARACTER = 0, SHIP = 1, TURRET = 2, NONE = 3 };
enum class GAME_POPUPS : int { SETTING = 0, SANDBOX = 1, DEATH = 2, NONE = 3 };
enum class HOLDER_TYPE : int { WEAPON = 0, JETPACK = 1, ALLIES = 2, MEDKIT = 3, ENERGY = 4 };
enum class TRIGGER_TYPE : int { SHIP = 0, TURRET = 1 };

/// "CHARACTER" .. "NONE"; "NONE" out of range.
const char* GameControlsName(GAME_CONTROLS controls);
/// "SETTING" .. "NONE"; "NONE" out of range.
const char* GamePopupsName(GAME_POPUPS popup);

}  // namespace Classic

#pragma once
// The Battle scene's panel enumeration and its names, the texts scripted sessions see.

namespace Classic {

enum class BATTLE_POPUPS : int {
    SETTING = 0,
    RESULT = 1,
    NONE = 2,
};

/// "SETTING", "RESULT", "NONE"; "NONE" out of range.
const char* BattlePopupName(BATTLE_POPUPS popup);

}  // namespace Classic

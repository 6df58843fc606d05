#pragma once
// The enumerations of the Invade battle: a unit's side (also the side the player places), the
// match state and the popups (a unit's own ITEM_STATE and ATTACK_TYPE are the classic ones, in
// ClassicTypes.h). Their names are the texts scripted
// sessions see. Units of side HUMAN carry the tag "Allies", of side ENEMY the tag "Enemy"; all
// sit on the physics layer "InvadeItem" (13), the ground on "InvadeGround" (12).

#include "classic/ClassicLayers.h"
#include "classic/ClassicTypes.h"

namespace Classic {

enum class INVADE_TYPE : int { HUMAN = 0, ENEMY = 1 };
enum class INVADE_STATE : int { READY = 0, DELETE = 1, START = 2, PAUSE = 3, OVER = 4, NONE = 5 };
enum class INVADE_POPUPS : int { READY = 0, SETTING = 1, RESULT = 2, NONE = 3 };

inline constexpr int kInvadeGroundLayer = ClassicLayers::InvadeGround;
inline constexpr int kInvadeItemLayer = ClassicLayers::InvadeItem;

/// "Allies" for HUMAN, "Enemy" for ENEMY.
const char* TagOf(INVADE_TYPE side);
INVADE_TYPE Other(INVADE_TYPE side);
/// "READY", "DELETE", ... "NONE"; "NONE" for a value out of range.
const char* StateName(INVADE_STATE state);
const char* PopupName(INVADE_POPUPS popup);
const char* SideName(INVADE_TYPE side);

}  // namespace Classic

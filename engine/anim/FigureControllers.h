#pragma once
// Stock animator controllers over a rig's ClipLibrary, wired the way the game rules drive
// figures: by trigger and bool names. Each returns a fresh controller asset to share between
// the figures of one kind. States a rig's library lacks are left out, with their transitions.
//
// The character (the player's figure): floats "Horizontal" and "Vertical" move a 2-D blend of
// idle, walk and run; triggers "Jump", "Attack", "Hurt"; bool "Dead". Layer 1 plays "Holster"
// while the bool "Holstered" is set (its end raises OnAnimationEndedHolster), layer 2 "Aim"
// while "Aim" is set, layer 3 "Fire" (a loop, from the bool "Firing" or a cross-fade into the
// layer) and "Shoot" (trigger), layer 4 "Reload" (trigger).
//
// Units (Triggers): triggers "Idle", "Move", "Run", "Attack", "Shoot", "Hurt", "Jump", "Point",
// "Twitch", "Twitch2", "Cough", and "Death" or "Dead" (terminal). "Move" plays a 1-D blend of
// idle, walk and run on the float "Speed" (default 0.5: a walk).
// Units (Bools): bools "Move", "Point", "Death" (while set; clearing "Death" returns to idle)
// and "Idle" (accepted, no state of its own); the same one-shot triggers.

#include <memory>

#include "engine/anim/AnimatorController.h"
#include "engine/anim/ClipLibrary.h"

namespace engine {

enum class UnitControllerStyle { Triggers, Bools };

std::shared_ptr<const AnimatorController> MakeCharacterController(const ClipLibrary& clips);
std::shared_ptr<const AnimatorController> MakeUnitController(const ClipLibrary& clips,
                                                             UnitControllerStyle style);
/// A car: "Idle", and "Drive" while the bool "Driving" is set; trigger "Wreck" (terminal).
std::shared_ptr<const AnimatorController> MakeCarController(const ClipLibrary& clips);

}  // namespace engine

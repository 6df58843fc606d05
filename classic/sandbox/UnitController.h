#pragma once
// UnitController: the animator controller of a sandbox unit on the figure kit. SandboxItem's
// rules trigger its states by name; the free-roam units (GameSandbox) and the Run monsters
// (RunWorld) build their figures with it.
//
// Contracts:
//  - Trigger parameters and states "Idle", "Run", "Fight" (the stance while attacking),
//    "attack0" (one blow or shot, which may restart itself, then back to "Fight") and "Death"
//    (terminal). "Idle" is the default state.
//  - Each state plays the rig's clip by its name, falling back to "Idle" where the rig lacks
//    it: "Run" on "Run" or "Walk"; a ranged unit's "Fight" on "Aim" and its "attack0" on
//    "Shoot" or "Attack"; a melee unit's "Fight" on "Idle" and its "attack0" on "Attack".

#include <memory>

#include "game/figure/FigureKit.h"

namespace engine {
class AnimatorController;
}  // namespace engine

namespace Classic {

/// The controller for a unit of figure `desc`; `ranged` picks the aim and shot clips.
std::shared_ptr<const engine::AnimatorController> UnitController(const game::FigureDesc& desc,
                                                                 bool ranged);

}  // namespace Classic

#pragma once
// The box step of the City scene: the selection box (BoxView) with its close button, the six
// category toggles and a grid of entries per category, made from the sandbox tables; the unit
// templates the entries place; and the player panel's box button beside the erase button. The
// entries are handed to the scene's NewSandboxMgr.
//
// Object names a script presses: "boxBtn", "BoxCloseBtn", "togglePapers", "toggleEnemys",
// "toggleAllies", "toggleVehicles", "toggleBuildings", "toggleWeapons", and each entry by its
// table name ("Ally_Soldier", "Vehicle_Sedan", "Weapon_Rifle", ...).

#include "city/SandboxTables.h"
#include "city/SandboxUnits.h"

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

namespace Tarnok {

class BoxView;
class PlayerView;

/// Builds the unit templates and the box under `canvas`; the box button goes on `playerView`.
/// `cars` (car templates by cars.json name) join `content` so that the vehicle entries place
/// them.
BoxView* BuildCityBox(engine::Engine& engine, engine::GameObject& canvas, PlayerView* playerView,
                      const SandboxTables& tables,
                      const std::map<std::string, engine::ObjectRef, std::less<>>& cars,
                      SandboxContent& content);

}  // namespace Tarnok

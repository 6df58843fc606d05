#pragma once
// The builder of the Battle scene, read top to bottom like the scene: tables, the two maps (only
// the chosen one active and walkable), the fighter templates of both teams, the player, the
// manager and its ranking, the screen, the published state. The world half lives in
// BattleWorld.cpp, the screen in BattleScreens.cpp. No rule lives here.
//
// Object names a script presses: Setting, SettingClose, Revive, ReviveReward, AmmoReward, Retry,
// Home, ModeRun, ModeStar, ModeSandbox, Armor, the result's side toggles Team1 and Team2, the
// controls MoveStick, LookPad, Shoot_Btn and Jump_Btn.

#include <vector>

#include "classic/ClassicTables.h"
#include "classic/battle/BattleTables.h"

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

namespace game {
class FigureModels;
}

namespace Classic {

class BattleMgr;
class BattleCanvas;
struct CharacterParts;

/// Registers the scene "Battle" (replacing the stand-in).
void RegisterBattleScene(engine::Engine& engine);
void BuildBattleScene(engine::Engine& engine);

namespace battle_build {

struct Context {
    engine::Engine& e;
    const BattleTables& tables;
    const ClassicTables& classic;
    game::FigureModels& models;
    BattleMgr* mgr = nullptr;
    BattleCanvas* canvas = nullptr;
};

/// Both maps with their points (inactive but the chosen one), the navigation mesh of the chosen
/// one, the light.
void BuildMaps(Context& c, int chosen);
/// The fighter templates of both teams, inactive, firing `bullet`.
void BuildFighters(Context& c, engine::GameObject* bullet);
/// The canvas, its panels and controls, wired to the manager and the character.
void BuildScreens(Context& c, const CharacterParts& player);

}  // namespace battle_build

}  // namespace Classic

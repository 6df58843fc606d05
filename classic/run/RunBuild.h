#pragma once
// The builder of the Run scene, read top to bottom like the scene: tables, the three courses of
// floating platforms over the void (save points, walkways, jet-pack gaps, monster zones; only the
// chosen course active and walkable), the monster templates, the player, the manager, the screen
// with its guide, the published state. The courses live in RunWorld.cpp, the screen in
// RunScreens.cpp. No rule lives here.
//
// Object names a script presses: Setting, SettingClose, Continue, ReviveFree, RevivoCoin,
// ReviveReward, Retry, Next, Home, ModeStar, ModeGame, EnergyReward, WeaponReward, and the
// controls MoveStick, LookPad, Shoot_Btn, Jump_Btn. Save points are "SavePoint<i>" of the course
// "RunMap<c>".

#include "classic/ClassicTables.h"
#include "classic/run/RunTables.h"

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

namespace game {
class FigureModels;
}

namespace Classic {

class RunMgr;
class RunCanvas;
struct CharacterParts;

/// Registers the scene "Run" (replacing the stand-in).
void RegisterRunScene(engine::Engine& engine);
void BuildRunScene(engine::Engine& engine);

namespace run_build {

struct Context {
    engine::Engine& e;
    const RunTables& tables;
    game::FigureModels& models;
    RunMgr* mgr = nullptr;
    RunCanvas* canvas = nullptr;
};

/// The monster templates (inactive) of the zones.
std::vector<engine::GameObject*> BuildMonsters(Context& c);
/// The three courses with their points and zones; the chosen one walkable.
void BuildCourses(Context& c, int chosen, const std::vector<engine::GameObject*>& monsters);
/// The canvas, its panels, controls and guide, wired to the manager and the character.
void BuildScreens(Context& c, const CharacterParts& player);

}  // namespace run_build

}  // namespace Classic

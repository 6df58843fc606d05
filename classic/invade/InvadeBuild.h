#pragma once
// The builder of the Invade scene, read top to bottom like the scene: tables, the field (ground,
// blocker, navigation mesh), the unit templates of both sides, the manager, the camera, the
// screens and the guide, the published state. The world half lives in InvadeBuildWorld.cpp, the
// screens in InvadeBuildScreens.cpp. No rule lives here.
//
// Object names a script presses: Start, Delete, Pause, Resume, Setting, SettingClose, Retry,
// Next, Home, Levels, ModeStar, ModeSandbox, ModeBattle, ModeRun; the unit buttons Human0..8
// and Monster0..14; the touch surface "TouchSurface" and the stick "MoveStick".

#include <vector>

#include "classic/invade/InvadeTables.h"

namespace engine {
class Engine;
class GameObject;
}  // namespace engine
namespace game {
class FigureModels;
}

namespace Classic {

class InvadeMgr;
class InvadeCanvas;
class PlacingJoystick;

/// Registers the scene "Invade" (replacing the stand-in).
void RegisterInvadeScene(engine::Engine& engine);
void BuildInvadeScene(engine::Engine& engine);

namespace invade_build {

/// Ground (tag "Ground", layer 12, top at y 18.5), the blocker over the opposing half, the
/// navigation mesh. Returns the blocker.
engine::GameObject* BuildField(engine::Engine& e);
/// A unit's look alone: its figure (kit look, monster slots, side tint, scale), named
/// "Monster_N" or "Human_N", under `parent` when given. The icon baker draws these.
engine::GameObject* BuildUnitFigure(engine::Engine& e, game::FigureModels& models,
                                    const InvadeUnitRow& row, engine::GameObject* parent);
/// The unit templates of one side, inactive under `parent`, by template number.
std::vector<engine::GameObject*> BuildUnits(engine::Engine& e, engine::GameObject& parent,
                                            const std::vector<InvadeUnitRow>& rows);
/// The main camera with its InvadeCamera, facing the formation.
engine::GameObject* BuildCamera(engine::Engine& e);
/// The canvas, its panels and the guide; wires them to `mgr`.
InvadeCanvas* BuildScreens(engine::Engine& e, InvadeMgr& mgr, const InvadeTables& tables,
                           engine::GameObject& camera);

}  // namespace invade_build

}  // namespace Classic

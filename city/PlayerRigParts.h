#pragma once
// The HUD half of BuildPlayerRig (PlayerRig.h): the controls of the player, laid out from the
// HUD table, each object named by the operation it drives.

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

namespace Tarnok {

struct PlayerTables;
class Player;
class PlayerController;

/// Builds "PlayerControls" under `canvas` and wires the controls to the player; returns it.
engine::GameObject* BuildPlayerHud(engine::Engine& e, engine::GameObject& canvas,
                                   const PlayerTables& tables, Player& player,
                                   PlayerController& controller);

}  // namespace Tarnok

#pragma once
// The one call that puts the city's player into a scene: the body with its capsule, health,
// first-person camera, held items (weapons[0] is the hammer), props, gravity tool, throwables,
// trailing point and jet fuel, plus the HUD controls that drive it (movement stick, look pad,
// dragging fire button, jump, jet with its ring, throw, detonator, grab, weapon / prop / gravity
// switches, crosshair). The match's scene builder calls it once; the numbers come from the
// tables under content/tables/city/ (held items, projectiles, HUD controls), so a bad table
// refuses the rig with an error naming file, entry and field and nothing is left half-built.
//
// Every HUD control is an object named after the operation it is bound to ("Jump", "Jetted",
// "Throw", "Ignite", "TakeObj", "PutObj", "AttackEvent", "CheckWeapon", "NextWeapon",
// "NextProp", "SwitchWeapon_Gravity", the stick "MoveJoystick", the pad "LookPad"), so a script
// or a test presses it by that name.
//
//   PlayerRig rig = BuildPlayerRig(engine, *canvas, {.position = spawn});   // in the builder
//   if (!rig) { engine.Scenes().RefuseBuild(rig.error); return; }
//   rig.player->gameOver = [] { ... Game_Over ... };
//   rig.player->Init();                                                   // at match start
//   PublishPlayerState([&](std::string_view key, std::string value) { ... });
//
// Besides the body and the HUD it makes: the projectile, effect and portal templates, the TNT
// marker, the player's trailing point, a "GameInput" object, a "NewSandboxMgr" when the scene
// has none (it holds the portal templates), and the layer ignore pairs of the projectiles
// (city/CityLayers.h).

#include <functional>
#include <glm/vec3.hpp>
#include <string>
#include <string_view>

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

namespace Tarnok {

class Player;
class PlayerController;
class GameInput;

struct PlayerRigOptions {
    /// Where the body stands (its feet) and which way it faces (degrees about up).
    glm::vec3 position{0.0f};
    float yawDegrees = 0.0f;
    /// Folder of the tables, relative to content/.
    std::string tableFolder = "tables/city";
};

struct PlayerRig {
    engine::GameObject* body = nullptr;    ///< "Player", tagged "Player", layer 6
    engine::GameObject* camera = nullptr;  ///< the first-person camera, a child of the body
    engine::GameObject* hud = nullptr;     ///< "PlayerControls" under the given canvas
    Player* player = nullptr;
    PlayerController* controller = nullptr;
    GameInput* gameInput = nullptr;
    /// Empty when built; else why not (a table error), and nothing was made.
    std::string error;
    explicit operator bool() const { return error.empty() && player != nullptr; }
};

/// Builds the rig into the active scene (or the scene being built) and its HUD controls under
/// `canvas` (an object with a Canvas). Call Player::Init() when the match starts.
PlayerRig BuildPlayerRig(engine::Engine& engine, engine::GameObject& canvas,
                         const PlayerRigOptions& options = {});

class WeaponLaseEye;

/// A laser eye of the boss (the items table's "Lase" entry) under `parent` at `localPosition`,
/// with its beam and hit marker; hidden until the boss shows it. Null, with the error logged,
/// when the tables do not load. Build the player rig first: the eye aims at its trailing point.
WeaponLaseEye* BuildLaseEye(engine::Engine& engine, engine::GameObject& parent,
                            glm::vec3 localPosition,
                            const std::string& tableFolder = "tables/city");

/// The player's state for the scripted-session report: "player.health" (int), "player.weapon"
/// (the held item's `Weapons` name, "None" without one), "player.ammo" (int), "player.dead"
/// ("true" / "false"). Calls `publish` once per key; nothing without a Player.
void PublishPlayerState(
    const std::function<void(std::string_view key, std::string value)>& publish);

}  // namespace Tarnok

#pragma once
// The free-roam world of the Game scene: three maps built from generated voxel cells (a
// floating-island planet, a space-station deck, a desert base), their skies, spawns, "Concrete"
// floors, the ships (a plain one and a powered one) and the turret with their boarding zones, the
// pickups and the bot planets' zones. Only the chosen map is shown and walkable.
//
// GameScene builds it first; the wiring of the character, the sandbox and the screen comes
// after. Map objects are named Map0..Map2; each holds "Spawn", "ShipPlain", "ShipPowered",
// "Turret", the pickups "Pickup_WEAPON" / "Pickup_JETPACK" and "Planet".

#include <array>
#include <string>
#include <vector>

#include "classic/ClassicLayers.h"
#include "engine/core/Handle.h"
#include "engine/render/RenderFrame.h"

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

namespace Classic {

inline constexpr int kGameMapCount = 3;
/// The physics layer of walkable "Concrete" ground (the gravity gun places on it).
inline constexpr int kConcreteLayer = ClassicLayers::Concrete;

struct GameMapParts {
    engine::ObjectRef root;
    engine::ObjectRef spawn;
    std::vector<engine::ObjectRef> ships;  ///< ship roots (their holders are pooled)
    std::vector<engine::ObjectRef> turrets;
    std::vector<engine::ObjectRef> pickups;
    std::vector<engine::ObjectRef> planets;  ///< zone objects
};

struct GameWorld {
    std::array<GameMapParts, kGameMapCount> maps;
    std::array<engine::Environment, kGameMapCount> skies;
    engine::ObjectRef sun;
    /// The templates the ships fire and leave (the character builder's).
    engine::ObjectRef explosion;
    engine::ObjectRef shipBullet;
};

/// `map` out of 0..2 is clamped (with a warning) by the caller before this.
GameWorld BuildGameWorld(engine::Engine& engine, int map, const engine::ObjectRef& explosion,
                         const engine::ObjectRef& shipBullet);

/// The ship model (plain or powered) on `parent`, with its Ship, guns and exhausts; the root is
/// a holder whose child carries the Ship. Used by the maps and the sandbox's ship templates.
engine::GameObject* MakeShip(engine::Engine& engine, engine::GameObject* parent, bool powered,
                             const engine::ObjectRef& explosion, const engine::ObjectRef& bullet);
/// The turret model with its yaw and pitch parts, beam and exit point.
engine::GameObject* MakeTurret(engine::Engine& engine, engine::GameObject* parent);

}  // namespace Classic

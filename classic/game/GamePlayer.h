#pragma once
// The Game scene's character: the classic player of BuildCharacter in Sandbox mode with the
// free-roam tools (places 7..9), wired to the screen: the movement stick, the look pad (its shoot
// and gravity buttons to ShootState / GravyState), the jet-pack button; the free-roam actor over
// it, the view setting on its camera, and a second camera that follows a driven vehicle.

#include <glm/vec3.hpp>
#include <vector>

#include "classic/ClassicTables.h"
#include "engine/core/Handle.h"

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

namespace Classic {

struct GameScreen;

struct GamePlayer {
    engine::ObjectRef player;
    engine::ObjectRef camera;
    engine::ObjectRef vehicleCamera;
    /// The templates the character's builder made, for the ships and the units.
    engine::ObjectRef explosion;
    engine::ObjectRef enemyBullet;
    engine::ObjectRef bullet;
    engine::ObjectRef shipBullet;
};

/// Nothing is made (an empty `player`) when the weapons table lacks its 13 guns.
GamePlayer BuildGamePlayer(engine::Engine& engine, GameScreen& screen,
                           const std::vector<WeaponRow>& weapons, const glm::vec3& spawn);

}  // namespace Classic

#pragma once
// The Game scene's character: the classic Character in Sandbox mode on a capsule controller,
// with its movement on the screen's stick, the look rig on the screen's look pad (its shoot and
// gravity buttons wired to ShootState / GravyState), the jet-pack button, the gravity tool and
// drag, the weapon places (0 empty, 1..6 the main guns 0..5, 7 syringe, 8 water gun, 9
// flamethrower, and the gravity gun), a voxel body and a death body, the camera behind it and a
// second camera that follows a driven vehicle.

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
};

GamePlayer BuildGamePlayer(engine::Engine& engine, GameScreen& screen,
                           const engine::ObjectRef& explosion);

}  // namespace Classic

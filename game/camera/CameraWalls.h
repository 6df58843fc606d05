#pragma once
// Keeps the games' follow cameras out of walls: the orbit camera's wall cast on the engine's
// physics world. The rig itself (engine/render/OrbitCamera) only sweeps through a function, so
// the physics side lives here, where a game links both.
//
//   game::KeepOutOfWalls(*orbit, ~engine::LayerBit(kPlayerLayer));  // the player is no wall

#include <glm/vec3.hpp>
#include <optional>

#include "engine/physics/PhysicsQueries.h"
#include "engine/physics/PhysicsTypes.h"

namespace engine {
class OrbitCamera;
}

namespace game {

/// Distance the centre of a sphere of `radius` travels from `origin` along `direction` before it
/// touches a collider on a layer in `mask`, within `maxDistance`; nothing when clear. A sphere
/// that starts in a collider on the mask hits it at 0, so leave the followed figure's own layer
/// out of the mask. A radius of 0 is a ray.
std::optional<float> SweepCameraSphere(engine::PhysicsQueries& queries, glm::vec3 origin,
                                       glm::vec3 direction, float maxDistance, float radius,
                                       engine::LayerMask mask);

/// Sets the orbit camera's wall cast to SweepCameraSphere on the physics of the engine it runs
/// in (no physics service there: no walls). `mask` names the layers that stop the camera; it
/// must leave out the target's layer (the player's), or the camera sits at its minDistance.
void KeepOutOfWalls(engine::OrbitCamera& orbit, engine::LayerMask mask = engine::kAllLayers);

}  // namespace game

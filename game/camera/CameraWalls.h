#pragma once
// Keeps the games' follow cameras out of walls: the orbit camera's wall cast on the engine's
// physics world. The rig itself (engine/render/OrbitCamera) only sweeps through a function, so
// the physics side lives here, where a game links both.
//
//   game::KeepOutOfWalls(*orbit, ~engine::LayerBit(kPlayerLayer));

#include <glm/vec3.hpp>
#include <optional>

#include "engine/physics/PhysicsQueries.h"
#include "engine/physics/PhysicsTypes.h"

namespace engine {
class OrbitCamera;
}

namespace game {

/// Distance the centre of a sphere of `radius` travels from `origin` along the unit `direction`
/// before it touches a collider on a layer in `mask`, within `maxDistance`; nothing when clear.
/// A collider the origin is inside (the followed figure's own) is not hit.
///
/// Made of ray casts for now: the centre ray and four rays offset by the radius across the
/// direction, the nearest hit less the radius. That sees walls the sphere would meet head on or
/// with its side; it misses a thin post passing between the rays. Swap in a real sphere cast here
/// once the physics queries have one; nothing else changes.
std::optional<float> SweepCameraSphere(engine::PhysicsQueries& queries, glm::vec3 origin,
                                       glm::vec3 direction, float maxDistance, float radius,
                                       engine::LayerMask mask);

/// Sets the orbit camera's wall cast to SweepCameraSphere on the physics of the engine it runs
/// in (no physics service there: no walls). `mask` names the layers that stop the camera.
void KeepOutOfWalls(engine::OrbitCamera& orbit, engine::LayerMask mask = engine::kAllLayers);

}  // namespace game

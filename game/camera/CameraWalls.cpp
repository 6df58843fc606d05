/*
 * Gives an orbit camera a wall cast that sweeps a sphere, or a ray for a zero radius, through the
 * physics world and reports how far it gets. An empty result means the way is clear.
 */
#include "game/camera/CameraWalls.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "engine/core/Engine.h"
#include "engine/physics/PhysicsService.h"
#include "engine/render/OrbitCamera.h"

namespace game {

std::optional<float> SweepCameraSphere(engine::PhysicsQueries& queries, glm::vec3 origin,
                                       glm::vec3 direction, float maxDistance, float radius,
                                       engine::LayerMask mask) {
    // Written as a negated test so that a NaN distance is refused too; a direction of almost no
    // length cannot be normalised.
    if (!(maxDistance > 0.0f) || glm::length(direction) < 1e-6f) return std::nullopt;
    const glm::vec3 dir = glm::normalize(direction);
    // A sphere of no size is a ray.
    const std::optional<engine::RayHit> hit =
        radius > 0.0f ? queries.SphereCast(origin, radius, dir, maxDistance, mask)
                      : queries.RayCast(origin, dir, maxDistance, mask);
    if (hit) return std::clamp(hit->distance, 0.0f, maxDistance);
    return std::nullopt;
}

void KeepOutOfWalls(engine::OrbitCamera& orbit, engine::LayerMask mask) {
    // Captures only the mask, by value. The physics service is looked up on each cast, so it need
    // not exist yet when this is set.
    orbit.wallCast = [mask](engine::Engine& engine, glm::vec3 origin, glm::vec3 direction,
                            float maxDistance, float radius) -> std::optional<float> {
        engine::PhysicsService* physics = engine.Service<engine::PhysicsService>();
        if (physics == nullptr) return std::nullopt;
        return SweepCameraSphere(physics->Queries(), origin, direction, maxDistance, radius, mask);
    };
}

}  // namespace game

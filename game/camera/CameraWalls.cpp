#include "game/camera/CameraWalls.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/geometric.hpp>

#include "engine/core/Engine.h"
#include "engine/physics/PhysicsService.h"
#include "engine/render/OrbitCamera.h"

namespace game {

std::optional<float> SweepCameraSphere(engine::PhysicsQueries& queries, glm::vec3 origin,
                                       glm::vec3 direction, float maxDistance, float radius,
                                       engine::LayerMask mask) {
    if (!(maxDistance > 0.0f) || glm::length(direction) < 1e-6f) return std::nullopt;
    const glm::vec3 dir = glm::normalize(direction);
    radius = std::max(radius, 0.0f);
    const glm::vec3 helper = std::abs(dir.y) < 0.99f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
    const glm::vec3 side = glm::normalize(glm::cross(helper, dir)) * radius;
    const glm::vec3 up = glm::cross(dir, side);
    const std::array<glm::vec3, 5> offsets{glm::vec3(0.0f), side, -side, up, -up};
    // Each ray runs a radius further, so a wall the sphere would just touch at the end counts.
    const float reach = maxDistance + radius;
    std::optional<float> nearest;
    for (std::size_t i = 0; i < (radius > 0.0f ? offsets.size() : 1); ++i) {
        if (const auto hit = queries.RayCast(origin + offsets[i], dir, reach, mask))
            if (!nearest || hit->distance < *nearest) nearest = hit->distance;
    }
    if (!nearest) return std::nullopt;
    const float travel = std::max(*nearest - radius, 0.0f);
    if (travel > maxDistance) return std::nullopt;
    return travel;
}

void KeepOutOfWalls(engine::OrbitCamera& orbit, engine::LayerMask mask) {
    orbit.wallCast = [mask](engine::Engine& engine, glm::vec3 origin, glm::vec3 direction,
                            float maxDistance, float radius) -> std::optional<float> {
        engine::PhysicsService* physics = engine.Service<engine::PhysicsService>();
        if (physics == nullptr) return std::nullopt;
        return SweepCameraSphere(physics->Queries(), origin, direction, maxDistance, radius, mask);
    };
}

}  // namespace game

#pragma once
// The scene queries the game rules ask of physics: the first hit along a ray or a swept sphere
// and the colliders inside a sphere. PhysicsWorld answers them for real; ScriptedPhysicsQueries
// answers them from a script in the rule tests. Rules hold a PhysicsQueries& and never know which
// one it is.

#include <algorithm>
#include <cstddef>
#include <glm/vec3.hpp>
#include <optional>
#include <span>
#include <vector>

#include "engine/physics/PhysicsTypes.h"

namespace engine {

class PhysicsQueries {
public:
    virtual ~PhysicsQueries() = default;

    /// The nearest collider the ray meets within `maxDistance` (direction need not be unit
    /// length; a zero direction hits nothing). Only colliders on layers in `mask`; triggers only
    /// with QueryTriggers::Collide. A ray starting inside a convex collider (box, sphere,
    /// capsule, convex mesh; a character's own capsule) does not hit it.
    virtual std::optional<RayHit> RayCast(glm::vec3 origin, glm::vec3 direction, float maxDistance,
                                          LayerMask mask = kAllLayers,
                                          QueryTriggers triggers = QueryTriggers::Ignore) = 0;

    /// Every enabled collider on a layer in `mask` that touches or lies inside the sphere,
    /// ordered by creation: the collider made first comes first. Each collider appears once.
    virtual std::vector<ColliderHit> OverlapSphere(
        glm::vec3 center, float radius, LayerMask mask = kAllLayers,
        QueryTriggers triggers = QueryTriggers::Ignore) = 0;

    /// OverlapSphere into the caller's buffer, for queries made every frame (blasts): writes the
    /// first out.size() colliders in the same order and returns how many there are in all
    /// (more than out.size() when the buffer was too short). The world's answer allocates
    /// nothing; this fallback goes through OverlapSphere.
    virtual std::size_t OverlapSphereInto(glm::vec3 center, float radius,
                                          std::span<ColliderHit> out, LayerMask mask = kAllLayers,
                                          QueryTriggers triggers = QueryTriggers::Ignore) {
        const std::vector<ColliderHit> all = OverlapSphere(center, radius, mask, triggers);
        std::copy_n(all.begin(), std::min(all.size(), out.size()), out.begin());
        return all.size();
    }

    /// The first collider a sphere of `radius` meets when swept from `origin` along
    /// `direction` for `maxDistance` (e.g. a camera kept out of walls). `distance` is how far
    /// the centre travelled to the touch, `point` the touching point, `normal` the surface's.
    /// Filters and ties as RayCast. A sphere that starts overlapping or touching a collider
    /// hits it at distance 0 unless it moves away from it (exclude the caster's own colliders
    /// by layer).
    virtual std::optional<RayHit> SphereCast(glm::vec3 origin, float radius, glm::vec3 direction,
                                             float maxDistance, LayerMask mask = kAllLayers,
                                             QueryTriggers triggers = QueryTriggers::Ignore) = 0;
};

}  // namespace engine

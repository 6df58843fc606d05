#pragma once
// The scene queries the game rules ask of physics: the first hit along a ray and the colliders
// inside a sphere. PhysicsWorld answers them for real; ScriptedPhysicsQueries answers them from
// a script in the rule tests. Rules hold a PhysicsQueries& and never know which one it is.

#include <glm/vec3.hpp>
#include <optional>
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
};

}  // namespace engine

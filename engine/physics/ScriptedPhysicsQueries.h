#pragma once
// A stand-in for the physics queries in game-rule tests: each ray cast and sphere overlap takes
// the next scripted answer from its queue (no hit / no colliders once the queue is empty) and is
// recorded, so a test can both steer what a rule sees and check what it asked.

#include <deque>
#include <optional>
#include <vector>

#include "engine/physics/PhysicsQueries.h"

namespace engine {

class ScriptedPhysicsQueries final : public PhysicsQueries {
public:
    struct RayCall {
        glm::vec3 origin{0.0f};
        glm::vec3 direction{0.0f};
        float maxDistance = 0.0f;
        LayerMask mask = kAllLayers;
        QueryTriggers triggers = QueryTriggers::Ignore;
    };
    struct SphereCastCall {
        glm::vec3 origin{0.0f};
        float radius = 0.0f;
        glm::vec3 direction{0.0f};
        float maxDistance = 0.0f;
        LayerMask mask = kAllLayers;
        QueryTriggers triggers = QueryTriggers::Ignore;
    };
    struct OverlapCall {
        glm::vec3 center{0.0f};
        float radius = 0.0f;
        LayerMask mask = kAllLayers;
        QueryTriggers triggers = QueryTriggers::Ignore;
    };

    /// Queues the answer of a later ray cast (nullopt: that cast hits nothing).
    void QueueRayHit(std::optional<RayHit> hit) { rayAnswers_.push_back(std::move(hit)); }
    /// Queues the answer of a later sphere cast (nullopt: that cast hits nothing).
    void QueueSphereCastHit(std::optional<RayHit> hit) {
        sphereCastAnswers_.push_back(std::move(hit));
    }
    /// Queues the answer of a later overlap, returned in the order given.
    void QueueOverlap(std::vector<ColliderHit> colliders) {
        overlapAnswers_.push_back(std::move(colliders));
    }

    std::optional<RayHit> RayCast(glm::vec3 origin, glm::vec3 direction, float maxDistance,
                                  LayerMask mask, QueryTriggers triggers) override;
    std::vector<ColliderHit> OverlapSphere(glm::vec3 center, float radius, LayerMask mask,
                                           QueryTriggers triggers) override;
    std::optional<RayHit> SphereCast(glm::vec3 origin, float radius, glm::vec3 direction,
                                     float maxDistance, LayerMask mask,
                                     QueryTriggers triggers) override;

    const std::vector<RayCall>& RayCalls() const { return rayCalls_; }
    const std::vector<OverlapCall>& OverlapCalls() const { return overlapCalls_; }
    const std::vector<SphereCastCall>& SphereCastCalls() const { return sphereCastCalls_; }
    std::size_t PendingRayAnswers() const { return rayAnswers_.size(); }
    std::size_t PendingOverlapAnswers() const { return overlapAnswers_.size(); }

private:
    std::deque<std::optional<RayHit>> rayAnswers_;
    std::deque<std::vector<ColliderHit>> overlapAnswers_;
    std::deque<std::optional<RayHit>> sphereCastAnswers_;
    std::vector<SphereCastCall> sphereCastCalls_;
    std::vector<RayCall> rayCalls_;
    std::vector<OverlapCall> overlapCalls_;
};

}  // namespace engine

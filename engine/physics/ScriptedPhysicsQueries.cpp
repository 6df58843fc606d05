/*
 * Answers physics queries from prepared queues instead of a world. Each query first records its
 * arguments, then removes the front answer of its own queue. Arguments never influence the answer,
 * so a test must queue answers in the order the calls will come. Ray casts, overlaps and sphere
 * casts have separate queues, so order matters only within one kind.
 */
#include "engine/physics/ScriptedPhysicsQueries.h"

namespace engine {

std::optional<RayHit> ScriptedPhysicsQueries::RayCast(glm::vec3 origin, glm::vec3 direction,
                                                      float maxDistance, LayerMask mask,
                                                      QueryTriggers triggers) {
    rayCalls_.push_back(RayCall{origin, direction, maxDistance, mask, triggers});
    if (rayAnswers_.empty()) return std::nullopt;
    // Moved out before pop_front, which destroys the front element.
    std::optional<RayHit> answer = std::move(rayAnswers_.front());
    rayAnswers_.pop_front();
    return answer;
}

std::vector<ColliderHit> ScriptedPhysicsQueries::OverlapSphere(glm::vec3 center, float radius,
                                                               LayerMask mask,
                                                               QueryTriggers triggers) {
    overlapCalls_.push_back(OverlapCall{center, radius, mask, triggers});
    // The call is already recorded here, so unanswered queries show up in the log too.
    if (overlapAnswers_.empty()) return {};
    std::vector<ColliderHit> answer = std::move(overlapAnswers_.front());
    overlapAnswers_.pop_front();
    return answer;
}

std::optional<RayHit> ScriptedPhysicsQueries::SphereCast(glm::vec3 origin, float radius,
                                                         glm::vec3 direction, float maxDistance,
                                                         LayerMask mask, QueryTriggers triggers) {
    sphereCastCalls_.push_back(
        SphereCastCall{origin, radius, direction, maxDistance, mask, triggers});
    // The caller cannot tell an empty queue from a queued nullopt, but only the latter uses up an
    // entry.
    if (sphereCastAnswers_.empty()) return std::nullopt;
    std::optional<RayHit> answer = std::move(sphereCastAnswers_.front());
    sphereCastAnswers_.pop_front();
    return answer;
}

}  // namespace engine

/*
 * Each physics step picks a goal and a pace from the target's state, turns to the goal and moves
 * straight at it, staying put when the target is gone or is inactive without a parent.
 */
#include "city/FollowTailItem.h"

#include <algorithm>
#include <glm/geometric.hpp>

#include "engine/core/Engine.h"

namespace Tarnok {

void FollowTailItem::OnStart() {
    if (const engine::GameObject* t = target.Get()) Object().SetPosition(t->Position());
}

void FollowTailItem::OnPhysicsStep() {
    const engine::GameObject* t = target.Get();
    if (t == nullptr) return;
    glm::vec3 goal;
    float pace = speed;
    if (t->ActiveInHierarchy()) {
        goal = t->Position() + offset;
    } else if (t->Parent() != nullptr) {
        goal = t->Parent()->Position() + offset;
        pace = 2.0f * speed;
    } else {
        return;
    }
    engine::GameObject& self = Object();
    const glm::vec3 to = goal - self.Position();
    const float distance = glm::length(to);
    // Guards the division by distance below and keeps the facing unchanged once the goal is
    // reached.
    if (distance <= 1e-5f) return;
    self.FaceTowards(goal);
    // Never past the goal: a point that overshoots would turn round every step.
    const float step = std::min(pace * OwnerEngine().Time().DeltaTime(), distance);
    self.SetPosition(self.Position() + to / distance * step);
}

}  // namespace Tarnok

#pragma once
// Contact: what a contact or trigger hook is told about the other party. The physics layer
// fills it after a physics step and hands it to Engine::SendContact; for triggers the points
// are empty and the normal and relative velocity are zero.

#include <glm/vec3.hpp>
#include <vector>

#include "engine/core/Component.h"

namespace engine {

struct ContactPoint {
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
};

enum class ContactKind {
    ContactEnter,
    ContactStay,
    ContactExit,
    TriggerEnter,
    TriggerStay,
    TriggerExit
};

struct Contact {
    /// The object of the other collider.
    ObjectRef other;
    /// The other collider component and the body it belongs to (may be missing: a static
    /// collider has no body).
    Ref<Component> otherCollider;
    Ref<Component> otherBody;
    /// Contact points, the first one is "the" contact point of the rules.
    std::vector<ContactPoint> points;
    /// Contact normal, pointing from the other collider towards this one.
    glm::vec3 normal{0.0f};
    /// Velocity of the other body relative to this one at the contact.
    glm::vec3 relativeVelocity{0.0f};
};

}  // namespace engine

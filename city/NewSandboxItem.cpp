#include "city/NewSandboxItem.h"

#include "engine/core/GameObject.h"
#include "engine/physics/RigidBody.h"

namespace Tarnok {

glm::vec3 NewSandboxItem::Center() const {
    return Object().Position();
}

void NewSandboxItem::Take() {
    held = true;
    if (engine::RigidBody* body = Get<engine::RigidBody>()) body->SetKinematic(true);
}

void NewSandboxItem::Move(glm::vec3 target) {
    if (held) Object().SetPosition(target);
}

void NewSandboxItem::Put() {
    held = false;
    if (engine::RigidBody* body = Get<engine::RigidBody>()) body->SetKinematic(false);
}

}  // namespace Tarnok

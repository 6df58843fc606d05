/*
 * Carries one shot from launch to its first hit or its range limit. Init must run after the object
 * is placed and turned, because it takes the start point and the flight direction from the object.
 * Contacts and the range check both end in Recycle, which clears `inited`, so later contacts of
 * the same flight do nothing.
 */
#include "classic/FireBullet.h"

#include <glm/geometric.hpp>
#include <glm/gtx/quaternion.hpp>

#include "classic/sandbox/SandboxItem.h"
#include "engine/core/Contact.h"
#include "engine/core/GameObject.h"
#include "engine/physics/RigidBody.h"
#include "shell/PoolMgr.h"

namespace Classic {

void FireBullet::OnCreated() {
    if (!rigidbody) rigidbody = Get<engine::RigidBody>();
}

void FireBullet::Init() {
    initPos = Object().Position();
    if (engine::RigidBody* body = rigidbody.Get()) body->SetVelocity(Object().Forward() * kSpeed);
    inited = true;
}

void FireBullet::Recycle() {
    // Returns early only when the bullet is both unlaunched and inactive; an active one is pushed
    // even if Init never ran.
    if (!inited && !Object().ActiveSelf()) return;
    inited = false;
    if (engine::RigidBody* body = rigidbody.Get()) body->SetVelocity(glm::vec3(0.0f));
    Tarnok::PoolMgr::Instance().Push(Object());
}

void FireBullet::OnPhysicsStep() {
    if (inited && glm::distance(Object().Position(), initPos) > kRange) Recycle();
}

void FireBullet::OnContactEnter(const engine::Contact& contact) {
    engine::GameObject* other = contact.other.Get();
    if (other == nullptr) return;
    const glm::vec3 point =
        contact.points.empty() ? Object().Position() : contact.points.front().point;
    const glm::vec3 normal =
        contact.points.empty() ? -contact.normal : contact.points.front().normal;
    Hit(*other, point, normal);
}

void FireBullet::Hit(engine::GameObject& struck, glm::vec3 point, glm::vec3 normal) {
    if (!inited) return;
    SandboxItem* unit = struck.Get<SandboxItem>();
    // The collider may sit on a child of the unit, so one level up is searched too.
    if (unit == nullptr && struck.Parent() != nullptr) unit = struck.Parent()->Get<SandboxItem>();
    if (unit != nullptr && unit->flammable) {
        unit->Flaming();
    } else if (const engine::GameObject* patch = field.Get()) {
        const glm::vec3 up(0.0f, 1.0f, 0.0f);
        glm::quat facing(1.0f, 0.0f, 0.0f, 0.0f);
        // A zero normal cannot be normalized, so it keeps the upright facing. A wall normal of (1,
        // 0, 0) tips the patch by 90 degrees.
        if (struck.CompareTag("Concrete") && glm::length(normal) > 0.0f) {
            facing = glm::rotation(up, glm::normalize(normal));
        }
        Tarnok::PoolMgr::Instance().Get(*patch, point, facing);
    }
    Recycle();
}

}  // namespace Classic

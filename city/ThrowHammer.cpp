/*
 * Throws the tumbling hammer and answers each contact with damage and a voxel cut. A contact never
 * recycles it, so it can strike repeatedly until the base's life timer ends the flight.
 */
#include "city/ThrowHammer.h"

#include <glm/geometric.hpp>

#include "city/GlobalTool.h"
#include "city/HealthItem.h"
#include "city/Player.h"
#include "engine/core/Contact.h"
#include "engine/core/GameObject.h"
#include "engine/physics/RigidBody.h"
#include "voxel/DynamicVoxelObj.h"

namespace Tarnok {

void ThrowHammer::Init() {
    if (engine::RigidBody* body = Get<engine::RigidBody>()) {
        const glm::vec3 look = Player::LookDir();
        body->AddForce(glm::vec3(look.x, look.y + 0.2f, look.z) * speed,
                       engine::ForceMode::VelocityChange);
        body->SetAngularVelocity(body->AngularVelocity() + Object().Right() * -spin);
    }
    Throw::Init();
}

void ThrowHammer::OnContactEnter(const engine::Contact& contact) {
    if (!inited) return;
    engine::GameObject* other = contact.other.Get();
    if (other == nullptr) return;
    if (HealthItem* health = other->Get<HealthItem>()) health->Hurt(damage);
    Frangor::DynamicVoxelObj* target = GlobalTool::VoxelObjOf(*other);
    const float relative = glm::length(contact.relativeVelocity);
    // The damage is already dealt here, so a touch too slow to cut still hurts.
    if (target == nullptr || contact.points.empty() || relative < minCollisionRelative) return;
    float radius = destructionRadius;
    // At a relative speed of 10 the radius stays as set; at 30 a radius of 10 becomes 30.
    if (useRelativeVelocity) radius *= relative * 0.1f;
    const glm::vec3 start = contact.points.front().point;
    GlobalTool::Cut(*target, destructionType, start, start - contact.normal * radius, radius,
                    useObjScale);
}

}  // namespace Tarnok

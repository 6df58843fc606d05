/*
 * Turns one physics contact into at most one destruction request on the voxel object that was hit;
 * each early return leaves that object untouched.
 */
#include "voxel/VoxCollider.h"

#include <glm/geometric.hpp>

#include "engine/core/Contact.h"
#include "engine/core/GameObject.h"
#include "voxel/DynamicVoxelObj.h"

namespace Frangor {

void VoxCollider::OnContactEnter(const engine::Contact& contact) {
    const engine::GameObject* other = contact.other.Get();
    if (other == nullptr || contact.points.empty()) return;
    DynamicVoxelObj* target = other->GetInParents<DynamicVoxelObj>();
    if (target == nullptr) return;
    const float speed = glm::length(contact.relativeVelocity);
    if (speed < minCollisionRelative) return;
    // At speed 4 and radius 10 the scaled range is 4 × 0.1 × 10 = 4; at speed 10 both modes give
    // 10.
    float range = useRelativeVelocity ? speed * 0.1f * destructionRadius : destructionRadius;
    if (useObjScale) range /= target->GetSingleVoxelSize();
    const glm::vec3 point = contact.points.front().point;
    target->AddDestruction(
        Destruction::DestructionData(destructionType, point, point - contact.normal * range, range),
        {});
}

}  // namespace Frangor

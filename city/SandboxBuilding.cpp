/*
 * Switches a voxel model's rigid body between a held and a free setup, and puts model and body
 * back to the free one on every Init.
 */
#include "city/SandboxBuilding.h"

#include "engine/physics/RigidBody.h"
#include "voxel/VoxDataProvider.h"

namespace Tarnok {

void SandboxBuilding::Init(bool fight) {
    // The model comes back whole: a pooled copy was handed back emptied or cut.
    if (Frangor::VoxDataProvider* data = voxData.Get()) data->ResetVoxelObject();
    // A copy recycled while held would otherwise come back with the weightless, kinematic body
    // that Take left.
    held = false;
    if (engine::RigidBody* body = rigidbody.Get()) {
        body->SetKinematic(false);
        body->SetUseGravity(true);
        body->SetConstraints(engine::kFreezeNone);
    }
    NewSandboxItem::Init(fight);
}

void SandboxBuilding::Take() {
    held = true;
    if (engine::RigidBody* body = rigidbody.Get()) {
        body->SetUseGravity(false);
        // Kinematic, so forces and collisions do not push it while it is held.
        body->SetKinematic(true);
        body->SetConstraints(engine::kFreezeRotation);
    }
}

void SandboxBuilding::Put() {
    held = false;
    if (engine::RigidBody* body = rigidbody.Get()) {
        body->SetKinematic(false);
        body->SetUseGravity(true);
        body->SetConstraints(engine::kFreezeNone);
    }
}

}  // namespace Tarnok

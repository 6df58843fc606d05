/*
 * Queues a velocity change for each spawned piece that has a rigid body and applies it in a later
 * physics step. OnStart subscribes to the spawn event, OnFragmentSpawned fills cachedFragments,
 * and OnPhysicsStep drains it, keeping the entries whose body is still kinematic.
 */
#include "voxel/Mod_DestructionForce.h"

#include <glm/geometric.hpp>

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsTypes.h"
#include "voxel/AddonSupport.h"

namespace Frangor {

void Mod_DestructionForce::OnStart() {
    cachedFragments.clear();
    DynamicVoxelObj* dyn = dyn_targetObj();
    if (dyn == nullptr) {
        engine::Log::Warning("No dynamicVoxelobject found!");
        return;
    }
    // The handler holds a handle, not `this`: the add-on may go before the voxel object.
    engine::Ref<Mod_DestructionForce> self(this);
    dyn->onFragmentSpawned.Add([self](engine::GameObject* obj) {
        if (Mod_DestructionForce* mod = self.Get()) mod->OnFragmentSpawned(obj);
    });
}

void Mod_DestructionForce::OnFragmentSpawned(engine::GameObject* obj) {
    if (obj == nullptr) return;
    engine::RigidBody* body = obj->Get<engine::RigidBody>();
    DynamicVoxelObj* dyn = dyn_targetObj();
    if (body == nullptr || dyn == nullptr) return;
    // The push is worked out at spawn time and stored, because lastDestructionPoint may have moved
    // to another cut by the time the body is released.
    glm::vec3 direction = obj->Position() - dyn->lastDestructionPoint;
    if (inverseDirection) direction = -direction;
    cachedFragments.emplace_back(body, NormalisedOrZero(direction) * destructionForce);
}

void Mod_DestructionForce::OnPhysicsStep() {
    // Runs from the back so that erasing entry i shifts only entries already visited; the index
    // stays valid and none is skipped.
    for (std::size_t i = cachedFragments.size(); i-- > 0;) {
        engine::RigidBody* body = cachedFragments[i].first.Get();
        // A piece destroyed before its push has nothing left to push.
        if (body == nullptr) {
            cachedFragments.erase(cachedFragments.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        // The entry stays queued and is tried again in the next physics step.
        if (body->IsKinematic()) continue;
        body->AddForce(cachedFragments[i].second, engine::ForceMode::VelocityChange);
        cachedFragments.erase(cachedFragments.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

}  // namespace Frangor

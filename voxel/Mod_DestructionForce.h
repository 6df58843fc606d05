#pragma once
// Pushes the debris of a destructible voxel object away from the cut: every piece spawned with a
// rigid body gets a velocity change along (piece - cut point) in the first physics step in which
// its body is no longer kinematic (debris stays kinematic until its first collider is ready).

#include <glm/vec3.hpp>
#include <utility>
#include <vector>

#include "engine/physics/RigidBody.h"
#include "voxel/VoxModification.h"

namespace Frangor {

class Mod_DestructionForce final
    : public engine::ComponentOf<Mod_DestructionForce, VoxModification> {
public:
    /// Push towards the cut instead of away from it.
    bool inverseDirection = false;
    float destructionForce = 10.0f;
    /// Bodies still waiting for their push, with the velocity change they will get.
    std::vector<std::pair<engine::Ref<engine::RigidBody>, glm::vec3>> cachedFragments;

    /// Subscribes to the target's onFragmentSpawned; warns "No dynamicVoxelobject found!"
    /// when the node holds no DynamicVoxelObj.
    void OnStart() override;
    void OnFragmentSpawned(engine::GameObject* obj);
    void OnPhysicsStep() override;
};

}  // namespace Frangor

/*
 * Classifies the object once at start by its solid cell count, then answers each destruction
 * event: small objects may veto the cut by a random draw and are pushed in either case. The veto
 * travels back to the sender through the event arguments.
 */
#include "voxel/Mod_SmallFragment.h"

#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/RigidBody.h"
#include "voxel/AddonSupport.h"

namespace Frangor {

void Mod_SmallFragment::OnStart() {
    DynamicVoxelObj* dyn = dyn_targetObj();
    if (dyn == nullptr || !dyn->voxelData) return;
    // Decided only here, so an object that later shrinks below the threshold through cuts is not
    // reclassified.
    isSmallFragment = dyn->ActiveVoxelCount() < thresholdVoxelCount;
    engine::Ref<Mod_SmallFragment> self(this);
    dyn->onVoxelDestruction.Add([self](DynamicVoxelObj* sender, VoxDestructionEventArgs& e) {
        if (Mod_SmallFragment* mod = self.Get()) mod->OnVoxelDestruction(sender, e);
    });
}

void Mod_SmallFragment::OnVoxelDestruction(DynamicVoxelObj* /*sender*/,
                                           VoxDestructionEventArgs& e) {
    if (!isSmallFragment) return;
    // With 0.3 as the chance, a draw of 0.7 blocks the cut and 0.2 lets it pass. The flag is only
    // ever raised, so a block set by another handler stays.
    if (EngineRandom(OwnerEngine()).Range(0.0f, 1.0f) > destructionPercentage) {
        e.BlockDestruction = true;
    }
    if (engine::RigidBody* body = Object().Get<engine::RigidBody>()) {
        const glm::vec3 direction = NormalisedOrZero(Object().Position() - e.DestructionDate.start);
        body->AddForce(direction * destructionForce, engine::ForceMode::VelocityChange);
    }
}

}  // namespace Frangor

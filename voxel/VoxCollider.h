#pragma once
// Cuts the destructible voxel objects its node touches: on a contact with a collider whose node
// or one of its parents holds a DynamicVoxelObj, at a relative speed of at least
// `minCollisionRelative`, that object gets a cut of `destructionType` at the first contact
// point, reaching `range` deep along the contact normal. Put it on projectiles, cars, wrecking
// balls; the physics layer calls its contact hook.

#include "engine/core/Component.h"
#include "voxel/jobs/DestructionData.h"

namespace Frangor {

class VoxCollider final : public engine::ComponentOf<VoxCollider> {
public:
    /// Slowest relative speed that cuts.
    float minCollisionRelative = 1.0f;
    float destructionRadius = 10.0f;
    /// Range = speed × 0.1 × `destructionRadius` instead of `destructionRadius`.
    bool useRelativeVelocity = false;
    /// Range divided by the target's voxel size.
    bool useObjScale = false;
    Destruction::DestructionType destructionType = Destruction::DestructionType::Sphere;

    /// Nothing for a contact without points.
    void OnContactEnter(const engine::Contact& contact) override;
};

}  // namespace Frangor

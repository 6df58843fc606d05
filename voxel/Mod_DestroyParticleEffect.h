#pragma once
// Leaves a particle effect where a voxel object is removed: when the target raises
// onVoxelDestroy, a copy of `particleEffect` is made at the node's position and rotation and
// destroyed `destroyTime` seconds later; with `setParticleColor` its burst starts in a random
// colour of the object's palette.

#include "engine/core/Handle.h"
#include "voxel/VoxModification.h"

namespace Frangor {

class Mod_DestroyParticleEffect final
    : public engine::ComponentOf<Mod_DestroyParticleEffect, VoxModification> {
public:
    /// The effect template (an object, usually with a BurstView).
    engine::ObjectRef particleEffect;
    float destroyTime = 2.0f;
    bool setParticleColor = false;

    void OnStart() override;
    /// Nothing without an effect template.
    void OnVoxelDestroy();
};

}  // namespace Frangor

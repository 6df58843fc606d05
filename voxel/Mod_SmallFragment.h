#pragma once
// Makes small debris harder to cut and lets it jump when hit: on a DynamicVoxelObj with fewer
// than `thresholdVoxelCount` solid cells at start, a cut is refused unless a random draw in
// [0, 1] stays at or below `destructionPercentage`, and the node's body is pushed away from the
// cut point either way.

#include "voxel/VoxDestructionEventArgs.h"
#include "voxel/VoxModification.h"

namespace Frangor {

class Mod_SmallFragment final : public engine::ComponentOf<Mod_SmallFragment, VoxModification> {
public:
    int thresholdVoxelCount = 10;
    /// Chance that a cut goes through.
    float destructionPercentage = 0.5f;
    /// Velocity change given to the node's body at each cut.
    float destructionForce = 10.0f;
    bool isSmallFragment = false;

    /// With a DynamicVoxelObj holding a grid: decides `isSmallFragment` and subscribes to its
    /// onVoxelDestruction.
    void OnStart() override;
    void OnVoxelDestruction(DynamicVoxelObj* sender, VoxDestructionEventArgs& e);
};

}  // namespace Frangor

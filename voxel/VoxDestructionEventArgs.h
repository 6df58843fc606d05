#pragma once
// What the handlers of DynamicVoxelObj::onVoxelDestruction see of a cut before it is accepted:
// the cut asked for, and a flag a handler sets to refuse it.

#include "voxel/jobs/DestructionData.h"

namespace Frangor {

struct VoxDestructionEventArgs {
    bool BlockDestruction = false;
    Destruction::DestructionData DestructionDate;
};

}  // namespace Frangor

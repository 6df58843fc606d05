#pragma once
// One cut applied to a grid from start to end, as a command-line check or a test does it: the
// shape job lists the cells, they are emptied, the grid is labelled from an origin face and
// the cut-off cells are emptied (VoxelOverride). Runs the jobs on `jobs` and waits for them.

#include "engine/jobs/JobSystem.h"
#include "voxel/VoxelData.h"
#include "voxel/jobs/DestructionData.h"
#include "voxel/jobs/IsolationOrigin.h"

namespace Frangor {

struct VoxelCutCounts {
    int listed = 0;      ///< cells the shape listed, solid or not
    int removed = 0;     ///< solid cells among the listed ones
    int components = 0;  ///< distinct labels of 2 and above after the cut
    int cut_off = 0;     ///< solid cells emptied by the override
    int remaining = 0;   ///< solid cells left in the grid
};

/// Cuts `data` in place with `cut` (voxel coordinates; its range is used as it is, so a range
/// below 1 still cuts) and isolates from `origin`.
VoxelCutCounts CutVoxelData(engine::JobSystem& jobs, VoxelData& data,
                            const Destruction::DestructionData& cut,
                            Isolation::IsolationOrigin origin);

}  // namespace Frangor

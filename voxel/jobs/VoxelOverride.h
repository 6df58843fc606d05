#pragma once
// Empties every cell that an isolation cut off, from the labels of a CCL_Isolator (VoxelCut;
// the voxel object empties the same cells from a list a worker makes of them). Cells labelled
// 0 (empty) or 1 (stays) are left.

#include <cstdint>
#include <span>

#include "voxel/Voxel.h"

namespace Frangor::Destruction {

struct VoxelOverride {
    std::span<Voxel> voxels;              ///< the object's live cells
    std::span<const std::uint16_t> data;  ///< one label per cell

    /// Every cell with a label above 1 becomes emptyVoxel. Returns how many of those were solid.
    int Run() const;
    /// The same for the listed cells only (indices outside the arrays are skipped).
    int RunOn(std::span<const int> cells) const;
};

}  // namespace Frangor::Destruction

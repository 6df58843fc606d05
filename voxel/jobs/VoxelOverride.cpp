/*
 * Empties cells labelled above 1, over the whole grid or a given list, counting the solid ones
 * before they are overwritten.
 */
#include "voxel/jobs/VoxelOverride.h"

#include <algorithm>

namespace Frangor::Destruction {

int VoxelOverride::Run() const {
    const std::size_t n = std::min(voxels.size(), data.size());
    int solid = 0;
    for (std::size_t i = 0; i < n; ++i) {
        if (data[i] > 1) {
            solid += voxels[i].active ? 1 : 0;
            voxels[i] = emptyVoxel;
        }
    }
    return solid;
}

int VoxelOverride::RunOn(std::span<const int> cells) const {
    const std::size_t n = std::min(voxels.size(), data.size());
    int solid = 0;
    for (int c : cells) {
        const auto i = static_cast<std::size_t>(c);
        // A negative index wraps to a huge one in the cast; both range tests must precede the
        // label read.
        if (c < 0 || i >= n || data[i] <= 1) continue;
        solid += voxels[i].active ? 1 : 0;
        voxels[i] = emptyVoxel;
    }
    return solid;
}

}  // namespace Frangor::Destruction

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

}  // namespace Frangor::Destruction

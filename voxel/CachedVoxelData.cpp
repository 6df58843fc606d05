#include "voxel/CachedVoxelData.h"

namespace Frangor {

CachedVoxelData CachedVoxelData::GetCopy() const {
    CachedVoxelData copy;
    // One block copy, then the face bytes cleared; they are 0 in every grid, so the second
    // pass almost never writes.
    copy.voxels.assign(voxels.begin(), voxels.end());
    for (Voxel& cell : copy.voxels) {
        if (cell.normal != 0) cell.normal = 0;
    }
    copy.palette = palette;
    copy.length = length;
    return copy;
}

}  // namespace Frangor

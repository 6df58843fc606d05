#include "voxel/CachedVoxelData.h"

namespace Frangor {

CachedVoxelData CachedVoxelData::GetCopy() const {
    CachedVoxelData copy;
    copy.voxels.reserve(voxels.size());
    for (const Voxel& cell : voxels)
        copy.voxels.push_back(cell.CreateCopy());
    copy.palette = palette;
    copy.length = length;
    return copy;
}

}  // namespace Frangor

#include "voxel/VoxelData.h"

#include "voxel/CachedVoxelData.h"

namespace Frangor {

VoxelData::VoxelData(std::span<const Voxel> cells, std::span<const engine::Color> colors,
                     glm::ivec3 size)
    : voxels(cells), palette(colors), length(size) {
}

VoxelData::VoxelData(std::span<const Voxel> cells, const engine::NativeArray<engine::Color>& colors,
                     glm::ivec3 size)
    : voxels(cells), palette(colors.AsSpan()), length(size) {
}

VoxelData::VoxelData(const CachedVoxelData& cached)
    : voxels(std::span<const Voxel>(cached.voxels)),
      palette(std::span<const engine::Color>(cached.palette)),
      length(cached.length) {
}

bool VoxelData::IsEmpty() const {
    for (const Voxel& cell : voxels) {
        if (cell.active) return false;
    }
    return true;
}

bool VoxelData::ActiveCountLarger(int min) const {
    int count = 0;
    for (const Voxel& cell : voxels) {
        if (cell.active && ++count > min) return true;
    }
    return count > min;
}

int VoxelData::GetActiveVoxelCount() const {
    int count = 0;
    for (const Voxel& cell : voxels)
        count += cell.active ? 1 : 0;
    return count;
}

CachedVoxelData VoxelData::ToCachedVoxelData() const {
    CachedVoxelData cached;
    cached.voxels.assign(voxels.begin(), voxels.end());
    cached.palette.assign(palette.begin(), palette.end());
    cached.length = length;
    return cached;
}

void VoxelData::Dispose() {
    voxels.Dispose();
    palette.Dispose();
}

}  // namespace Frangor

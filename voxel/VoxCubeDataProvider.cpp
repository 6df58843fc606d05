/*
 * Fills a uniform grid in memory and assigns it to the target that the base class's Load has just
 * looked up.
 */
#include "voxel/VoxCubeDataProvider.h"

#include <vector>

#include "voxel/VoxelObjBase.h"

namespace Frangor {

void VoxCubeDataProvider::Load(bool editorMode) {
    VoxDataProvider::Load(editorMode);
    VoxelObjBase* target = targetObj.Get();
    if (target == nullptr) return;
    // Clamped before the casts below, where a negative edge would wrap to a huge count.
    const int size = cubeSize > 0 ? cubeSize : 0;
    const std::vector<Voxel> cells(static_cast<std::size_t>(size) * static_cast<std::size_t>(size) *
                                       static_cast<std::size_t>(size),
                                   Voxel(0, true));
    const engine::Color palette[] = {cubeColor};
    target->AssignVoxelData(VoxelData(cells, palette, glm::ivec3(size)), editorMode);
}

}  // namespace Frangor

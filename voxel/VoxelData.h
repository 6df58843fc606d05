#pragma once
// A voxel grid: `length.x × length.y × length.z` cells (x fastest, then y, then z) and the
// palette their colour indices point into. It owns both arrays; every constructor copies, so two
// grids never share storage. The voxel object that receives a grid owns it; jobs never read a
// grid directly but copy the cells they need.

#include <cstddef>
#include <glm/vec3.hpp>
#include <span>

#include "engine/base/Color.h"
#include "engine/jobs/NativeArray.h"
#include "voxel/VoxResult.h"
#include "voxel/Voxel.h"

namespace Frangor {

class CachedVoxelData;
struct VoxModel;

class VoxelData {
public:
    engine::NativeArray<Voxel> voxels;
    engine::NativeArray<engine::Color> palette;
    glm::ivec3 length{0, 0, 0};

    VoxelData() = default;
    /// Copies the cells and the palette into new arrays.
    VoxelData(std::span<const Voxel> cells, std::span<const engine::Color> colors, glm::ivec3 size);
    /// Fragments use this form with their parent's palette; both are still copied.
    VoxelData(std::span<const Voxel> cells, const engine::NativeArray<engine::Color>& colors,
              glm::ivec3 size);
    explicit VoxelData(const CachedVoxelData& cached);
    /// The import of one model read from a `.vox` file. `length` is the floor of the model's
    /// size; the palette holds the distinct voxel colours in order of first appearance, as
    /// (r / 255, g / 255, b / 255, 1); each voxel fills the cell at its truncated position with
    /// the palette position of its colour. A voxel outside the grid logs the warning
    /// "Error sorting Voxel Array! \n Voxel: {list position}, Array Position: {x}/{y}/{z}"
    /// followed directly by the error's message, and the import fails with that message. A
    /// hand-made size that is negative, not finite or too large to index fails with
    /// "Invalid model size" (nothing logged); sizes from VoxReader never do.
    static VoxResult<VoxelData> FromVoxModel(const VoxModel& model);
    VoxelData(VoxelData&&) noexcept = default;
    VoxelData& operator=(VoxelData&&) noexcept = default;

    static constexpr int To1D(int x, int y, int z, glm::ivec3 size) {
        return x + size.x * (y + size.y * z);
    }

    /// True when there are no cells or none is active; stops at the first 64 cells that hold
    /// an active one.
    bool IsEmpty() const;
    /// True when strictly more than `min` cells are active; counts from index 0, 64 cells at
    /// a time, and stops as soon as that is known.
    bool ActiveCountLarger(int min) const;
    int GetActiveVoxelCount() const;
    CachedVoxelData ToCachedVoxelData() const;
    /// Frees both arrays; safe to call more than once.
    void Dispose();
};

}  // namespace Frangor

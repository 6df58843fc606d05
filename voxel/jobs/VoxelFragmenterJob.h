#pragma once
// Picks a random share of the removed solid cells to become single-cube debris, listing their
// cell coordinates. Scheduled by VoxelFragmenter.

#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/jobs/JobSystem.h"
#include "engine/jobs/NativeArray.h"
#include "voxel/Voxel.h"
#include "voxel/jobs/RemovedCellList.h"

namespace Frangor::Fragmenting {

class VoxelFragmenterJob final : public engine::Job {
public:
    engine::NativeList<int>* removedVoxels = nullptr;  ///< filtered in place to the solid ones
    const engine::NativeArray<Voxel>* voxels = nullptr;
    engine::NativeList<glm::ivec3>* outputVoxels = nullptr;
    std::uint32_t seed = 0;
    /// Share of cells to take; clamped to [0, 1] by the run (not a number becomes 1).
    float cover = 0.5f;
    glm::ivec2 indexLength{0};

    void Execute() override;

private:
    detail::RemovedCellList list_;
};

}  // namespace Frangor::Fragmenting

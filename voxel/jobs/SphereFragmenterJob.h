#pragma once
// Cuts the removed solid cells into random ball-shaped pieces: each piece is an (r + 1)³ box
// anchored at a randomly picked remaining cell and growing towards +x, +y, +z, holding the
// remaining cells within squared distance r of it. Scheduled by SphereFragmenter.

#include <cstdint>
#include <glm/vec3.hpp>

#include "engine/jobs/JobSystem.h"
#include "engine/jobs/NativeArray.h"
#include "voxel/Voxel.h"
#include "voxel/jobs/RemovedCellList.h"

namespace Frangor::Fragmenting {

class SphereFragmenterJob final : public engine::Job {
public:
    engine::NativeList<int>* removedVoxels = nullptr;  ///< filtered in place to the solid ones
    const engine::NativeArray<Voxel>* voxels = nullptr;
    engine::NativeList<Voxel>* outputFragments = nullptr;
    engine::NativeList<glm::ivec3>* outputLengths = nullptr;  ///< two entries per piece
    std::uint32_t seed = 0;
    int sphereMin = 5;
    int sphereMax = 10;
    float fragmentCover = 0.5f;
    glm::ivec3 indexLength{0};  ///< the grid size

    void Execute() override;

private:
    detail::RemovedCellList list_;
};

}  // namespace Frangor::Fragmenting

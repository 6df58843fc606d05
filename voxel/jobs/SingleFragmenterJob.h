#pragma once
// Packs all removed solid cells into one grid, arranged as they were in the object: the box of
// those cells with every other cell empty. Scheduled by SingleFragmenter on its own copies.

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/jobs/JobSystem.h"
#include "engine/jobs/NativeArray.h"
#include "voxel/Voxel.h"

namespace Frangor::Fragmenting {

class SingleFragmenterJob final : public engine::Job {
public:
    engine::NativeList<int>* removedVoxels = nullptr;  ///< filtered in place to the solid ones
    const engine::NativeArray<Voxel>* voxels = nullptr;
    engine::NativeList<Voxel>* outputFragments = nullptr;
    engine::NativeList<glm::ivec3>* outputLengths = nullptr;  ///< [min, max + (1, 1, 1)] or none
    glm::ivec2 indexLength{0};

    void Execute() override;
};

}  // namespace Frangor::Fragmenting

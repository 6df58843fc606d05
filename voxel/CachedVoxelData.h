#pragma once
// The managed copy of a grid kept in the model cache: plain arrays that outlive every voxel
// object, handed out again as fresh copies.

#include <glm/vec3.hpp>
#include <vector>

#include "engine/base/Color.h"
#include "voxel/Voxel.h"

namespace Frangor {

class CachedVoxelData {
public:
    std::vector<Voxel> voxels;
    std::vector<engine::Color> palette;
    glm::ivec3 length{0, 0, 0};

    /// New arrays: each cell copied with its colour and solid flag (face byte 0); same palette.
    CachedVoxelData GetCopy() const;
};

}  // namespace Frangor

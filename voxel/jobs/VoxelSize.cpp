/*
 * Works out the edge length of a cell, by which cut points are then divided to get voxel
 * coordinates.
 */
#include "voxel/jobs/VoxelSize.h"

#include <cmath>
#include <stdexcept>

namespace Frangor {

float GetSingleVoxelSize(ScaleType scaleType, float objectScale, glm::ivec3 length) {
    switch (scaleType) {
        case ScaleType::Voxel:
            return objectScale;
        case ScaleType::Units: {
            const float x = static_cast<float>(length.x);
            const float y = static_cast<float>(length.y);
            const float z = static_cast<float>(length.z);
            // A 2 x 3 x 6 grid has diagonal 7, so an objectScale of 14 gives cells of 2.
            return objectScale / std::sqrt(x * x + y * y + z * z);
        }
    }
    throw std::logic_error("GetSingleVoxelSize: unknown scale type");
}

namespace Destruction {

void ConvertToVoxelSpace(DestructionData& data, const glm::mat4& worldToLocal, float voxelSize) {
    // The w of 1 makes the matrix's translation apply. For cubes and spheres `end` stays
    // unconverted.
    data.start = glm::vec3(worldToLocal * glm::vec4(data.start, 1.0f)) / voxelSize;
    if (data.destructionType == DestructionType::Line) {
        data.end = glm::vec3(worldToLocal * glm::vec4(data.end, 1.0f)) / voxelSize;
    }
}

}  // namespace Destruction
}  // namespace Frangor

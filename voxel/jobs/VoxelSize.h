#pragma once
// The world length of one cell of a voxel object and the conversion of a cut into the object's
// voxel coordinates. The voxel object passes its scale settings and its mesh node's
// world-to-local transform; nothing here knows the object itself.

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "voxel/jobs/DestructionData.h"

namespace Frangor {

/// Meaning of a voxel object's `objectScale`.
enum class ScaleType : int { Voxel = 0, Units = 1 };

/// `Voxel`: `objectScale`; `Units`: `objectScale` over the grid's diagonal, so that the
/// diagonal measures `objectScale`. Any other value throws std::logic_error (invalid operation).
float GetSingleVoxelSize(ScaleType scaleType, float objectScale, glm::ivec3 length);

namespace Destruction {

/// Turns `start` (and, for a line, `end`) from world space into voxel coordinates: the point in
/// the mesh node's local space (`worldToLocal`, the inverse of the node's position, rotation and
/// scale) divided by `voxelSize`. `range` is left as it is: it is already in cells.
void ConvertToVoxelSpace(DestructionData& data, const glm::mat4& worldToLocal, float voxelSize);

}  // namespace Destruction
}  // namespace Frangor

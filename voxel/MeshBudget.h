#pragma once
// The cost bound of meshing a grid, checked before a mesh is asked for. The greedy meshers give
// at most one quad (four vertices) per exposed cell face - a face of a solid cell whose
// neighbour is empty or outside the grid - and merging only lowers that. A grid with no merging
// to be had (a three-dimensional checkerboard of 256 x 256 x 256) would give some 200 million
// vertices and cost gigabytes, so a grid whose bound is over kMaxMeshVertices is refused before
// any mesher is made for it. VoxelParser checks it on every model it imports (a warning, and no
// model), the voxel tool before it meshes (exit code 2).

#include <cstdint>
#include <string>

#include "voxel/VoxelData.h"

namespace Frangor {

/// Most vertices a grid may mesh to, by the bound below (about 200 MB of mesher buffers).
inline constexpr std::int64_t kMaxMeshVertices = std::int64_t{1} << 22;

/// Four vertices per exposed cell face of `data`: the most any greedy mesh of it can have.
std::int64_t MeshVertexBound(const VoxelData& data);

/// Empty when `data` is within kMaxMeshVertices; else one line saying by how much it is not.
std::string MeshBudgetProblem(const VoxelData& data);

}  // namespace Frangor

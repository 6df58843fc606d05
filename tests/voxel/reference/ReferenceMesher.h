#pragma once
// The greedy mesher written the slow, obvious way: one plane at a time, a full face mask per
// plane, every cell read through the index formula. It is the oracle the production mesher is
// checked against in tests and measured against in benchmarks; keep it free of shortcuts.

#include <glm/vec3.hpp>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/MeshData.h"
#include "voxel/VoxelData.h"

namespace Frangor::Reference {

/// The four lists the greedy stage fills.
struct GreedyLists {
    std::vector<glm::vec3> vertices;
    std::vector<int> triangles;
    std::vector<glm::vec3> normals;
    std::vector<engine::Color> colors;
};

/// Greedy stage over the axes d = startD … endD − 1 of `data`, corners scaled by `targetSize`.
GreedyLists ReferenceGreedySweep(const VoxelData& data, float targetSize, int startD = 0,
                                 int endD = 3);

/// Mesh stage: the lists written as three streams, 16-bit indices below 65000 vertices, bounds
/// over all positions.
engine::MeshData ReferenceMeshStage(const GreedyLists& lists);

/// The whole single-job mesher: sweep, then the mesh stage, or an empty mesh (zero bounds) when
/// the sweep produced no vertex.
engine::MeshData ReferenceMesh(const VoxelData& data, float targetSize);

}  // namespace Frangor::Reference

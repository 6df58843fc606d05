/*
 * Counts the faces that solid cells show to empty neighbours or the grid's border, in one
 * read-only walk over the cells, and takes four vertices for each. The message function runs that
 * walk and compares the result with the limit.
 */
#include "voxel/MeshBudget.h"

namespace Frangor {

std::int64_t MeshVertexBound(const VoxelData& data) {
    const glm::ivec3 n = data.length;
    if (n.x <= 0 || n.y <= 0 || n.z <= 0) return 0;
    const Voxel* cells = data.voxels.Data();
    const std::int64_t row = n.x;
    const std::int64_t slice = std::int64_t{n.x} * n.y;
    auto solid = [&](std::int64_t index) { return cells[index].active; };
    std::int64_t faces = 0;
    // One pass in storage order; each neighbour test is a load, so a 256^3 grid takes a few
    // tens of milliseconds.
    for (int z = 0; z < n.z; ++z) {
        for (int y = 0; y < n.y; ++y) {
            const std::int64_t base = z * slice + y * row;
            for (int x = 0; x < n.x; ++x) {
                const std::int64_t i = base + x;
                if (!solid(i)) continue;
                // The border test comes first so that i - 1 or i + 1 is not read from a
                // neighbouring row or outside the array. One lone cell gives 6 faces, 24 vertices;
                // two touching cells hide a pair and give 10 faces, 40 vertices.
                faces += (x == 0 || !solid(i - 1)) + (x == n.x - 1 || !solid(i + 1));
                faces += (y == 0 || !solid(i - row)) + (y == n.y - 1 || !solid(i + row));
                faces += (z == 0 || !solid(i - slice)) + (z == n.z - 1 || !solid(i + slice));
            }
        }
    }
    return 4 * faces;
}

std::string MeshBudgetProblem(const VoxelData& data) {
    const std::int64_t bound = MeshVertexBound(data);
    if (bound <= kMaxMeshVertices) return {};
    return "the model could mesh to " + std::to_string(bound) + " vertices, more than the " +
           std::to_string(kMaxMeshVertices) + " a model may have";
}

}  // namespace Frangor

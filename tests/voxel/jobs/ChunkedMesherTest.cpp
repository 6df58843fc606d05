// Chunked meshing: every chunk's mesh is the literal sweep of that chunk's cells as a grid of
// their own, after the first build and after cuts, and a rebuild remeshes only the chunks a cut
// touched.

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <vector>

#include "engine/jobs/JobSystem.h"
#include "tests/voxel/jobs/MesherTestGrids.h"
#include "tests/voxel/reference/ReferenceMesher.h"
#include "voxel/jobs/ChunkedMesher.h"

namespace Frangor::Meshing {
namespace {

// Copies a box of cells into a grid of its own. The loops run x fastest and z slowest, the order
// of To1D, so push_back puts each cell at its index in the new grid. The palette is kept whole so
// that colour indices mean the same, and cells beyond the box are simply absent.
VoxelData SubGrid(const VoxelData& grid, glm::ivec3 origin, glm::ivec3 size) {
    std::vector<Voxel> cells;
    for (int z = 0; z < size.z; ++z) {
        for (int y = 0; y < size.y; ++y) {
            for (int x = 0; x < size.x; ++x) {
                cells.push_back(grid.voxels[static_cast<std::size_t>(
                    VoxelData::To1D(origin.x + x, origin.y + y, origin.z + z, grid.length))]);
            }
        }
    }
    return VoxelData(std::span<const Voxel>(cells), grid.palette, size);
}

// Compares each chunk with the reference mesh of the same cells. CompareMeshes gives an empty
// string for equal meshes and otherwise a text that the failure prints along with the stage and
// the chunk.
void ExpectChunksMatchTheLiteralSweep(const ChunkedMesher& chunks, const VoxelData& grid,
                                      float voxelSize, const char* when) {
    for (int k = 0; k < chunks.ChunkCount(); ++k) {
        const VoxelData sub = SubGrid(grid, chunks.ChunkOrigin(k), chunks.ChunkSize(k));
        ASSERT_EQ(MesherTesting::CompareMeshes(Reference::ReferenceMesh(sub, voxelSize),
                                               chunks.ChunkMesh(k)),
                  "")
            << when << ", chunk " << k;
    }
}

TEST(ChunkedMesher, EveryChunkIsTheSweepOfItsCellsAndOnlyCutChunksAreRemeshed) {
    // A size that is no multiple of the chunk leaves thinner chunks at the far end: 45 cells at
    // chunk size 16 take three chunks along x, the last 13 wide. A 5-cell grid with chunk size 32
    // is one small chunk.
    struct Case {
        glm::ivec3 size;
        int chunk;
        double fill;
        int colours;
    };
    // Sizes that are and are not multiples of the chunk size; solid, sparse and noisy fills.
    const Case cases[] = {{{45, 37, 70}, 16, 0.55, 4},
                          {{32, 32, 32}, 16, 1.0, 1},
                          {{20, 9, 33}, 8, 0.8, 2},
                          {{5, 5, 5}, 32, 0.5, 3}};
    std::mt19937 rng(404);
    engine::JobSystem jobs(engine::JobMode::Inline);
    for (const Case& c : cases) {
        VoxelData grid =
            MesherTesting::RandomGrid(static_cast<std::uint32_t>(rng()), c.size, c.colours, c.fill);
        const float voxelSize = 0.25f;
        ChunkedMesher chunks(jobs, voxelSize, grid, c.chunk);
        // A new mesher has every chunk marked, so the first rebuild does them all without a call
        // to MarkCells.
        ASSERT_EQ(chunks.Rebuild(grid), chunks.ChunkCount());
        ExpectChunksMatchTheLiteralSweep(chunks, grid, voxelSize, "first build");
        EXPECT_EQ(chunks.Rebuild(grid), 0);  // nothing marked

        for (int cut = 0; cut < 3; ++cut) {
            // A small box cut: the chunks holding its cells, and no others, are remeshed.
            std::uniform_int_distribution<int> at(0, std::max(c.size.x, 1) - 1);
            // One distribution serves all axes; the remainder brings each draw inside its own
            // axis.
            const glm::ivec3 centre(at(rng) % c.size.x, at(rng) % c.size.y, at(rng) % c.size.z);
            std::vector<int> removed;
            // A set, because many cut cells share a chunk. A box five cells wide spans at most two
            // chunks of 8 or 16 per axis, so at most eight in all.
            std::set<int> touched;
            for (int z = centre.z - 2; z <= centre.z + 2; ++z) {
                for (int y = centre.y - 2; y <= centre.y + 2; ++y) {
                    for (int x = centre.x - 2; x <= centre.x + 2; ++x) {
                        if (x < 0 || y < 0 || z < 0 || x >= c.size.x || y >= c.size.y ||
                            z >= c.size.z) {
                            continue;
                        }
                        const int cell = VoxelData::To1D(x, y, z, c.size);
                        removed.push_back(cell);
                        // Done even when the cell was empty already. The expected count goes by
                        // the cells listed, not by whether a solid one was lost.
                        grid.voxels[static_cast<std::size_t>(cell)] = emptyVoxel;
                        // Integer division finds the chunk: with chunk size 16, cell (17, 3, 40)
                        // lies in chunk (1, 0, 2). In a 3 by 3 by 5 layout that is number 1 + 3 *
                        // (0 + 3 * 2) = 19.
                        const glm::ivec3 k = glm::ivec3(x, y, z) / c.chunk;
                        const glm::ivec3 n = chunks.ChunkCounts();
                        touched.insert(k.x + n.x * (k.y + n.y * k.z));
                    }
                }
            }
            // A remeshed chunk gets a new mesh id, so ids taken before the rebuild show afterwards
            // which chunks were redone.
            std::vector<std::uint64_t> ids;
            for (int k = 0; k < chunks.ChunkCount(); ++k)
                ids.push_back(chunks.ChunkMesh(k).id);
            removed.push_back(-1);  // ignored
            chunks.MarkCells(removed);
            ASSERT_EQ(chunks.Rebuild(grid), static_cast<int>(touched.size()));
            for (int k = 0; k < chunks.ChunkCount(); ++k) {
                // Checks both directions at once: a touched chunk must have a new id, and an
                // untouched one must keep its old id.
                EXPECT_EQ(chunks.ChunkMesh(k).id != ids[static_cast<std::size_t>(k)],
                          touched.count(k) == 1)
                    << "chunk " << k;
            }
            ExpectChunksMatchTheLiteralSweep(chunks, grid, voxelSize, "after a cut");
        }
    }
}

}  // namespace
}  // namespace Frangor::Meshing

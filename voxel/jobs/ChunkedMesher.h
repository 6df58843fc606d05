#pragma once
// Meshing of a large grid in chunks (cubes of `chunkSize` cells, smaller at the far sides): each
// chunk keeps its own mesh, and a rebuild remeshes only the chunks a change touched, so a small
// cut in a big grid pays for a few chunks rather than for the grid. Each chunk's mesh is exactly
// the single-job greedy mesher's output for that chunk's cells taken as a grid of their own
// (positions and bounds relative to the chunk's first cell; place it at ChunkOrigin × voxel
// size). Quads therefore stop at chunk sides, and a solid cell on a chunk side gets its face
// there even when the neighbouring chunk's cell is solid too: the chunks together draw the
// object's surface plus those hidden faces, and differ from the whole-grid sweep, which stays
// the mesher for small grids.
//
//   ChunkedMesher chunks(jobs, voxelSize, grid);
//   chunks.Rebuild(grid);                           // every chunk the first time
//   ... after a cut: chunks.MarkCells(cut); chunks.Rebuild(grid); chunks.ChunkMesh(k) ...

#include <cstdint>
#include <glm/vec3.hpp>
#include <map>
#include <memory>
#include <span>
#include <vector>

#include "engine/base/MeshData.h"
#include "engine/jobs/JobSystem.h"
#include "voxel/VoxelData.h"
#include "voxel/jobs/GreedyMesher.h"

namespace Frangor::Meshing {

class ChunkedMesher {
public:
    /// Chunks of `chunkSize` cells per side (at least 1) over `data`'s size; every chunk starts
    /// marked. `jobs` must outlive the mesher.
    ChunkedMesher(engine::JobSystem& jobs, float objScale, const VoxelData& data,
                  int chunkSize = 32);

    int ChunkCount() const { return static_cast<int>(chunks_.size()); }
    glm::ivec3 ChunkCounts() const { return counts_; }
    /// First cell and size of chunk `chunk` (chunks in x, then y, then z order).
    glm::ivec3 ChunkOrigin(int chunk) const;
    glm::ivec3 ChunkSize(int chunk) const;
    const engine::MeshData& ChunkMesh(int chunk) const { return chunks_[Index(chunk)].mesh; }

    /// Marks the chunks holding these cells (cell indices of the grid; others are skipped).
    void MarkCells(std::span<const int> cells);
    void MarkAll();
    bool IsMarked(int chunk) const { return chunks_[Index(chunk)].marked; }
    /// Remeshes every marked chunk from `data` (the grid the mesher was made for; another size
    /// logs and does nothing), waiting for the jobs; returns how many were remeshed.
    int Rebuild(const VoxelData& data);

private:
    struct Chunk {
        engine::MeshData mesh;
        bool marked = true;
    };
    struct Scratch {
        VoxelData grid;  ///< one chunk's cells
        std::unique_ptr<GreedyMesher> mesher;
    };

    static std::size_t Index(int chunk) { return static_cast<std::size_t>(chunk); }
    Scratch& ScratchFor(glm::ivec3 size, const VoxelData& data);

    engine::JobSystem* jobs_;
    float objScale_;
    int chunkSize_;
    glm::ivec3 length_;
    glm::ivec3 counts_;
    std::vector<Chunk> chunks_;
    /// One grid and mesher per chunk size (at most eight sizes: full, or cut short on any side).
    std::map<std::uint64_t, Scratch> scratch_;
};

}  // namespace Frangor::Meshing

/*
 * Marking calls only set flags; Rebuild then walks the chunks in index order, clears each flag it
 * meets, copies that chunk's cells into a scratch grid and lets a greedy mesher fill the chunk's
 * own mesh. Chunks of equal size share one scratch grid and mesher, so they are meshed strictly
 * one after another.
 */
#include "voxel/jobs/ChunkedMesher.h"

#include <algorithm>
#include <glm/common.hpp>

#include "engine/base/Log.h"

namespace Frangor::Meshing {

// Counts round up: 70 cells in chunks of 32 give (70 + 31) / 32 = 3 chunks, the last 6 cells long.
// An empty side gives 0 chunks, hence none at all. counts_ reads chunkSize_ and length_, so it
// must stay declared after them.
ChunkedMesher::ChunkedMesher(engine::JobSystem& jobs, float objScale, const VoxelData& data,
                             int chunkSize)
    : jobs_(&jobs),
      objScale_(objScale),
      chunkSize_(std::max(chunkSize, 1)),
      length_(glm::max(data.length, glm::ivec3(0))),
      counts_((length_ + chunkSize_ - 1) / chunkSize_) {
    chunks_.resize(static_cast<std::size_t>(counts_.x) * static_cast<std::size_t>(counts_.y) *
                   static_cast<std::size_t>(counts_.z));
}

glm::ivec3 ChunkedMesher::ChunkOrigin(int chunk) const {
    const glm::ivec3 c(chunk % counts_.x, (chunk / counts_.x) % counts_.y,
                       chunk / counts_.x / counts_.y);
    return c * chunkSize_;
}

glm::ivec3 ChunkedMesher::ChunkSize(int chunk) const {
    return glm::min(glm::ivec3(chunkSize_), length_ - ChunkOrigin(chunk));
}

void ChunkedMesher::MarkCells(std::span<const int> cells) {
    const std::size_t total = static_cast<std::size_t>(length_.x) *
                              static_cast<std::size_t>(length_.y) *
                              static_cast<std::size_t>(length_.z);
    for (int c : cells) {
        // On an empty grid total is 0, so this also keeps the divisions below from dividing by
        // zero.
        if (c < 0 || static_cast<std::size_t>(c) >= total) continue;
        const glm::ivec3 p(c % length_.x, (c / length_.x) % length_.y, c / length_.x / length_.y);
        // In a 70-cell cube with chunks of 32, cell (40, 5, 64) lies in chunk (1, 0, 2), index 1 +
        // 3 × (0 + 3 × 2) = 19.
        const glm::ivec3 k = p / chunkSize_;
        chunks_[static_cast<std::size_t>(k.x + counts_.x * (k.y + counts_.y * k.z))].marked = true;
    }
}

void ChunkedMesher::MarkAll() {
    for (Chunk& chunk : chunks_)
        chunk.marked = true;
}

ChunkedMesher::Scratch& ChunkedMesher::ScratchFor(glm::ivec3 size, const VoxelData& data) {
    // Each side gets 21 bits, so sizes below 2^21 cannot collide.
    const std::uint64_t key = static_cast<std::uint64_t>(size.x) |
                              static_cast<std::uint64_t>(size.y) << 21 |
                              static_cast<std::uint64_t>(size.z) << 42;
    Scratch& s = scratch_[key];
    if (s.mesher == nullptr) {
        const std::vector<Voxel> empty(static_cast<std::size_t>(size.x) * size.y * size.z);
        s.grid = VoxelData(std::span<const Voxel>(empty), data.palette, size);
        s.mesher = std::make_unique<GreedyMesher>(*jobs_, objScale_, s.grid);
    }
    // The palette is read by the mesher's job: kept current, it is copied without allocating.
    s.grid.palette.CopyFrom(data.palette.AsSpan());
    return s;
}

int ChunkedMesher::Rebuild(const VoxelData& data) {
    if (data.length != length_) {
        engine::Log::Error("ChunkedMesher: the grid is not the size the mesher was made for");
        return 0;
    }
    int rebuilt = 0;
    for (int k = 0; k < ChunkCount(); ++k) {
        Chunk& chunk = chunks_[Index(k)];
        if (!chunk.marked) continue;
        chunk.marked = false;
        ++rebuilt;
        const glm::ivec3 origin = ChunkOrigin(k);
        const glm::ivec3 size = ChunkSize(k);
        Scratch& s = ScratchFor(size, data);
        Voxel* out = s.grid.voxels.Data();
        for (int z = 0; z < size.z; ++z) {
            for (int y = 0; y < size.y; ++y) {
                // Cells of a row are contiguous along x, so whole rows are copied and `out` runs
                // on without gaps.
                const Voxel* row = data.voxels.Data() +
                                   VoxelData::To1D(origin.x, origin.y + y, origin.z + z, length_);
                out = std::copy(row, row + size.x, out);
            }
        }
        s.mesher->Prepare(s.grid);
        // Waits for the greedy job, so the next chunk of this size can overwrite the shared
        // scratch grid.
        s.mesher->CreateMeshInstantly(chunk.mesh);
    }
    return rebuilt;
}

}  // namespace Frangor::Meshing

/*
 * Copies the grid and the removed cells into storage of its own, lets a job pick some of those
 * cells, then turns the picks into positions. Working on copies leaves the caller free to change
 * the grid meanwhile. StartFragmenting comes first; CreateFragments waits for its job.
 */
#include "voxel/jobs/VoxelFragmenter.h"

#include <stdexcept>

#include "voxel/jobs/XorShift32.h"

namespace Frangor::Fragmenting {

VoxelFragmenter::VoxelFragmenter(engine::JobSystem& jobs, const VoxelData& data,
                                 std::function<float()> uniform01)
    : voxels(data.voxels.Length()), jobs_(&jobs), uniform01_(std::move(uniform01)) {
    removedVoxels.Reserve(4096);
    outputVoxels.Reserve(4096);
    job.removedVoxels = &removedVoxels;
    job.voxels = &voxels;
    job.outputVoxels = &outputVoxels;
    job.indexLength = {data.length.x, data.length.y};
}

VoxelFragmenter::~VoxelFragmenter() {
    Dispose();
}

void VoxelFragmenter::StartFragmenting(const VoxelData& data, std::span<const int> _removedVoxels,
                                       const FragmenterSettings& fragmentData) {
    // Checked before the disposal test, so wrong settings throw even on a disposed object.
    const auto* settings = std::get_if<VoxelFragmenterData>(&fragmentData);
    if (settings == nullptr) {
        throw std::logic_error("VoxelFragmenter needs VoxelFragmenterData");
    }
    if (dataDisposed) return;
    jobs_->Wait(handle);
    // The job keeps only removed cells that are solid in this copy, so call this before the grid
    // is emptied.
    voxels.CopyFrom(data.voxels.AsSpan());
    removedVoxels.Clear();
    for (int cell : _removedVoxels)
        removedVoxels.Add(cell);
    job.indexLength = {data.length.x, data.length.y};
    job.cover = settings->cover;
    // Without a generator the seed is 0, which xorshift never leaves, so every draw gives 0.
    job.seed = DrawFragmentSeed(uniform01_ ? uniform01_() : 0.0f);
    handle = jobs_->Schedule(job);
}

// The result is in `positions`, one cell coordinate per cube; the returned list stays empty
// because no grids are built.
std::vector<VoxelData> VoxelFragmenter::CreateFragments(const VoxelData&,
                                                        std::vector<glm::vec3>& positions) {
    jobs_->Wait(handle);
    positions.clear();
    positions.reserve(outputVoxels.Length());
    for (const glm::ivec3& cell : outputVoxels)
        positions.emplace_back(cell);
    return {};
}

void VoxelFragmenter::DisposeAll() {
    jobs_->Wait(handle);
    removedVoxels = engine::NativeList<int>();
    voxels.Dispose();
    outputVoxels = engine::NativeList<glm::ivec3>();
}

}  // namespace Frangor::Fragmenting

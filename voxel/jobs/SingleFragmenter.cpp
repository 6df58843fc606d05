/*
 * Packs the solid removed cells of a cut into one debris grid by way of a job. StartFragmenting
 * waits for an earlier run, copies the input and schedules the job; CreateFragments waits for it
 * and turns the filled lists into one VoxelData and its position. The job points at this object's
 * own buffers, so these methods touch them only after waiting on the handle.
 */
#include "voxel/jobs/SingleFragmenter.h"

namespace Frangor::Fragmenting {

SingleFragmenter::SingleFragmenter(engine::JobSystem& jobs, const VoxelData& data)
    : voxels(data.voxels.Length()), jobs_(&jobs) {
    removedVoxels.Reserve(4096);
    outputFragments.Reserve(4096);
    outputLengths.Reserve(2);
    job.removedVoxels = &removedVoxels;
    job.voxels = &voxels;
    job.outputFragments = &outputFragments;
    job.outputLengths = &outputLengths;
    job.indexLength = {data.length.x, data.length.y};
}

SingleFragmenter::~SingleFragmenter() {
    Dispose();
}

void SingleFragmenter::StartFragmenting(const VoxelData& data, std::span<const int> _removedVoxels,
                                        const FragmenterSettings&) {
    if (dataDisposed) return;
    jobs_->Wait(handle);
    voxels.CopyFrom(data.voxels.AsSpan());
    removedVoxels.Clear();
    for (int cell : _removedVoxels)
        removedVoxels.Add(cell);
    job.indexLength = {data.length.x, data.length.y};
    handle = jobs_->Schedule(job);
}

std::vector<VoxelData> SingleFragmenter::CreateFragments(const VoxelData& data,
                                                         std::vector<glm::vec3>& positions) {
    jobs_->Wait(handle);
    positions.clear();
    std::vector<VoxelData> grids;
    // A cut without solid cells leaves the list empty, and no grid is returned.
    if (outputLengths.Length() != 2 && outputLengths.Length() != 3) return grids;
    // The second corner is exclusive: (2, 0, 1) and (5, 2, 2) give size (3, 2, 1), so 6 cells are
    // read.
    const glm::ivec3 size = outputLengths[1] - outputLengths[0];
    const std::size_t volume = static_cast<std::size_t>(size.x) * static_cast<std::size_t>(size.y) *
                               static_cast<std::size_t>(size.z);
    grids.emplace_back(outputFragments.AsSpan().first(volume), data.palette, size);
    positions.emplace_back(outputLengths[0]);
    return grids;
}

void SingleFragmenter::DisposeAll() {
    // Waiting first keeps a running job from using buffers that are being released.
    jobs_->Wait(handle);
    removedVoxels = engine::NativeList<int>();
    voxels.Dispose();
    outputFragments = engine::NativeList<Voxel>();
    outputLengths = engine::NativeList<glm::ivec3>();
}

}  // namespace Frangor::Fragmenting

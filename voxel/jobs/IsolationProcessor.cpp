/*
 * Turns the cut-off parts of a voxel grid into grids of their own. The constructor sizes the
 * buffers and wires them into one job, ProcessIsolationData schedules that job on a label array,
 * and CreateFragments waits and unpacks its output. Both sides share the buffers, so each access
 * here starts with a wait on `handle`.
 */
#include "voxel/jobs/IsolationProcessor.h"

#include <algorithm>

namespace Frangor::Isolation {

IsolationProcessor::IsolationProcessor(engine::JobSystem& jobs, const VoxelData& data)
    : voxels(data.voxels.AsSpan()), jobs_(&jobs) {
    const std::size_t cells = voxels.Length();
    outputFragments.Reserve(cells);
    outputLengths.Reserve(64);
    checkedLabels.Reserve(32);
    slotOfLabel_.Allocate(65536);
    // One box per distinct cut-off label: no more than there are cells or 16-bit labels.
    boxes_.Allocate(2 * (std::min<std::size_t>(65535, cells) + 1));
    // The job keeps raw pointers to these members, so the processor must stay at one address while
    // a job can run.
    processorJob.voxels = &voxels;
    processorJob.outputFragments = &outputFragments;
    processorJob.outputLengths = &outputLengths;
    processorJob.checkedLabels = &checkedLabels;
    processorJob.indexLength = {data.length.x, data.length.y};
    processorJob.slotOfLabel = &slotOfLabel_;
    processorJob.boxes = &boxes_;
}

IsolationProcessor::~IsolationProcessor() {
    Dispose();
}

void IsolationProcessor::ProcessIsolationData(const engine::NativeArray<std::uint16_t>& data) {
    if (dataDisposed) return;
    jobs_->Wait(handle);
    // Only the address is stored: `data` must outlive the scheduled job.
    processorJob.isolationData = &data;
    handle = jobs_->Schedule(processorJob);
}

std::vector<VoxelData> IsolationProcessor::CreateFragments(const VoxelData& data,
                                                           std::vector<glm::vec3>& positions) {
    jobs_->Wait(handle);
    positions.clear();
    std::vector<VoxelData> grids;
    if (outputLengths.Length() < 2) return grids;
    const std::size_t pieces = outputLengths.Length() / 2;
    grids.reserve(pieces);
    positions.reserve(pieces);
    std::size_t offset = 0;
    for (std::size_t k = 0; k < pieces; ++k) {
        // Corners come in pairs, the upper one exclusive: (2,0,1) and (5,4,3) give size (3,4,2),
        // so 24 cells are read and the next piece starts 24 further on.
        const glm::ivec3 lo = outputLengths[2 * k];
        const glm::ivec3 size = outputLengths[2 * k + 1] - lo;
        const std::size_t volume = static_cast<std::size_t>(size.x) *
                                   static_cast<std::size_t>(size.y) *
                                   static_cast<std::size_t>(size.z);
        grids.emplace_back(outputFragments.AsSpan().subspan(offset, volume), data.palette, size);
        positions.emplace_back(lo);
        offset += volume;
    }
    return grids;
}

void IsolationProcessor::DisposeAll() {
    // Waiting comes first because a running job still uses the buffers released below.
    jobs_->Wait(handle);
    voxels.Dispose();
    outputFragments = engine::NativeList<Voxel>();
    outputLengths = engine::NativeList<glm::ivec3>();
    checkedLabels = engine::NativeList<int>();
    slotOfLabel_.Dispose();
    boxes_.Dispose();
}

}  // namespace Frangor::Isolation

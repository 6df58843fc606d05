#include "voxel/jobs/CCL_Isolator.h"

namespace Frangor::Isolation {

CCL_Isolator::CCL_Isolator(engine::JobSystem& jobs, IsolationOrigin originType,
                           const VoxelData& data)
    : jobs_(&jobs) {
    cclJob.originType = originType;
    cclJob.inputVoxels = &voxelNative;
    cclJob.labeling = &labelingNative;
    cclJob.workspace = &workspace_;
    Setup(data.length);
}

CCL_Isolator::~CCL_Isolator() {
    Dispose();
}

void CCL_Isolator::Setup(glm::ivec3 length) {
    cclJob.length = length;
    const std::size_t cells = static_cast<std::size_t>(std::max(length.x, 0)) *
                              static_cast<std::size_t>(std::max(length.y, 0)) *
                              static_cast<std::size_t>(std::max(length.z, 0));
    // The cells are overwritten whole by every Begin before the job reads them.
    if (!voxelNative.IsCreated() || voxelNative.Length() != cells) {
        voxelNative.AllocateUninitialized(cells);
    }
    // Every label is written by the job before GetResults hands the array out.
    if (!labelingNative.IsCreated() || labelingNative.Length() != cells) {
        labelingNative.AllocateUninitialized(cells);
    }
    workspace_.Setup(length);
}

void CCL_Isolator::Begin(const VoxelData& data) {
    if (dataDisposed) return;
    jobs_->Wait(handle);
    // A grid of another size (not done by the voxel object, which makes one isolator per grid)
    // resizes the buffers instead of overrunning them.
    if (data.length != cclJob.length || data.voxels.Length() != voxelNative.Length()) {
        Setup(data.length);
    }
    voxelNative.CopyFrom(data.voxels.AsSpan());
    handle = jobs_->Schedule(cclJob);
}

const engine::NativeArray<std::uint16_t>& CCL_Isolator::GetResults() {
    jobs_->Wait(handle);
    return labelingNative;
}

void CCL_Isolator::DisposeAll() {
    jobs_->Wait(handle);
    voxelNative.Dispose();
    labelingNative.Dispose();
    workspace_ = CclWorkspace();
}

}  // namespace Frangor::Isolation

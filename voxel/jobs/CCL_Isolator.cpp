#include "voxel/jobs/CCL_Isolator.h"

#include <algorithm>

#include "voxel/jobs/VoxelOverride.h"

namespace Frangor::Isolation {

CCL_Isolator::CCL_Isolator(engine::JobSystem& jobs, IsolationOrigin originType,
                           const VoxelData& data)
    : jobs_(&jobs) {
    cclJob.originType = originType;
    cclJob.inputVoxels = &voxelNative;
    cclJob.labeling = &labelingNative;
    cclJob.workspace = &workspace_;
    runJob.fullJob = &cclJob;
    runJob.labeling = &labelingNative;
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
    runJob.Setup(length);
    localBudget = std::max<std::size_t>(cells / 16, 4096);
}

void CCL_Isolator::Begin(const VoxelData& data) {
    if (dataDisposed) return;
    jobs_->Wait(handle);
    // A grid of another size (not done by the voxel object, which makes one isolator per grid)
    // resizes the buffers instead of overrunning them.
    if (data.length != cclJob.length || data.voxels.Length() != voxelNative.Length()) {
        Setup(data.length);
    }
    runJob.local = false;
    if (copyOnWorker) {
        copyAndLabel_.isolator = this;
        copyAndLabel_.cells = &data.voxels;
        copied_.store(false, std::memory_order_relaxed);
        handle = jobs_->Schedule(copyAndLabel_);
        return;
    }
    voxelNative.CopyFrom(data.voxels.AsSpan());
    handle = jobs_->Schedule(runJob);
}

void CCL_Isolator::CopyAndLabelJob::Execute() {
    // Begin sized the buffer for the grid: one block copy (never past either end).
    const std::size_t n = std::min(cells->Length(), isolator->voxelNative.Length());
    std::copy_n(cells->begin(), n, isolator->voxelNative.begin());
    isolator->copied_.store(true, std::memory_order_release);
    isolator->runJob.Execute();
}

void CCL_Isolator::Begin(const VoxelData& data, std::span<const int> removed) {
    if (dataDisposed) return;
    jobs_->Wait(handle);
    bool local = runJob.anchoredWhole && runJob.cutOffListed && data.length == cclJob.length &&
                 data.voxels.Length() == labelingNative.Length() && removed.size() <= localBudget;
    // The labels stand in for the cells: they must say what the grid now holds, so the last
    // run's cut-off cells and the removed ones have to be empty.
    const std::span<const Voxel> cells = data.voxels.AsSpan();
    for (std::size_t i = 0; local && i < runJob.cutOff.Length(); ++i) {
        local = !cells[static_cast<std::size_t>(runJob.cutOff[i])].active;
    }
    for (std::size_t i = 0; local && i < removed.size(); ++i) {
        const int r = removed[i];
        local = r < 0 || static_cast<std::size_t>(r) >= cells.size() ||
                !cells[static_cast<std::size_t>(r)].active;
    }
    if (!local) {
        Begin(data);
        return;
    }
    runJob.removed.Clear();
    for (int r : removed)
        runJob.removed.Add(r);
    runJob.budget = localBudget;
    runJob.local = true;
    handle = jobs_->Schedule(runJob);
}

int CCL_Isolator::EmptyCutOff(VoxelData& data) {
    jobs_->Wait(handle);
    if (dataDisposed) return 0;
    if (!runJob.cutOffListed || data.voxels.Length() != labelingNative.Length()) {
        return Destruction::VoxelOverride{data.voxels.AsSpan(), labelingNative.AsSpan()}.Run();
    }
    return Destruction::VoxelOverride{data.voxels.AsSpan(), labelingNative.AsSpan()}.RunOn(
        runJob.cutOff.AsSpan());
}

bool CCL_Isolator::LastRunLocal() {
    jobs_->Wait(handle);
    return runJob.local;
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
    runJob.Dispose();
}

}  // namespace Frangor::Isolation

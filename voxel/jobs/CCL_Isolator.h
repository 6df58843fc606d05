#pragma once
// Finds the parts of an isolated voxel object's grid that are no longer connected to its origin
// face: copies the cells, labels their components on a worker (CCL_Job) and hands the labels
// back. One per grid; the voxel object starts a new run only after the last one was read.
//
//   CCL_Isolator isolator(jobs, IsolationOrigin::YNeg, data);
//   isolator.Begin(data);
//   ... later frames: if (isolator.IsFinished()) { const auto& labels = isolator.GetResults(); }

#include <cstdint>

#include "engine/jobs/JobSystem.h"
#include "engine/jobs/NativeArray.h"
#include "voxel/VoxelData.h"
#include "voxel/jobs/CCL_Job.h"
#include "voxel/jobs/IsolationOrigin.h"
#include "voxel/jobs/VoxelJob.h"

namespace Frangor::Isolation {

class CCL_Isolator final : public VoxelJob {
public:
    CCL_Job cclJob;
    engine::JobHandle handle;
    engine::NativeArray<Voxel> voxelNative;             ///< the cells, refreshed by each Begin
    engine::NativeArray<std::uint16_t> labelingNative;  ///< one label per cell

    /// Allocates every buffer for the size of `data`; the job runs on `jobs`, which must
    /// outlive this.
    CCL_Isolator(engine::JobSystem& jobs, IsolationOrigin originType, const VoxelData& data);
    ~CCL_Isolator() override;

    /// Copies the cells of `data` and schedules the labelling; nothing after disposal.
    void Begin(const VoxelData& data);
    bool IsFinished() const { return handle.IsCompleted(); }
    /// Waits for the labelling; the labels stay valid until the next Begin or disposal.
    const engine::NativeArray<std::uint16_t>& GetResults();
    void DisposeAll() override;

private:
    void Setup(glm::ivec3 length);

    engine::JobSystem* jobs_;
    CclWorkspace workspace_;
};

}  // namespace Frangor::Isolation

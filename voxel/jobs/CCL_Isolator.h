#pragma once
// Finds the parts of an isolated voxel object's grid that are no longer connected to its origin
// face: copies the cells, labels their components on a worker (CCL_Job) and hands the labels
// back. One per grid; the voxel object starts a new run only after the last one was read.
//
// After a cut, Begin can be told which cells the cut emptied: when the last run left the grid
// hanging whole on its origin face (nothing else cut off, or what was cut off since emptied),
// only the cut's neighbourhood and the parts it frees are labelled (LocalIsolationJob), and the
// cut-off cells come back as a list too, so emptying them need not read the whole grid.
//
//   CCL_Isolator isolator(jobs, IsolationOrigin::YNeg, data);
//   isolator.Begin(data);
//   ... later frames: if (isolator.IsFinished()) { const auto& labels = isolator.GetResults(); }
//   ... after a cut:  isolator.Begin(data, cutCells); ... isolator.EmptyCutOff(data);

#include <atomic>
#include <cstdint>
#include <span>

#include "engine/jobs/JobSystem.h"
#include "engine/jobs/NativeArray.h"
#include "voxel/VoxelData.h"
#include "voxel/jobs/CCL_Job.h"
#include "voxel/jobs/IsolationOrigin.h"
#include "voxel/jobs/LocalIsolationJob.h"
#include "voxel/jobs/VoxelJob.h"

namespace Frangor::Isolation {

class CCL_Isolator final : public VoxelJob {
public:
    CCL_Job cclJob;
    LocalIsolationJob runJob;  ///< the job scheduled: runs cclJob or the local pass
    engine::JobHandle handle;
    engine::NativeArray<Voxel> voxelNative;             ///< the cells, refreshed by each Begin
    engine::NativeArray<std::uint16_t> labelingNative;  ///< one label per cell

    /// Allocates every buffer for the size of `data`; the job runs on `jobs`, which must
    /// outlive this.
    CCL_Isolator(engine::JobSystem& jobs, IsolationOrigin originType, const VoxelData& data);
    ~CCL_Isolator() override;

    /// Copies the cells of `data` and schedules the labelling; nothing after disposal.
    void Begin(const VoxelData& data);
    /// The same after a cut: `removed` lists the cells emptied since the last Begin, and the
    /// grid changed in no other way but for the emptying of that run's cut-off cells. Labels
    /// only around the cut when the last run left the grid hanging whole on a face origin (its
    /// cut-off cells, which are checked, emptied since) and the flood stays within
    /// `localBudget` cells; labels the whole grid otherwise.
    void Begin(const VoxelData& data, std::span<const int> removed);
    bool IsFinished() const { return handle.IsCompleted(); }
    /// Waits for the labelling; the labels stay valid until the next Begin or disposal.
    const engine::NativeArray<std::uint16_t>& GetResults();
    /// Waits; empties the cells the last run cut off in `data` (from the list when the run kept
    /// one, from the labels otherwise) and returns how many of them were solid.
    int EmptyCutOff(VoxelData& data);
    /// Waits; whether the last run labelled around the cut only.
    bool LastRunLocal();
    void DisposeAll() override;

    /// Most cells a local run visits before it labels the whole grid instead; set by the
    /// constructor to a sixteenth of the grid (at least 4096). A visit costs about what the
    /// full pass pays for some 16 cells, so a run that gives up has spent about one more full
    /// pass.
    std::size_t localBudget = 0;
    /// Off by default. On: a whole-grid Begin copies the cells on the worker, as the first step
    /// of its job, and the caller keeps `data` alive and its cells unchanged while ReadsGrid().
    bool copyOnWorker = false;
    /// A worker still copies the cells given to the last Begin.
    bool ReadsGrid() const { return !copied_.load(std::memory_order_acquire); }

private:
    /// The copy of the cells, then the labelling, in one run on a worker.
    struct CopyAndLabelJob final : engine::Job {
        CCL_Isolator* isolator = nullptr;
        const engine::NativeArray<Voxel>* cells = nullptr;
        void Execute() override;
    };

    void Setup(glm::ivec3 length);

    engine::JobSystem* jobs_;
    CclWorkspace workspace_;
    CopyAndLabelJob copyAndLabel_;
    std::atomic<bool> copied_{true};
};

}  // namespace Frangor::Isolation

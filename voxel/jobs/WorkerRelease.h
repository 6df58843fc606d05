#pragma once
// Frees storage on a worker instead of on the main thread. A mesh or a grid built by a job was
// allocated on that worker's heap; releasing it on the main thread takes that heap's lock, which
// the worker may hold for a while (growing its heap, faulting pages in), and the frame stalls.
// A voxel object hands such storage here (Add) when it replaces or drops it; Flush schedules one
// job that drops everything handed over since the last one. The items must be safe to destroy
// on any thread: no job of theirs may still run, and no object or component may be touched.
//
// One per voxel object, used on the main thread only. Once warm it allocates nothing: the two
// lists trade their storage between runs.

#include <memory>
#include <vector>

#include "engine/jobs/JobSystem.h"

namespace Frangor {

class WorkerRelease {
public:
    WorkerRelease() = default;
    /// Waits for a running release (the job must not outlive this object); what was handed
    /// over and not flushed is dropped on this thread.
    ~WorkerRelease();
    WorkerRelease(const WorkerRelease&) = delete;
    WorkerRelease& operator=(const WorkerRelease&) = delete;

    /// Keeps `item` until the next release job has run; null is ignored.
    void Add(std::shared_ptr<const void> item);
    /// Schedules the release of everything added so far on `jobs`, unless the previous release
    /// is still running (then the items wait for a later Flush). `jobs` must outlive this
    /// object. Returns whether a job was scheduled.
    bool Flush(engine::JobSystem& jobs);
    /// Items added and not yet handed to a job.
    std::size_t Pending() const { return pending_.size(); }

private:
    struct ReleaseJob final : engine::Job {
        std::vector<std::shared_ptr<const void>> items;
        void Execute() override { items.clear(); }
    };

    std::vector<std::shared_ptr<const void>> pending_;
    ReleaseJob job_;
    engine::JobHandle handle_;
    engine::JobSystem* jobs_ = nullptr;
};

}  // namespace Frangor

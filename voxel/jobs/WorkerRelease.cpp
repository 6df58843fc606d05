#include "voxel/jobs/WorkerRelease.h"

#include <utility>

namespace Frangor {

WorkerRelease::~WorkerRelease() {
    if (jobs_ != nullptr && !handle_.IsCompleted()) jobs_->Wait(handle_);
}

void WorkerRelease::Add(std::shared_ptr<const void> item) {
    if (item != nullptr) pending_.push_back(std::move(item));
}

bool WorkerRelease::Flush(engine::JobSystem& jobs) {
    if (pending_.empty() || !handle_.IsCompleted()) return false;
    jobs_ = &jobs;
    // The job cleared its list when it ran: swapping keeps both capacities.
    job_.items.swap(pending_);
    handle_ = jobs.Schedule(job_);
    return true;
}

}  // namespace Frangor

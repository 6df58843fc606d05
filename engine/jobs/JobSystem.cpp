#include "engine/jobs/JobSystem.h"

#include <tbb/task_arena.h>

#include <chrono>
#include <cstdlib>
#include <thread>
#include <utility>

#include "engine/base/Log.h"

// The worker pool is not instrumented for ThreadSanitizer, so it cannot see the pool hand a job
// to a worker. Two announcements make up for that: everything written before Submit happens
// before Execute (release/acquire on the job's state), and the writes the pool's inline code
// makes while it builds its task object on the submitting thread are left out of the checks
// (the worker reads that object after a hand-over TSan cannot see). Nothing of ours is written
// inside that window, so no race in our data is hidden.
#if defined(__SANITIZE_THREAD__)
extern "C" void __tsan_acquire(void* address);
extern "C" void __tsan_release(void* address);
extern "C" void AnnotateIgnoreWritesBegin(const char* file, int line);
extern "C" void AnnotateIgnoreWritesEnd(const char* file, int line);
#define BRICKFALL_TSAN_ACQUIRE(address) __tsan_acquire(address)
#define BRICKFALL_TSAN_RELEASE(address) __tsan_release(address)
#define BRICKFALL_TSAN_IGNORE_WRITES_BEGIN() AnnotateIgnoreWritesBegin(__FILE__, __LINE__)
#define BRICKFALL_TSAN_IGNORE_WRITES_END() AnnotateIgnoreWritesEnd(__FILE__, __LINE__)
#else
#define BRICKFALL_TSAN_ACQUIRE(address) static_cast<void>(address)
#define BRICKFALL_TSAN_RELEASE(address) static_cast<void>(address)
#define BRICKFALL_TSAN_IGNORE_WRITES_BEGIN() static_cast<void>(0)
#define BRICKFALL_TSAN_IGNORE_WRITES_END() static_cast<void>(0)
#endif

namespace engine {
namespace detail {

// Shared by a Job and the handles of its runs. Run numbers only grow, so a handle can tell its
// own run from a later one of the same job.
struct JobState {
    Job* job = nullptr;
    JobSystem* system = nullptr;
    std::atomic<std::uint64_t> scheduledRun{0};
    std::atomic<std::uint64_t> completedRun{0};
    std::atomic<int> pendingDependencies{0};
    std::mutex mutex;                     // guards `dependents` and the completion of a run
    std::vector<JobState*> dependents;    // jobs scheduled to run after this run
    std::shared_ptr<JobState> keepAlive;  // set while a run is queued or running
};

}  // namespace detail

using detail::JobState;

struct JobSystem::Pool {
    explicit Pool(int workers) : arena{workers, 0} { arena.initialize(); }
    tbb::task_arena arena;
};

Job::Job() : state_(std::make_shared<JobState>()) {
    state_->job = this;
    state_->dependents.reserve(4);
}

Job::~Job() {
    // The derived part is already gone here, so a queued or running job cannot be finished any
    // more: its owner must wait for it first. This is a programmer error, never a data case.
    const std::uint64_t run = state_->scheduledRun.load(std::memory_order_acquire);
    if (state_->completedRun.load(std::memory_order_acquire) < run) {
        Log::Error("JobSystem: a job was destroyed before its run completed");
        std::abort();
    }
    state_->job = nullptr;
}

bool JobHandle::IsCompleted() const {
    return state_ == nullptr || state_->completedRun.load(std::memory_order_acquire) >= run_;
}

JobSystem::JobSystem(JobMode mode, int workers) : mode_(mode) {
    // The pool grants a worker per hardware thread besides the main one, and warns on stderr
    // when asked for more.
    workerCount_ = workers > 0
                       ? workers
                       : static_cast<int>(std::max(2u, std::thread::hardware_concurrency()) - 1);
    if (mode_ == JobMode::Workers) pool_ = std::make_unique<Pool>(workerCount_);
    held_.reserve(64);
}

JobSystem::~JobSystem() {
    WaitAll();
}

void JobSystem::SetMode(JobMode mode) {
    WaitAll();
    mode_ = mode;
    if (mode_ == JobMode::Workers && !pool_) pool_ = std::make_unique<Pool>(workerCount_);
}

JobHandle JobSystem::Schedule(Job& job, std::span<const JobHandle> after) {
    std::shared_ptr<JobState> state = job.state_;
    {
        const std::uint64_t previous = state->scheduledRun.load(std::memory_order_relaxed);
        if (state->completedRun.load(std::memory_order_acquire) < previous) {
            Log::Warning("JobSystem: a job was scheduled again before its last run completed");
            Wait(JobHandle(state, previous));
        }
    }
    state->system = this;
    state->keepAlive = state;
    state->pendingDependencies.store(1, std::memory_order_relaxed);  // held until set up
    const std::uint64_t run = state->scheduledRun.fetch_add(1, std::memory_order_acq_rel) + 1;
    inFlight_.fetch_add(1, std::memory_order_relaxed);
    scheduled_.fetch_add(1, std::memory_order_relaxed);

    for (const JobHandle& dependency : after) {
        if (!dependency.state_) continue;
        JobState& other = *dependency.state_;
        std::lock_guard lock(other.mutex);
        if (other.completedRun.load(std::memory_order_acquire) >= dependency.run_) continue;
        other.dependents.push_back(state.get());
        state->pendingDependencies.fetch_add(1, std::memory_order_relaxed);
    }
    if (state->pendingDependencies.fetch_sub(1, std::memory_order_acq_rel) == 1) Submit(*state);
    return JobHandle(std::move(state), run);
}

void JobSystem::Submit(JobState& state) {
    switch (mode_) {
        case JobMode::Workers:
            BRICKFALL_TSAN_RELEASE(&state);
            BRICKFALL_TSAN_IGNORE_WRITES_BEGIN();
            pool_->arena.enqueue([&state] {
                BRICKFALL_TSAN_ACQUIRE(&state);
                state.system->RunNow(state);
            });
            BRICKFALL_TSAN_IGNORE_WRITES_END();
            break;
        case JobMode::Inline:
            RunNow(state);
            break;
        case JobMode::NextFrame:
        case JobMode::Manual:
            held_.push_back(&state);
            break;
    }
}

void JobSystem::RunNow(JobState& state) {
    // Pairs with the release of the last dependency count (the scheduling thread's or the last
    // finished dependency's): the pool's own queue orders this too, but race checkers cannot
    // see inside the pool, so the ordering is made visible here.
    (void)state.pendingDependencies.load(std::memory_order_acquire);
    if (timing_.load(std::memory_order_relaxed)) {
        const auto start = std::chrono::steady_clock::now();
        state.job->Execute();
        const auto spent = std::chrono::steady_clock::now() - start;
        executeNanos_.fetch_add(
            static_cast<std::uint64_t>(
                std::chrono::duration_cast<std::chrono::nanoseconds>(spent).count()),
            std::memory_order_relaxed);
    } else {
        state.job->Execute();
    }
    Finished(state);
}

void JobSystem::Finished(JobState& state) {
    // The job object may be destroyed as soon as the run reads as completed; keep the state.
    std::shared_ptr<JobState> self = std::move(state.keepAlive);
    {
        std::lock_guard lock(state.mutex);
        state.completedRun.store(state.scheduledRun.load(std::memory_order_relaxed),
                                 std::memory_order_release);
        for (JobState* dependent : state.dependents) {
            if (dependent->pendingDependencies.fetch_sub(1, std::memory_order_acq_rel) == 1) {
                Submit(*dependent);
            }
        }
        state.dependents.clear();
    }
    state.completedRun.notify_all();
    if (inFlight_.fetch_sub(1, std::memory_order_acq_rel) == 1) inFlight_.notify_all();
}

void JobSystem::Wait(const JobHandle& handle) {
    if (handle.IsCompleted()) return;
    waitsOnUnfinished_.fetch_add(1, std::memory_order_relaxed);
    JobState& state = *handle.state_;
    if (mode_ == JobMode::Workers) {
        for (std::uint64_t done = state.completedRun.load(std::memory_order_acquire);
             done < handle.run_; done = state.completedRun.load(std::memory_order_acquire)) {
            state.completedRun.wait(done, std::memory_order_acquire);
        }
        return;
    }
    // Held modes: everything the job waits for was scheduled (and held) before it.
    std::size_t next = 0;
    while (!handle.IsCompleted() && next < held_.size()) {
        JobState* held = std::exchange(held_[next++], nullptr);
        if (held != nullptr) RunNow(*held);
    }
    if (!handle.IsCompleted()) Log::Error("JobSystem: waited for a job that can never run");
}

void JobSystem::WaitAll() {
    RunHeld();
    for (int n = inFlight_.load(std::memory_order_acquire); n != 0;
         n = inFlight_.load(std::memory_order_acquire)) {
        inFlight_.wait(n, std::memory_order_acquire);
    }
}

void JobSystem::BeginFrame() {
    if (mode_ == JobMode::NextFrame) RunHeld();
}

std::size_t JobSystem::RunHeld() {
    std::size_t ran = 0;
    // Jobs released by the ones that run are appended and run in the same pass.
    for (std::size_t i = 0; i < held_.size(); ++i) {
        JobState* state = held_[i];
        if (state == nullptr) continue;
        held_[i] = nullptr;
        RunNow(*state);
        ++ran;
    }
    held_.clear();
    return ran;
}

std::size_t JobSystem::HeldCount() const {
    std::size_t count = 0;
    for (const JobState* state : held_)
        count += state != nullptr ? 1 : 0;
    return count;
}

JobStats JobSystem::Stats() const {
    return {scheduled_.load(std::memory_order_relaxed),
            waitsOnUnfinished_.load(std::memory_order_relaxed),
            executeNanos_.load(std::memory_order_relaxed)};
}

}  // namespace engine

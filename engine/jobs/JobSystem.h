#pragma once
// The job system: runs work on worker threads, with completion read on the main thread once per
// frame. Workers never touch objects or components: a job owns (or copied) every byte it reads.
//
// Three ways of running, chosen by the engine's owner:
//   Workers   - the program: jobs run on a pool of worker threads;
//   Inline    - each job runs inside Schedule, on the caller's stack;
//   NextFrame - jobs are held and run at the next BeginFrame, in the order they were scheduled,
//               so a test sees the timeline "every job finishes within a frame";
//   Manual    - jobs are held until the test calls RunHeld.
//
// Usage:
//   struct MeshJob final : engine::Job { void Execute() override { /* on copied data */ } };
//   MeshJob job;                                   // long-lived: scheduling it again allocates
//   nothing engine::JobHandle h = jobs.Schedule(job);      // or jobs.Schedule(job, {a, b, c})
//   after a, b, c
//   ... later frames: if (h.IsCompleted()) { /* read job's output */ }
//
// A Job object may be scheduled again once its previous run completed. Its owner must see the
// last run completed (or Wait for it) before destroying it; destroying a queued or running job
// is a programmer error that stops the program.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <span>
#include <vector>

namespace engine {

class JobSystem;

namespace detail {
struct JobState;
}

enum class JobMode { Workers, Inline, NextFrame, Manual };

/// A piece of work. Subclass it and keep the object alive while it runs.
class Job {
public:
    Job();
    virtual ~Job();
    Job(const Job&) = delete;
    Job& operator=(const Job&) = delete;

    /// Runs on a worker thread (or inline, in the test modes).
    virtual void Execute() = 0;

private:
    friend class JobSystem;
    friend class JobHandle;
    std::shared_ptr<detail::JobState> state_;
};

/// A job wrapping a callable; convenient where one allocation per schedule does not matter.
class FunctionJob final : public Job {
public:
    explicit FunctionJob(std::function<void()> work) : work_(std::move(work)) {}
    void Execute() override { work_(); }

private:
    std::function<void()> work_;
};

/// Names one scheduled run of a job. Empty handles read as completed. A handle stays safe to
/// test after its job object is gone: it then reads as completed.
class JobHandle {
public:
    JobHandle() = default;
    bool IsValid() const { return state_ != nullptr; }
    bool IsCompleted() const;

private:
    friend class JobSystem;
    friend class Job;
    JobHandle(std::shared_ptr<detail::JobState> state, std::uint64_t run)
        : state_(std::move(state)), run_(run) {}
    std::shared_ptr<detail::JobState> state_;
    std::uint64_t run_ = 0;
};

struct JobStats {
    std::uint64_t scheduled = 0;
    /// Times the main thread had to wait for a job that had not finished yet.
    std::uint64_t waitsOnUnfinished = 0;
    /// Summed run time of executed jobs, in nanoseconds; only counted while job timing is on.
    std::uint64_t executeNanos = 0;
};

class JobSystem {
public:
    /// `workers` = 0 takes one worker per hardware thread besides the main one (at least one).
    explicit JobSystem(JobMode mode = JobMode::Workers, int workers = 0);
    ~JobSystem();
    JobSystem(const JobSystem&) = delete;
    JobSystem& operator=(const JobSystem&) = delete;

    JobMode Mode() const { return mode_; }
    /// Jobs scheduled and not yet finished.
    int InFlight() const { return inFlight_.load(std::memory_order_acquire); }
    /// Changes the mode; held jobs run first, and running jobs are waited for.
    void SetMode(JobMode mode);
    int WorkerCount() const { return workerCount_; }

    /// Schedules `job`; it runs after every job in `after` has completed.
    JobHandle Schedule(Job& job, std::span<const JobHandle> after = {});
    JobHandle Schedule(Job& job, std::initializer_list<JobHandle> after) {
        return Schedule(job, std::span<const JobHandle>(after.begin(), after.size()));
    }

    /// Makes sure `handle` has completed: blocks (Workers) or runs it now (held modes).
    void Wait(const JobHandle& handle);
    /// Waits for every job scheduled so far.
    void WaitAll();

    /// Called by the frame loop at the start of each frame: runs the held jobs in NextFrame mode.
    void BeginFrame();
    /// Runs every held job now, in schedule order; returns how many ran. For Manual mode.
    std::size_t RunHeld();
    std::size_t HeldCount() const;

    JobStats Stats() const;
    /// Off by default: when on, each job's Execute is timed into Stats().executeNanos.
    void SetJobTiming(bool on) { timing_.store(on, std::memory_order_relaxed); }

private:
    friend struct detail::JobState;
    void Submit(detail::JobState& state);
    void RunNow(detail::JobState& state);
    void Finished(detail::JobState& state);

    struct Pool;
    JobMode mode_;
    int workerCount_;
    std::unique_ptr<Pool> pool_;
    std::vector<detail::JobState*> held_;
    std::atomic<std::uint64_t> scheduled_{0};
    std::atomic<std::uint64_t> waitsOnUnfinished_{0};
    std::atomic<std::uint64_t> executeNanos_{0};
    std::atomic<bool> timing_{false};
    std::atomic<int> inFlight_{0};
};

}  // namespace engine

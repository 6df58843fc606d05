// WorkerRelease: what is handed over lives until a release job ran, and is dropped by that job
// (on a worker thread when there are workers); a Flush while the last release still runs keeps
// the items for a later one.

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>

#include "engine/jobs/JobSystem.h"
#include "voxel/jobs/WorkerRelease.h"

namespace Frangor {
namespace {

// Notes the thread that destroyed it.
struct Tracked {
    explicit Tracked(std::atomic<std::thread::id>& f) : freedOn(&f) {}
    Tracked(const Tracked&) = delete;
    Tracked& operator=(const Tracked&) = delete;
    ~Tracked() { freedOn->store(std::this_thread::get_id()); }
    std::atomic<std::thread::id>* freedOn;
};

std::shared_ptr<const void> MakeTracked(std::atomic<std::thread::id>& freedOn) {
    return std::make_shared<Tracked>(freedOn);
}

TEST(WorkerRelease, ItemsLiveUntilTheirJobRanAndLaterOnesWaitForTheNextFlush) {
    engine::JobSystem jobs(engine::JobMode::Manual);
    WorkerRelease release;
    std::atomic<std::thread::id> first{}, second{};
    release.Add(MakeTracked(first));
    release.Add(nullptr);  // ignored
    EXPECT_EQ(release.Pending(), 1u);
    EXPECT_TRUE(release.Flush(jobs));
    EXPECT_EQ(release.Pending(), 0u);
    EXPECT_EQ(first.load(), std::thread::id{});  // held by the job, not yet run

    release.Add(MakeTracked(second));
    EXPECT_FALSE(release.Flush(jobs));  // the first release has not run yet
    EXPECT_EQ(release.Pending(), 1u);
    EXPECT_EQ(jobs.RunHeld(), 1u);
    EXPECT_NE(first.load(), std::thread::id{});
    EXPECT_EQ(second.load(), std::thread::id{});

    EXPECT_TRUE(release.Flush(jobs));
    EXPECT_FALSE(release.Flush(jobs));  // nothing left to hand over
    EXPECT_EQ(jobs.RunHeld(), 1u);
    EXPECT_NE(second.load(), std::thread::id{});
    EXPECT_EQ(jobs.Stats().waitsOnUnfinished, 0u);
}

TEST(WorkerRelease, WithWorkersTheItemsAreFreedOffTheCallingThread) {
    engine::JobSystem jobs(engine::JobMode::Workers, 2);
    std::atomic<std::thread::id> freedOn{};
    {
        WorkerRelease release;
        release.Add(MakeTracked(freedOn));
        ASSERT_TRUE(release.Flush(jobs));
        jobs.WaitAll();
    }
    EXPECT_NE(freedOn.load(), std::thread::id{});
    EXPECT_NE(freedOn.load(), std::this_thread::get_id());
}

TEST(WorkerRelease, DestroyingItWaitsForARunningRelease) {
    engine::JobSystem jobs(engine::JobMode::Manual);
    std::atomic<std::thread::id> flushed{}, kept{};
    {
        WorkerRelease release;
        release.Add(MakeTracked(flushed));
        ASSERT_TRUE(release.Flush(jobs));
        release.Add(MakeTracked(kept));  // never flushed: dropped with the object
    }
    EXPECT_NE(flushed.load(), std::thread::id{});
    EXPECT_NE(kept.load(), std::thread::id{});
    EXPECT_EQ(jobs.HeldCount(), 0u);
}

}  // namespace
}  // namespace Frangor

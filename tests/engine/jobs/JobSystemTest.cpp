#include <gtest/gtest.h>
#include <tbb/info.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <numeric>
#include <thread>
#include <vector>

#include "engine/jobs/JobSystem.h"

namespace engine {
namespace {

// Sums a slice of numbers into its own output, like the voxel jobs do with their copied cells.
struct SumJob final : Job {
    std::vector<int> input;
    long long output = 0;
    void Execute() override { output = std::accumulate(input.begin(), input.end(), 0LL); }
};

struct CombineJob final : Job {
    std::vector<SumJob*> parts;
    long long output = 0;
    void Execute() override {
        output = 0;
        for (SumJob* part : parts)
            output += part->output;
    }
};

class JobModes : public ::testing::TestWithParam<JobMode> {};

TEST_P(JobModes, ThreePartsThenACombineGiveTheSameResultInEveryMode) {
    JobSystem jobs(GetParam(), 3);
    SumJob parts[3];
    for (int p = 0; p < 3; ++p) {
        for (int i = 0; i < 1000; ++i)
            parts[p].input.push_back(p * 1000 + i);
    }
    CombineJob combine;
    combine.parts = {&parts[0], &parts[1], &parts[2]};
    const JobHandle a = jobs.Schedule(parts[0]);
    const JobHandle b = jobs.Schedule(parts[1]);
    const JobHandle c = jobs.Schedule(parts[2]);
    const JobHandle all = jobs.Schedule(combine, {a, b, c});
    jobs.BeginFrame();
    if (GetParam() == JobMode::Manual) jobs.RunHeld();
    jobs.Wait(all);
    EXPECT_TRUE(all.IsCompleted());
    EXPECT_EQ(combine.output, 2999LL * 3000 / 2);
}

INSTANTIATE_TEST_SUITE_P(All, JobModes,
                         ::testing::Values(JobMode::Workers, JobMode::Inline, JobMode::NextFrame,
                                           JobMode::Manual));

// The pool grants workers for the hardware threads besides the main one; asking for one more
// makes it print a warning on every start of a program that takes the default.
TEST(JobSystem, TheDefaultPoolHasAWorkerPerHardwareThreadBesidesTheMainOne) {
    const int threads = tbb::info::default_concurrency();
    EXPECT_EQ(JobSystem().WorkerCount(), std::max(1, threads - 1));
    EXPECT_EQ(JobSystem(JobMode::Workers, 3).WorkerCount(), 3);
}

TEST(JobSystem, NextFrameModeCompletesEverythingAtTheNextBeginFrameAndNotBefore) {
    JobSystem jobs(JobMode::NextFrame);
    SumJob first, second;
    first.input = {1, 2};
    second.input = {3};
    const JobHandle a = jobs.Schedule(first);
    const JobHandle b = jobs.Schedule(second, {a});
    EXPECT_FALSE(a.IsCompleted());
    EXPECT_FALSE(b.IsCompleted());
    EXPECT_EQ(jobs.HeldCount(), 1u);  // the second one waits for the first
    jobs.BeginFrame();
    EXPECT_TRUE(a.IsCompleted());
    EXPECT_TRUE(b.IsCompleted());
    EXPECT_EQ(jobs.Stats().waitsOnUnfinished, 0u);
}

TEST(JobSystem, ManualModeHoldsUntilReleased) {
    JobSystem jobs(JobMode::Manual);
    SumJob job;
    job.input = {5};
    const JobHandle h = jobs.Schedule(job);
    jobs.BeginFrame();
    EXPECT_FALSE(h.IsCompleted());
    EXPECT_EQ(jobs.RunHeld(), 1u);
    EXPECT_TRUE(h.IsCompleted());
    EXPECT_EQ(job.output, 5);
}

TEST(JobSystem, WaitingForAnUnfinishedJobIsCounted) {
    JobSystem jobs(JobMode::NextFrame);
    SumJob job;
    job.input = {1};
    const JobHandle h = jobs.Schedule(job);
    jobs.Wait(h);
    EXPECT_TRUE(h.IsCompleted());
    jobs.Wait(h);  // already done: not a wait
    EXPECT_EQ(jobs.Stats().waitsOnUnfinished, 1u);
}

// Job timing counts only while switched on, and sums the run time of jobs on the workers.
TEST(JobSystem, JobTimingSumsExecuteTimeOnlyWhileOn) {
    JobSystem jobs(JobMode::Workers, 2);
    FunctionJob sleeper([] { std::this_thread::sleep_for(std::chrono::milliseconds(5)); });
    jobs.Wait(jobs.Schedule(sleeper));
    EXPECT_EQ(jobs.Stats().executeNanos, 0u);
    jobs.SetJobTiming(true);
    FunctionJob a([] { std::this_thread::sleep_for(std::chrono::milliseconds(5)); });
    FunctionJob b([] { std::this_thread::sleep_for(std::chrono::milliseconds(5)); });
    const JobHandle ha = jobs.Schedule(a);
    const JobHandle hb = jobs.Schedule(b);
    jobs.Wait(ha);
    jobs.Wait(hb);
    EXPECT_GE(jobs.Stats().executeNanos, 10'000'000u);
    jobs.SetJobTiming(false);
    const std::uint64_t counted = jobs.Stats().executeNanos;
    jobs.Wait(jobs.Schedule(sleeper));
    EXPECT_EQ(jobs.Stats().executeNanos, counted);
}

TEST(JobSystem, ASecondRunOfTheSameJobObjectHasItsOwnHandle) {
    JobSystem jobs(JobMode::Manual);
    SumJob job;
    job.input = {2};
    const JobHandle first = jobs.Schedule(job);
    jobs.RunHeld();
    const JobHandle second = jobs.Schedule(job);
    EXPECT_TRUE(first.IsCompleted());
    EXPECT_FALSE(second.IsCompleted());
    jobs.RunHeld();
    EXPECT_TRUE(second.IsCompleted());
}

TEST(JobSystem, HandleOutlivesItsJobAndReadsCompleted) {
    JobSystem jobs(JobMode::Workers, 2);
    JobHandle handle;
    {
        SumJob job;
        job.input = {1, 2, 3};
        handle = jobs.Schedule(job);
        jobs.Wait(handle);
    }
    EXPECT_TRUE(handle.IsCompleted());
}

TEST(JobSystem, ManyWorkerJobsWithDependenciesAllRunOnce) {
    JobSystem jobs(JobMode::Workers, 4);
    std::atomic<int> runs{0};
    std::vector<std::unique_ptr<FunctionJob>> chain;
    JobHandle previous;
    for (int i = 0; i < 200; ++i) {
        chain.push_back(std::make_unique<FunctionJob>([&runs] { runs.fetch_add(1); }));
        previous = jobs.Schedule(*chain.back(), {previous});
    }
    jobs.WaitAll();
    EXPECT_EQ(runs.load(), 200);
    EXPECT_TRUE(previous.IsCompleted());
}

// The race checker must still see our own data races inside jobs on the pool's workers: the
// pool's threads and task objects live in uninstrumented code, and a suppression that matches
// them would hide every race a job takes part in. The child process runs under the project's
// suppressions file and writes one number from a job and from the main thread, unordered.
#if defined(__SANITIZE_THREAD__)
void WriteFromAJobAndTheMainThreadUnordered() {
    JobSystem jobs(JobMode::Workers, 2);
    int shared = 0;
    FunctionJob writer([&shared] { shared = 1; });
    const JobHandle handle = jobs.Schedule(writer);
    shared = 2;
    jobs.Wait(handle);
    std::exit(shared == 0 ? 1 : 0);
}

TEST(JobSystemRaceCheck, ARaceBetweenAWorkerJobAndTheMainThreadIsReportedUnderOurSuppressions) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    setenv("TSAN_OPTIONS", "suppressions=" BRICKFALL_SOURCE_DIR "/tools/tsan.supp", 1);
    EXPECT_EXIT(WriteFromAJobAndTheMainThreadUnordered(), ::testing::ExitedWithCode(66),
                "ThreadSanitizer: data race");
}
#endif

}  // namespace
}  // namespace engine

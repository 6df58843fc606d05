// Cost of scheduling a job and polling it to completion, per job, in each job-system mode, next
// to a plain std::async launch-and-poll measured in the same run. Each iteration schedules a
// batch of tiny jobs, then polls (once per "frame" for the held mode) until all are complete.
// The summary at the end prints each mode's time per job and its ratio to std::async.
#include <benchmark/benchmark.h>

#include <future>
#include <map>
#include <memory>
#include <numeric>
#include <vector>

#include "engine/jobs/JobSystem.h"

namespace {

constexpr int kWorkers = 4;

// A little work on data the job owns, so the compiler cannot drop it.
struct SumJob final : engine::Job {
    std::array<int, 64> data{};
    long long result = 0;
    void Execute() override {
        result = std::accumulate(data.begin(), data.end(), 0LL) + result % 7;
    }
};

void ScheduleAndPoll(benchmark::State& state, engine::JobMode mode) {
    const auto batch = static_cast<std::size_t>(state.range(0));
    engine::JobSystem jobs(mode, kWorkers);
    std::vector<std::unique_ptr<SumJob>> work;
    for (std::size_t i = 0; i < batch; ++i)
        work.push_back(std::make_unique<SumJob>());
    std::vector<engine::JobHandle> handles(batch);
    for (auto _ : state) {
        for (std::size_t i = 0; i < batch; ++i)
            handles[i] = jobs.Schedule(*work[i]);
        if (mode == engine::JobMode::NextFrame) jobs.BeginFrame();
        for (const engine::JobHandle& handle : handles) {
            while (!handle.IsCompleted()) {
            }
        }
        benchmark::DoNotOptimize(work.front()->result);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
}

void BM_JobSystemWorkers(benchmark::State& state) {
    ScheduleAndPoll(state, engine::JobMode::Workers);
}
void BM_JobSystemInline(benchmark::State& state) {
    ScheduleAndPoll(state, engine::JobMode::Inline);
}
void BM_JobSystemNextFrame(benchmark::State& state) {
    ScheduleAndPoll(state, engine::JobMode::NextFrame);
}

void BM_StdAsync(benchmark::State& state) {
    const auto batch = static_cast<std::size_t>(state.range(0));
    std::vector<SumJob> work(batch);
    std::vector<std::future<void>> futures(batch);
    for (auto _ : state) {
        for (std::size_t i = 0; i < batch; ++i) {
            futures[i] = std::async(std::launch::async, [job = &work[i]] { job->Execute(); });
        }
        for (std::future<void>& future : futures) {
            while (future.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
            }
        }
        benchmark::DoNotOptimize(work.front().result);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
}

BENCHMARK(BM_StdAsync)->Arg(1)->Arg(64)->UseRealTime();
BENCHMARK(BM_JobSystemWorkers)->Arg(1)->Arg(64)->UseRealTime();
BENCHMARK(BM_JobSystemInline)->Arg(1)->Arg(64)->UseRealTime();
BENCHMARK(BM_JobSystemNextFrame)->Arg(1)->Arg(64)->UseRealTime();

// Prints as usual and keeps each run's real time per job for the summary.
class RatioReporter final : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration || run.error_occurred) continue;
            const std::string name = run.benchmark_name();
            const auto slash = name.find('/');
            const int batch = std::stoi(name.substr(slash + 1));
            const double seconds = run.real_accumulated_time / static_cast<double>(run.iterations);
            perJobNs_[{name.substr(0, slash), batch}] = seconds * 1e9 / batch;
        }
    }

    void PrintSummary() const {
        std::printf("\nschedule + poll, ns per job (ratio to std::async in the same run):\n");
        for (const int batch : {1, 64}) {
            const auto base = perJobNs_.find({"BM_StdAsync", batch});
            if (base == perJobNs_.end()) continue;
            std::printf("  batch %2d: std::async %9.1f ns", batch, base->second);
            for (const char* mode :
                 {"BM_JobSystemWorkers", "BM_JobSystemInline", "BM_JobSystemNextFrame"}) {
                const auto it = perJobNs_.find({mode, batch});
                if (it == perJobNs_.end()) continue;
                std::printf(" | %s %8.1f ns (%.3fx)", mode + 12, it->second,
                            it->second / base->second);
            }
            std::printf("\n");
        }
    }

private:
    std::map<std::pair<std::string, int>, double> perJobNs_;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintSummary();
    benchmark::Shutdown();
    return 0;
}

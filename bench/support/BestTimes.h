#pragma once
// A console reporter for the benches that print ratios or a table after Google Benchmark's own
// output: it prints as usual and keeps the fastest real time of every run, in seconds per
// iteration, under the run's name (so with repetitions the table reads the best of them).

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

namespace brickfall_bench {

class BestTimesReporter : public benchmark::ConsoleReporter {
public:
    /// What a run is kept under: its whole name ("BM_X/shadows:1/real_time"), the registered
    /// name and its arguments ("cut/64"), or the registered name alone ("Simple/solid64").
    enum class Key { FullName, FunctionAndArgs, Function };

    explicit BestTimesReporter(Key key = Key::FullName) : key_(key) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration || run.error_occurred) continue;
            const double t =
                run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
            auto [it, added] = seconds_.try_emplace(NameOf(run), t);
            if (!added && t < it->second) it->second = t;
        }
        ConsoleReporter::ReportRuns(runs);
    }

    /// The fastest seconds per iteration of the run kept as `name`; 0 when it did not run.
    double Seconds(const std::string& name) const {
        const auto found = seconds_.find(name);
        return found == seconds_.end() ? 0.0 : found->second;
    }

    /// `a`'s time over `b`'s; 0 when either did not run.
    double Ratio(const std::string& a, const std::string& b) const {
        const double over = Seconds(b);
        return over > 0.0 ? Seconds(a) / over : 0.0;
    }

private:
    std::string NameOf(const Run& run) const {
        switch (key_) {
            case Key::FunctionAndArgs:
                return run.run_name.function_name + "/" + run.run_name.args;
            case Key::Function:
                return run.run_name.function_name;
            case Key::FullName:
                break;
        }
        return run.benchmark_name();
    }

    Key key_;
    std::map<std::string, double> seconds_;
};

}  // namespace brickfall_bench

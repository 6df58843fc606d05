// Speed of the cut and isolation jobs against the literal reference, measured side by side in
// one run; the ratios are printed after the table.
//   build/release/bench/voxel/destruction/voxel_destruction_bench [--benchmark_repetitions=5]
//
// Labelling: many thin parallel walls (one cell thick, one apart) joined at the far end of the
// cell order, the case where the literal scan relabels most; the walls stand across each of the
// three axes in turn. Shape cuts: a radius-4 ball in a 126³ grid.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "engine/jobs/JobSystem.h"
#include "tests/voxel/reference/ReferenceDestruction.h"
#include "tests/voxel/reference/ReferenceFragmenting.h"
#include "tests/voxel/reference/ReferenceIsolation.h"
#include "voxel/VoxelData.h"
#include "voxel/jobs/CCL_Isolator.h"
#include "voxel/jobs/IsolationProcessor.h"
#include "voxel/jobs/SphereFragmenter.h"
#include "voxel/jobs/VoxelDestructor.h"
#include "voxel/jobs/XorShift32.h"

namespace {

using namespace Frangor;

const engine::Color kPalette[1] = {engine::Color{0.5f, 0.5f, 0.5f, 1.0f}};

// Walls across `axis` (0: planes x = even, 1: y = even, 2: z = even), joined by the last plane
// along the next axis in cell order (z for x and y walls, y for z walls).
std::vector<Voxel> Walls(int n, int axis) {
    // Only wall cells and the joining plane are written below; every other cell keeps the default
    // Voxel, which counts as empty here.
    std::vector<Voxel> cells(static_cast<std::size_t>(n) * n * n);
    for (int z = 0; z < n; ++z) {
        for (int y = 0; y < n; ++y) {
            for (int x = 0; x < n; ++x) {
                const int across = axis == 0 ? x : (axis == 1 ? y : z);
                const int join = axis == 2 ? y : z;
                // With n = 32 and axis 0 the walls are the 16 planes x = 0, 2 ... 30, and the
                // plane z = 31 ties them into one component. A scan in cell order meets them as
                // separate pieces until that last plane, so their labels have to be merged late.
                if (across % 2 == 0 || join == n - 1) {
                    // x runs fastest, then y, then z: for n = 32 the cell (2, 1, 1) is 2 + 32 * (1
                    // + 32) = 1058.
                    cells[static_cast<std::size_t>(x + n * (y + n * z))] = Voxel(0, true);
                }
            }
        }
    }
    return cells;
}

void LabelProduction(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const std::vector<Voxel> cells = Walls(n, static_cast<int>(state.range(1)));
    const VoxelData data(cells, kPalette, {n, n, n});
    engine::JobSystem jobs(engine::JobMode::Inline);
    Isolation::CCL_Isolator isolator(jobs, Isolation::IsolationOrigin::YNeg, data);
    // Begin runs once, outside the timing; the loop then repeats only the labelling job on the
    // same grid, so the set-up is not part of the measured time.
    isolator.Begin(data);
    for (auto _ : state) {
        isolator.cclJob.Execute();
        benchmark::DoNotOptimize(isolator.labelingNative.Data());
        // Makes the compiler treat the labels as read by someone, so the writes of one iteration
        // cannot be dropped because the next overwrites them.
        benchmark::ClobberMemory();
    }
    // The rate is cells per second, and kInvert turns it into seconds per cell: 1000 iterations
    // over 32³ = 32768 cells in 0.1 s give about 3.05e-9. The value is in seconds, and the console
    // shortens it with a prefix such as n.
    state.counters["ns/cell"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * static_cast<double>(cells.size()),
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// The physical floor of any labelling: read every cell once and write one label per cell.
void LabelFloor(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const std::vector<Voxel> cells = Walls(n, static_cast<int>(state.range(1)));
    std::vector<std::uint16_t> labels(cells.size());
    for (auto _ : state) {
        for (std::size_t i = 0; i < cells.size(); ++i)
            labels[i] = cells[i].active ? 1 : 0;
        benchmark::DoNotOptimize(labels.data());
        benchmark::ClobberMemory();
    }
    state.counters["ns/cell"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * static_cast<double>(cells.size()),
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void LabelLiteral(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const std::vector<Voxel> cells = Walls(n, static_cast<int>(state.range(1)));
    for (auto _ : state) {
        // The result is built and destroyed inside every timed iteration, while LabelProduction
        // keeps one isolator for the whole run; that difference is part of the ratio.
        Reference::Labelling labels =
            Reference::LabelCells(cells, {n, n, n}, Isolation::IsolationOrigin::YNeg);
        benchmark::DoNotOptimize(labels.labels.data());
    }
    state.counters["ns/cell"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * static_cast<double>(cells.size()),
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Paired with CutEveryCell in the ratios, so the grid size, centre and radius of the two must stay
// equal. The "cells" counters show whether both listed the same amount; a radius-4 ball has a
// volume of about 268 cells.
void CutProduction(benchmark::State& state) {
    engine::JobSystem jobs(engine::JobMode::Inline);
    Destruction::VoxelDestructor destructor(jobs, {126, 126, 126});
    const Destruction::DestructionData cut(Destruction::DestructionType::Sphere,
                                           {63.3f, 40.5f, 70.0f}, {}, 4.0f);
    for (auto _ : state) {
        destructor.Prepare(cut);
        benchmark::DoNotOptimize(destructor.GetData().data());
    }
    state.counters["cells"] = static_cast<double>(destructor.GetData().size());
}

// The reference takes the squared radius, so 16 here is the 4 of CutProduction. The count is
// carried out through `listed`, because the vector dies with its iteration.
void CutEveryCell(benchmark::State& state) {
    std::size_t listed = 0;
    for (auto _ : state) {
        std::vector<int> cells =
            Reference::SphereCells(126 * 126 * 126, {126, 126}, {63.3f, 40.5f, 70.0f}, 16.0f);
        listed = cells.size();
        benchmark::DoNotOptimize(cells.data());
    }
    state.counters["cells"] = static_cast<double>(listed);
}

// Isolation fragments of a 32³ grid filled at random (20 %): thousands of small components.
std::vector<Voxel> Sparse() {
    // The fixed seed gives ProcessProduction and ProcessLiteral the same cells, on average about
    // 6550 of the 32768 active. Another seed or density changes the number of components and so
    // both times.
    std::mt19937 rng(8);
    std::bernoulli_distribution solid(0.2);
    std::vector<Voxel> cells(32 * 32 * 32);
    for (Voxel& v : cells)
        v = solid(rng) ? Voxel(1, true) : emptyVoxel;
    return cells;
}

void ProcessProduction(benchmark::State& state) {
    const std::vector<Voxel> cells = Sparse();
    const VoxelData data(cells, kPalette, {32, 32, 32});
    engine::JobSystem jobs(engine::JobMode::Inline);
    Isolation::CCL_Isolator isolator(jobs, Isolation::IsolationOrigin::YNeg, data);
    Isolation::IsolationProcessor processor(jobs, data);
    // The labels must exist before the loop reads them through GetResults. Labelling is left out
    // of the timing, which covers only turning labels into fragments.
    isolator.Begin(data);
    for (auto _ : state) {
        processor.ProcessIsolationData(isolator.GetResults());
        benchmark::DoNotOptimize(processor.outputFragments.Data());
    }
    state.counters["parts"] = static_cast<double>(processor.checkedLabels.Length());
}

void ProcessLiteral(benchmark::State& state) {
    const std::vector<Voxel> cells = Sparse();
    const VoxelData data(cells, kPalette, {32, 32, 32});
    engine::JobSystem jobs(engine::JobMode::Inline);
    Isolation::CCL_Isolator isolator(jobs, Isolation::IsolationOrigin::YNeg, data);
    isolator.Begin(data);
    // Labels come from the production isolator here too, so both sides of the ratio start from the
    // same labelling and differ only in how they build fragments.
    const auto& labels = isolator.GetResults();
    for (auto _ : state) {
        Reference::Fragments out = Reference::ProcessLabels(labels.AsSpan(), cells, {32, 32});
        benchmark::DoNotOptimize(out.outputFragments.data());
    }
}

// Ball debris of a radius-10 cut in a solid 64³ grid (about 4200 removed cells).
void SphereDebrisProduction(benchmark::State& state) {
    const std::vector<Voxel> cells(64 * 64 * 64, Voxel(0, true));
    const VoxelData data(cells, kPalette, {64, 64, 64});
    // 100 is the squared radius, 10². The list is made once before the loop, so finding the
    // removed cells is not timed.
    const std::vector<int> removed =
        Reference::SphereCells(64 * 64 * 64, {64, 64}, {32, 32, 32}, 100.0f);
    engine::JobSystem jobs(engine::JobMode::Inline);
    // The callback gives 0.5 on every call, the same draw that SphereDebrisLiteral passes to
    // DrawFragmentSeed, which keeps the random part of the two runs alike.
    Fragmenting::SphereFragmenter fragmenter(jobs, data, [] { return 0.5f; });
    for (auto _ : state) {
        fragmenter.StartFragmenting(data, removed, Fragmenting::SphereFragmenterData{});
        benchmark::DoNotOptimize(fragmenter.outputFragments.Data());
    }
}

void SphereDebrisLiteral(benchmark::State& state) {
    const std::vector<Voxel> cells(64 * 64 * 64, Voxel(0, true));
    const std::vector<int> removed =
        Reference::SphereCells(64 * 64 * 64, {64, 64}, {32, 32, 32}, 100.0f);
    for (auto _ : state) {
        // The last three arguments spell out settings that SphereDebrisProduction takes from a
        // default SphereFragmenterData. The ratio compares equal work only while they agree with
        // those defaults.
        Reference::FragmentOutput out = Reference::SphereFragments(
            removed, cells, {64, 64, 64}, Fragmenting::DrawFragmentSeed(0.5f), 5, 10, 0.5f);
        benchmark::DoNotOptimize(out.outputFragments.data());
    }
}

BENCHMARK(ProcessProduction)->Unit(benchmark::kMicrosecond);
BENCHMARK(ProcessLiteral)->Unit(benchmark::kMicrosecond);
BENCHMARK(SphereDebrisProduction)->Unit(benchmark::kMicrosecond);
BENCHMARK(SphereDebrisLiteral)->Unit(benchmark::kMicrosecond);
// The reporter finds partners by the text after the function name, so the argument names and their
// order must be the same for all three labelling benchmarks. The unit must match as well, since
// times are divided and printed as microseconds without conversion.
BENCHMARK(LabelProduction)
    ->ArgsProduct({{32, 64, 128}, {0, 1, 2}})
    ->ArgNames({"n", "walls"})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(LabelFloor)
    ->ArgsProduct({{32, 64, 128}, {0}})
    ->ArgNames({"n", "walls"})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(LabelLiteral)
    ->ArgsProduct({{32, 64, 128}, {0, 1, 2}})
    ->ArgNames({"n", "walls"})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(CutProduction)->Unit(benchmark::kMicrosecond);
BENCHMARK(CutEveryCell)->Unit(benchmark::kMicrosecond);

// Collects the times of the run and prints literal / production for every pair.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        // With --benchmark_repetitions the median of the repetitions is used.
        for (const Run& run : runs) {
            const std::string name = run.run_name.str();
            // Single repetitions are skipped when there are several, so they cannot overwrite the
            // median. run_name carries no aggregate suffix, so both branches store under the same
            // key.
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
                times_[name] = run.GetAdjustedRealTime();
            } else if (run.run_type == Run::RT_Iteration && run.repetitions <= 1) {
                times_[name] = run.GetAdjustedRealTime();
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
    // The library calls this after the last run, when times_ is complete; ratios printed from
    // ReportRuns could miss a partner that has not run yet.
    void Finalize() override {
        ConsoleReporter::Finalize();
        std::printf("\nRatios (reference time / production time, same run):\n");
        // The map is ordered as text, so the rows for n:128 come before those for n:32 and n:64.
        for (const auto& [name, time] : times_) {
            if (name.rfind("LabelProduction/", 0) == 0) {
                // "LabelProduction/n:32/walls:0" leaves "/n:32/walls:0", which leads to
                // "LabelLiteral/n:32/walls:0". A partner left out by a benchmark filter is not
                // found, and its line is skipped.
                const std::string rest = name.substr(std::string("LabelProduction").size());
                const auto lit = times_.find("LabelLiteral" + rest);
                if (lit != times_.end()) {
                    std::printf("  labelling%-22s literal %12.1f us  production %9.1f us  x%.0f\n",
                                rest.c_str(), lit->second, time, lit->second / time);
                }
                // The floor is registered for walls:0 only, so the rows for the other two
                // directions get no such line.
                const auto floor = times_.find("LabelFloor" + rest);
                if (floor != times_.end()) {
                    std::printf("  %31s plain pass over the cells %9.1f us\n", "", floor->second);
                }
            }
        }
        Pair("isolation fragments 32^3 20%", "ProcessLiteral", "ProcessProduction");
        Pair("sphere debris r10 cut", "SphereDebrisLiteral", "SphereDebrisProduction");
        const auto cut = times_.find("CutProduction");
        const auto all = times_.find("CutEveryCell");
        if (cut != times_.end() && all != times_.end()) {
            std::printf("  sphere r4 in 126^3  every cell %9.1f us  production %9.3f us  x%.0f\n",
                        all->second, cut->second, all->second / cut->second);
        }
    }

private:
    // Prints nothing unless both benchmarks ran. The factor is literal over production: 500 us
    // against 25 us prints x20, and a value below 1 means the reference was faster.
    void Pair(const char* what, const std::string& literal, const std::string& production) {
        const auto lit = times_.find(literal);
        const auto prod = times_.find(production);
        if (lit == times_.end() || prod == times_.end()) return;
        std::printf("  %-30s literal %12.1f us  production %9.1f us  x%.0f\n", what, lit->second,
                    prod->second, lit->second / prod->second);
    }
    std::map<std::string, double> times_;
};

}  // namespace

int main(int argc, char** argv) {
    // Must come before the run, as it reads the repetition and filter flags that decide what the
    // reporter receives.
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}

// Making and copying a cell grid against a plain copy of its bytes into storage that already
// exists, measured side by side: a model-cache hit (a fresh grid from the cached cells), a grid
// copied from cells (what every fragment and debris piece makes), and the set-up of a mesher and
// an isolator for the grid (their buffers, then their first copy of the cells). The table after
// the runs prints each as a ratio to the plain copy.
//   build/release/bench/voxel/grid/voxel_grid_bench

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/support/BestTimes.h"
#include "engine/jobs/JobSystem.h"
#include "voxel/VoxelData.h"
#include "voxel/VoxelManager.h"
#include "voxel/jobs/CCL_Isolator.h"
#include "voxel/jobs/GreedyMesher.h"

namespace {

using namespace Frangor;

VoxelData Grid(int n) {
    std::vector<Voxel> cells(static_cast<std::size_t>(n) * n * n);
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if ((i * 2654435761u) % 3 != 0) cells[i] = Voxel(static_cast<std::uint8_t>(i % 5), true);
    }
    const std::vector<engine::Color> palette(5, engine::Color{0.2f, 0.4f, 0.6f, 1.0f});
    return VoxelData(cells, palette, {n, n, n});
}

const VoxelData& GridOf(int n) {
    static std::map<int, VoxelData> grids;
    auto found = grids.find(n);
    if (found == grids.end()) found = grids.emplace(n, Grid(n)).first;
    return found->second;
}

std::size_t Bytes(const VoxelData& grid) {
    return grid.voxels.Length() * sizeof(Voxel);
}

void PlainCopy(benchmark::State& state) {
    const VoxelData& grid = GridOf(static_cast<int>(state.range(0)));
    std::vector<unsigned char> to(Bytes(grid));
    for (auto _ : state) {
        std::memcpy(to.data(), grid.voxels.Data(), to.size());
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
}

// The same bytes into storage allocated for the copy, as a fresh grid must be.
void PlainAllocatingCopy(benchmark::State& state) {
    const VoxelData& grid = GridOf(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        std::unique_ptr<unsigned char[]> to(new unsigned char[Bytes(grid)]);
        std::memcpy(to.get(), grid.voxels.Data(), Bytes(grid));
        benchmark::DoNotOptimize(to.get());
        benchmark::ClobberMemory();
    }
}

void CacheHit(benchmark::State& state) {
    const VoxelData& grid = GridOf(static_cast<int>(state.range(0)));
    VoxelManager manager;
    manager.voxelCache.emplace();
    manager.voxelCache->emplace(VoxelManager::CacheKey{"Models/grid", 0}, grid.ToCachedVoxelData());
    for (auto _ : state) {
        std::optional<VoxelData> hit = manager.LoadAndCacheVoxFile("Models/grid", 0);
        benchmark::DoNotOptimize(hit->voxels.Data());
    }
}

void CopyFromCells(benchmark::State& state) {
    const VoxelData& grid = GridOf(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        VoxelData copy(grid.voxels.AsSpan(), grid.palette, grid.length);
        benchmark::DoNotOptimize(copy.voxels.Data());
    }
}

// The set-up is the constructor (every buffer) and the rebuild's copy of the cells, the line
// Prepare runs before it schedules the greedy job.
void MesherSetup(benchmark::State& state) {
    const VoxelData& grid = GridOf(static_cast<int>(state.range(0)));
    engine::JobSystem jobs(engine::JobMode::Inline);
    for (auto _ : state) {
        Meshing::GreedyMesher mesher(jobs, 1.0f, grid);
        std::copy(grid.voxels.begin(), grid.voxels.end(), mesher.inputVoxels.begin());
        benchmark::DoNotOptimize(mesher.inputVoxels.Data());
    }
}

// The constructor and Begin's copy of the cells.
void IsolatorSetup(benchmark::State& state) {
    const VoxelData& grid = GridOf(static_cast<int>(state.range(0)));
    engine::JobSystem jobs(engine::JobMode::Inline);
    for (auto _ : state) {
        Isolation::CCL_Isolator isolator(jobs, Isolation::IsolationOrigin::YNeg, grid);
        isolator.voxelNative.CopyFrom(grid.voxels.AsSpan());
        benchmark::DoNotOptimize(isolator.voxelNative.Data());
    }
}

const char* const kKinds[4] = {"CacheHit", "CopyFromCells", "MesherSetup", "IsolatorSetup"};

}  // namespace

int main(int argc, char** argv) {
    benchmark::RegisterBenchmark("PlainCopy", PlainCopy)
        ->Arg(64)
        ->Arg(128)
        ->Arg(256)
        ->UseRealTime();
    benchmark::RegisterBenchmark("PlainAllocatingCopy", PlainAllocatingCopy)
        ->Arg(64)
        ->Arg(128)
        ->Arg(256)
        ->UseRealTime();
    benchmark::RegisterBenchmark("CacheHit", CacheHit)->Arg(64)->Arg(128)->Arg(256)->UseRealTime();
    benchmark::RegisterBenchmark("CopyFromCells", CopyFromCells)
        ->Arg(64)
        ->Arg(128)
        ->Arg(256)
        ->UseRealTime();
    benchmark::RegisterBenchmark("MesherSetup", MesherSetup)
        ->Arg(64)
        ->Arg(128)
        ->Arg(256)
        ->UseRealTime();
    benchmark::RegisterBenchmark("IsolatorSetup", IsolatorSetup)
        ->Arg(64)
        ->Arg(128)
        ->Arg(256)
        ->UseRealTime();
    benchmark::Initialize(&argc, argv);
    brickfall_bench::BestTimesReporter reporter(
        brickfall_bench::BestTimesReporter::Key::FunctionAndArgs);
    benchmark::RunSpecifiedBenchmarks(&reporter);

    std::printf(
        "\nratio to a plain copy of the grid's bytes into existing storage (target <= 3);"
        "\nin brackets to a plain copy into storage allocated for it\n%-6s %10s %10s",
        "grid", "copy us", "alloc us");
    for (const char* kind : kKinds)
        std::printf(" %18s", kind);
    std::printf("\n");
    for (int n : {64, 128, 256}) {
        const auto at = [&](const std::string& kind) {
            return reporter.Seconds(kind + "/" + std::to_string(n));
        };
        const double copy = at("PlainCopy");
        const double allocating = at("PlainAllocatingCopy");
        std::printf("%-6d %10.1f %10.1f", n, copy * 1e6, allocating * 1e6);
        for (const char* kind : kKinds) {
            std::printf(" %7.2fx (%5.2fx)", copy > 0 ? at(kind) / copy : 0.0,
                        allocating > 0 ? at(kind) / allocating : 0.0);
        }
        std::printf("\n");
    }
    benchmark::Shutdown();
    return 0;
}

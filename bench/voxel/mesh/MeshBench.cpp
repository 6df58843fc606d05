// Greedy meshing speed: the production meshers against the literal sweep and against a plain
// bit-column greedy mesher (BitColumnMesher, column build from the 3-byte cells included) on the
// same grids, and a plain copy of the grid's cells as the floor no mesher can beat. After the
// runs a table puts the ratios side by side.
//   build/release/bench/voxel/mesh/voxel_mesh_bench [--benchmark_min_time=0.5] (seconds, a bare
//   number)

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench/support/BestTimes.h"
#include "bench/voxel/mesh/BitColumnMesher.h"
#include "tests/voxel/jobs/MesherTestGrids.h"
#include "tests/voxel/reference/ReferenceMesher.h"
#include "voxel/VoxReader.h"
#include "voxel/jobs/MesherBase.h"

namespace {

using namespace Frangor;
using MesherTesting::Cell;

struct NamedGrid {
    std::string name;
    std::shared_ptr<VoxelData> grid;
};

VoxelData SolidGrid(int side) {
    std::vector<Cell> cells;
    for (int z = 0; z < side; ++z)
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x)
                cells.push_back({x, y, z, 0});
    return MesherTesting::MakeGrid({side, side, side}, cells, 1);
}

// Rolling hills along z (the model files' vertical), coloured in bands by height.
VoxelData TerrainGrid(int side) {
    std::vector<Cell> cells;
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            const double h = side * (0.45 + 0.2 * std::sin(x * 0.15) * std::cos(y * 0.11) +
                                     0.1 * std::sin((x + 2 * y) * 0.05));
            const int top = std::clamp(static_cast<int>(h), 1, side);
            for (int z = 0; z < top; ++z) {
                const auto band = static_cast<std::uint8_t>(z < top - 3 ? (z * 4) / side : 4);
                cells.push_back({x, y, z, band});
            }
        }
    }
    return MesherTesting::MakeGrid({side, side, side}, cells, 5);
}

std::vector<NamedGrid>& Grids() {
    static std::vector<NamedGrid> grids;
    return grids;
}

void AddFileGrid(const char* file) {
    const std::string path = std::string(BRICKFALL_REAL_DATA_DIR) + "/vox/" + file;
    const auto read = VoxReader::ReadFile(path);
    if (!read.ok() || read.value().Models.empty()) {
        std::fprintf(stderr, "skipping %s: %s\n", file,
                     read.ok() ? "no model" : read.error().c_str());
        return;
    }
    auto grid = VoxelData::FromVoxModel(read.value().Models[0]);
    if (!grid.ok()) return;
    Grids().push_back({file, std::make_shared<VoxelData>(std::move(grid).value())});
}

std::size_t Cells(const VoxelData& grid) {
    return grid.voxels.Length();
}

void SetCounters(benchmark::State& state, const VoxelData& grid) {
    state.counters["cells/s"] = benchmark::Counter(static_cast<double>(Cells(grid)),
                                                   benchmark::Counter::kIsIterationInvariantRate);
}

void LiteralSweep(benchmark::State& state, const VoxelData* grid) {
    for (auto _ : state) {
        engine::MeshData mesh = Reference::ReferenceMesh(*grid, 1.0f);
        benchmark::DoNotOptimize(mesh.positions.data());
    }
    SetCounters(state, *grid);
}

void Production(benchmark::State& state, const VoxelData* grid, MeshCalculationType type) {
    // Simple runs its jobs on the calling thread; Parallel3 needs its three workers.
    engine::JobSystem jobs(
        type == MeshCalculationType::Simple ? engine::JobMode::Inline : engine::JobMode::Workers,
        3);
    auto mesher = Meshing::MakeMesher(type, jobs, 1.0f, *grid);
    engine::MeshData mesh;
    const auto rebuild = [&] {
        mesher->Prepare(*grid);
        mesher->StartBuildMesh();
        mesher->CompleteMeshBuilding(mesh);
    };
    // A mesher lives across many rebuilds: its buffers (circulating between the lists, its mesh
    // block and the mesh) have all grown after three, and from then on nothing is allocated.
    for (int i = 0; i < 3; ++i)
        rebuild();
    for (auto _ : state) {
        rebuild();
        benchmark::DoNotOptimize(mesh.positions.data());
    }
    SetCounters(state, *grid);
}

// The yardstick: packed quads only, on grids of at most 64 a side.
void BitColumn(benchmark::State& state, const VoxelData* grid) {
    BenchSupport::BitColumnMesher mesher(static_cast<int>(grid->palette.Length()));
    for (int i = 0; i < 3; ++i)
        mesher.Mesh(*grid);
    for (auto _ : state) {
        mesher.Mesh(*grid);
        benchmark::DoNotOptimize(mesher.Quads(0).data());
    }
    state.counters["quads"] = static_cast<double>(mesher.QuadCount());
    SetCounters(state, *grid);
}

void PlainCopy(benchmark::State& state, const VoxelData* grid) {
    engine::NativeArray<Voxel> copy(Cells(*grid));
    for (auto _ : state) {
        std::copy(grid->voxels.begin(), grid->voxels.end(), copy.begin());
        benchmark::DoNotOptimize(copy.Data());
        benchmark::ClobberMemory();
    }
    SetCounters(state, *grid);
}

}  // namespace

int main(int argc, char** argv) {
    Grids().push_back({"solid64", std::make_shared<VoxelData>(SolidGrid(64))});
    Grids().push_back({"terrain64", std::make_shared<VoxelData>(TerrainGrid(64))});
    Grids().push_back({"random64c1", std::make_shared<VoxelData>(
                                         MesherTesting::RandomGrid(64, {64, 64, 64}, 1, 0.5))});
    Grids().push_back({"random64c8", std::make_shared<VoxelData>(
                                         MesherTesting::RandomGrid(64, {64, 64, 64}, 8, 0.5))});
    AddFileGrid("monu1.vox");
    AddFileGrid("menger.vox");

    for (const NamedGrid& g : Grids()) {
        const VoxelData* grid = g.grid.get();
        benchmark::RegisterBenchmark(("Reference/" + g.name).c_str(), LiteralSweep, grid)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
        benchmark::RegisterBenchmark(("Simple/" + g.name).c_str(), Production, grid,
                                     MeshCalculationType::Simple)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
        benchmark::RegisterBenchmark(("Parallel3/" + g.name).c_str(), Production, grid,
                                     MeshCalculationType::Parallel3)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
        if (grid->length.x <= 64 && grid->length.y <= 64 && grid->length.z <= 64) {
            benchmark::RegisterBenchmark(("BitColumn/" + g.name).c_str(), BitColumn, grid)
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime();
        }
        benchmark::RegisterBenchmark(("Copy/" + g.name).c_str(), PlainCopy, grid)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    }

    // Five repetitions unless asked otherwise; the table uses the fastest of them. The
    // repetitions of all benchmarks run interleaved in random order unless asked otherwise, so
    // a burst of load on a shared machine falls on all of them alike rather than on the one
    // running then, and the ratios stay comparable.
    std::vector<char*> args(argv, argv + argc);
    std::string repetitions = "--benchmark_repetitions=5";
    std::string interleaving = "--benchmark_enable_random_interleaving=true";
    bool haveRepetitions = false;
    bool haveInterleaving = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg(argv[i]);
        haveRepetitions |= arg.rfind("--benchmark_repetitions", 0) == 0;
        haveInterleaving |= arg.rfind("--benchmark_enable_random_interleaving", 0) == 0;
    }
    if (!haveRepetitions) args.push_back(repetitions.data());
    if (!haveInterleaving) args.push_back(interleaving.data());
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    brickfall_bench::BestTimesReporter reporter(brickfall_bench::BestTimesReporter::Key::Function);
    benchmark::RunSpecifiedBenchmarks(&reporter);

    std::printf("\nfastest repetition of each; rates in million cells per second\n");
    std::printf("%-11s %11s %10s %10s %10s %10s %10s %10s %10s %12s\n", "grid", "cells",
                "reference", "Simple", "Parallel3", "bitcolumn", "copy", "ref/Simple", "Simple/P3",
                "Simple/bitcol");
    std::printf("%-11s %11s %10s %10s %10s %10s %10s %10s %10s %12s\n", "", "", "Mcells/s",
                "Mcells/s", "Mcells/s", "Mcells/s", "Mcells/s", "", "", "(target <=1)");
    for (const NamedGrid& g : Grids()) {
        const auto at = [&](const char* kind) {
            return reporter.Seconds(std::string(kind) + "/" + g.name);
        };
        const double cells = static_cast<double>(Cells(*g.grid));
        const auto rate = [cells](double s) { return s > 0 ? cells / s / 1e6 : 0.0; };
        const double ref = at("Reference"), simple = at("Simple"), p3 = at("Parallel3"),
                     bits = at("BitColumn"), copy = at("Copy");
        std::printf("%-11s %11.0f %10.1f %10.1f %10.1f %10.1f %10.1f %9.1fx %9.2fx", g.name.c_str(),
                    cells, rate(ref), rate(simple), rate(p3), rate(bits), rate(copy),
                    simple > 0 ? ref / simple : 0.0, p3 > 0 ? simple / p3 : 0.0);
        if (bits > 0) {
            std::printf(" %11.2fx\n", simple / bits);
        } else {
            std::printf(" %12s\n", "-");
        }
    }
    benchmark::Shutdown();
    return 0;
}

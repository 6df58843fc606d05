// The cost of one small cut (a radius-4 ball taken out of the top face) in a solid n³ grid, for
// n = 64, 128 and 256, stage by stage as a dynamic voxel object runs it: the shape job listing
// the cells, the isolation (cell copy and labelling, then the override of what was cut off),
// and the remesh. The table after the runs gives each stage's time and how it grew from 64³:
// a stage that grows 8× per row of the table (as the cells do) pays for the grid, one that
// stays flat pays for the cut.
//   build/release/bench/voxel/cutcost/voxel_cutcost_bench

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/support/BestTimes.h"
#include "engine/jobs/JobSystem.h"
#include "voxel/VoxelData.h"
#include "voxel/jobs/CCL_Isolator.h"
#include "voxel/jobs/DestructionData.h"
#include "voxel/jobs/MesherBase.h"
#include "voxel/jobs/VoxelDestructor.h"
#include "voxel/jobs/VoxelOverride.h"

namespace {

using namespace Frangor;

const engine::Color kPalette[1] = {engine::Color{0.5f, 0.5f, 0.5f, 1.0f}};

struct Scene {
    explicit Scene(int n)
        : jobs(engine::JobMode::Inline),
          grid(std::vector<Voxel>(static_cast<std::size_t>(n) * n * n, Voxel(0, true)), kPalette,
               {n, n, n}),
          destructor(jobs, grid.length),
          isolator(jobs, Isolation::IsolationOrigin::ZNeg, grid),
          mesher(Meshing::MakeMesher(MeshCalculationType::Simple, jobs, 1.0f, grid)),
          cut(Destruction::DestructionType::Sphere,
              {static_cast<float>(n) * 0.5f + 0.3f, static_cast<float>(n) * 0.5f - 0.2f,
               static_cast<float>(n) - 1.0f},
              {}, 4.0f) {
        // Warm every buffer once.
        Cut();
        Isolate();
        Remesh();
        Restore();
    }

    void Cut() {
        destructor.Prepare(cut);
        removed.assign(destructor.GetData().begin(), destructor.GetData().end());
        for (int i : removed)
            grid.voxels[static_cast<std::size_t>(i)] = emptyVoxel;
    }
    void Isolate() {
        isolator.Begin(grid);
        const Destruction::VoxelOverride override{grid.voxels.AsSpan(),
                                                  isolator.GetResults().AsSpan()};
        benchmark::DoNotOptimize(override.Run());
    }
    void Remesh() {
        mesher->Prepare(grid);
        mesher->StartBuildMesh();
        mesher->CompleteMeshBuilding(mesh);
        benchmark::DoNotOptimize(mesh.positions.data());
    }
    void Restore() {
        for (int i : removed)
            grid.voxels[static_cast<std::size_t>(i)] = Voxel(0, true);
    }

    engine::JobSystem jobs;
    VoxelData grid;
    Destruction::VoxelDestructor destructor;
    Isolation::CCL_Isolator isolator;
    std::unique_ptr<Meshing::MesherBase> mesher;
    Destruction::DestructionData cut;
    std::vector<int> removed;
    engine::MeshData mesh;
};

Scene& SceneOf(int n) {
    static std::map<int, std::unique_ptr<Scene>> scenes;
    auto& scene = scenes[n];
    if (!scene) scene = std::make_unique<Scene>(n);
    return *scene;
}

// Each stage is timed on the grid as that stage finds it; the restore that readies the next
// iteration runs outside the timing.
void Stage(benchmark::State& state, int stage) {
    Scene& s = SceneOf(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        if (stage == 0 || stage == 3) s.Cut();
        if (stage == 1 || stage == 3) {
            if (stage == 1) {
                state.PauseTiming();
                s.Cut();
                state.ResumeTiming();
            }
            s.Isolate();
        }
        if (stage == 2 || stage == 3) {
            if (stage == 2) {
                state.PauseTiming();
                s.Cut();
                state.ResumeTiming();
            }
            s.Remesh();
        }
        state.PauseTiming();
        s.Restore();
        state.ResumeTiming();
    }
    state.counters["removed"] = static_cast<double>(s.removed.size());
}

const char* const kStages[4] = {"cut", "isolation", "remesh", "total"};

}  // namespace

int main(int argc, char** argv) {
    for (int stage = 0; stage < 4; ++stage) {
        benchmark::RegisterBenchmark(kStages[stage], Stage, stage)
            ->Arg(64)
            ->Arg(128)
            ->Arg(256)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    }
    benchmark::Initialize(&argc, argv);
    brickfall_bench::BestTimesReporter reporter(
        brickfall_bench::BestTimesReporter::Key::FunctionAndArgs);
    benchmark::RunSpecifiedBenchmarks(&reporter);

    std::printf(
        "\nfastest repetition; ms, and in brackets the ratio to 64³ (cells grow 8x per row)\n");
    std::printf("%-6s", "grid");
    for (const char* stage : kStages)
        std::printf(" %20s", stage);
    std::printf("\n");
    for (int n : {64, 128, 256}) {
        std::printf("%-6d", n);
        for (const char* stage : kStages) {
            const auto at = [&](int size) {
                return reporter.Seconds(std::string(stage) + "/" + std::to_string(size));
            };
            const double t = at(n);
            const double base = at(64);
            std::printf(" %11.3f (%5.1fx)", t * 1e3, base > 0 ? t / base : 0.0);
        }
        std::printf("\n");
    }
    benchmark::Shutdown();
    return 0;
}

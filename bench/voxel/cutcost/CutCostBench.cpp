// The cost of one small cut (a radius-4 ball taken out of the top face) in a solid n³ grid, for
// n = 64, 128 and 256, stage by stage as a dynamic voxel object runs it: the shape job listing
// the cells, the isolation (cell copy and labelling, then the override of what was cut off),
// and the remesh. The isolation runs twice: the whole-grid pass, and the local one that labels
// around the cut only (the grid hung whole on its face before the cut, as after an earlier
// isolation); the remesh runs twice too: the whole-grid sweep, and the chunked mesher (32³
// chunks) remeshing only the chunks the cut touched. The `_local` total is cut, local
// isolation and chunked remesh. The table after the runs gives each stage's time and how it grew
// from 64³ (a stage that grows 8× per row, as the cells do, pays for the grid; one that stays flat
// pays for the cut), then the local isolation and its total as ratios to the full ones of the same
// size.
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
#include "voxel/jobs/ChunkedMesher.h"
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
          localIsolator(jobs, Isolation::IsolationOrigin::ZNeg, grid),
          mesher(Meshing::MakeMesher(MeshCalculationType::Simple, jobs, 1.0f, grid)),
          chunks(jobs, 1.0f, grid, 32),
          cut(Destruction::DestructionType::Sphere,
              {static_cast<float>(n) * 0.5f + 0.3f, static_cast<float>(n) * 0.5f - 0.2f,
               static_cast<float>(n) - 1.0f},
              {}, 4.0f) {
        // Warm every buffer once.
        Cut();
        Isolate();
        Remesh();
        Restore();
        Sync();
        Cut();
        IsolateLocal();
        Restore();
        chunks.Rebuild(grid);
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
    // The local isolator starts each cut from the uncut grid, labelled whole.
    void Sync() {
        localIsolator.Begin(grid);
        benchmark::DoNotOptimize(localIsolator.EmptyCutOff(grid));
    }
    void IsolateLocal() {
        localIsolator.Begin(grid, removed);
        benchmark::DoNotOptimize(localIsolator.EmptyCutOff(grid));
        local = localIsolator.LastRunLocal();
    }
    void Remesh() {
        mesher->Prepare(grid);
        mesher->StartBuildMesh();
        mesher->CompleteMeshBuilding(mesh);
        benchmark::DoNotOptimize(mesh.positions.data());
    }
    void RemeshChunks() {
        chunks.MarkCells(removed);
        benchmark::DoNotOptimize(chunks.Rebuild(grid));
    }
    void Restore() {
        for (int i : removed)
            grid.voxels[static_cast<std::size_t>(i)] = Voxel(0, true);
        if (chunksCut) {
            RemeshChunks();
            chunksCut = false;
        }
    }

    engine::JobSystem jobs;
    VoxelData grid;
    Destruction::VoxelDestructor destructor;
    Isolation::CCL_Isolator isolator;
    Isolation::CCL_Isolator localIsolator;
    bool local = false;
    std::unique_ptr<Meshing::MesherBase> mesher;
    Meshing::ChunkedMesher chunks;
    bool chunksCut = false;  ///< the chunks hold the cut grid's mesh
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

enum StageId {
    kCut,
    kIsolation,
    kLocalIsolation,
    kRemesh,
    kChunkedRemesh,
    kTotal,
    kLocalTotal,
    kStages
};
const char* const kStageNames[kStages] = {
    "cut", "isolation", "isolation_local", "remesh", "remesh_chunked", "total", "total_local"};

// Each stage is timed on the grid as that stage finds it; the restore that readies the next
// iteration (and, for the local isolation, the whole-grid run it starts from) runs outside the
// timing.
void Stage(benchmark::State& state, int stage) {
    Scene& s = SceneOf(static_cast<int>(state.range(0)));
    const bool local = stage == kLocalIsolation || stage == kLocalTotal;
    const bool chunked = stage == kChunkedRemesh || stage == kLocalTotal;
    const bool total = stage == kTotal || stage == kLocalTotal;
    for (auto _ : state) {
        if (local || stage != kCut) {
            state.PauseTiming();
            if (local) s.Sync();
            if (!total) s.Cut();
            state.ResumeTiming();
        }
        if (total || stage == kCut) s.Cut();
        if (stage == kIsolation || stage == kTotal) s.Isolate();
        if (local) s.IsolateLocal();
        if (stage == kRemesh || stage == kTotal) s.Remesh();
        if (chunked) {
            s.RemeshChunks();
            s.chunksCut = true;
        }
        state.PauseTiming();
        s.Restore();
        state.ResumeTiming();
    }
    state.counters["removed"] = static_cast<double>(s.removed.size());
    if (local) state.counters["local"] = s.local ? 1.0 : 0.0;
}


}  // namespace

int main(int argc, char** argv) {
    for (int stage = 0; stage < kStages; ++stage) {
        benchmark::RegisterBenchmark(kStageNames[stage], Stage, stage)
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

    const auto at = [&](int stage, int size) {
        return reporter.Seconds(std::string(kStageNames[stage]) + "/" + std::to_string(size));
    };
    std::printf(
        "\nfastest repetition; ms, and in brackets the ratio to 64³ (cells grow 8x per size)\n");
    std::printf("%-16s", "stage");
    for (int n : {64, 128, 256})
        std::printf(" %18d", n);
    std::printf("\n");
    for (int stage = 0; stage < kStages; ++stage) {
        std::printf("%-16s", kStageNames[stage]);
        for (int n : {64, 128, 256}) {
            const double t = at(stage, n);
            const double base = at(stage, 64);
            std::printf(" %9.3f (%5.1fx)", t * 1e3, base > 0 ? t / base : 0.0);
        }
        std::printf("\n");
    }
    std::printf("\nlocal / whole-grid, same size\n%-16s", "stage");
    for (int n : {64, 128, 256})
        std::printf(" %18d", n);
    std::printf("\n");
    const int pairs[3][2] = {
        {kLocalIsolation, kIsolation}, {kChunkedRemesh, kRemesh}, {kLocalTotal, kTotal}};
    for (const auto& pair : pairs) {
        std::printf("%-16s", kStageNames[pair[0]]);
        for (int n : {64, 128, 256}) {
            const double full = at(pair[1], n);
            std::printf(" %17.4fx", full > 0 ? at(pair[0], n) / full : 0.0);
        }
        std::printf("\n");
    }
    benchmark::Shutdown();
    return 0;
}

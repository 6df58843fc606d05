// Costs of the physics layer: debris settling on a city block and re-baking a large voxel
// object's mesh collider, with the main-thread share of a collider swap side by side.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>

#include "engine/physics/MeshShapeBake.h"
#include "engine/physics/PhysicsWorld.h"
#include "tests/engine/physics/TestMeshes.h"

namespace engine {
namespace {

constexpr float kDt = 0.02f;

/// A 200 × 200 ground with a grid of buildings, and `count` tumbling debris boxes of three sizes
/// in a cloud above the middle street, as after a building came down.
std::vector<BodyId> CityWithDebris(PhysicsWorld& world, int count) {
    ColliderDesc ground;
    ground.size = {200.0f, 2.0f, 200.0f};
    ground.position = {0.0f, -1.0f, 0.0f};
    world.CreateCollider(ground);
    for (int i = 0; i < 25; ++i) {
        ColliderDesc building;
        const float h = 10.0f + float((i * 7) % 5) * 6.0f;
        building.size = {16.0f, h, 16.0f};
        building.position = {float(i % 5 - 2) * 36.0f + 18.0f, h * 0.5f,
                             float(i / 5 - 2) * 36.0f + 18.0f};
        world.CreateCollider(building);
    }
    std::vector<BodyId> debris;
    for (int i = 0; i < count; ++i) {
        BodyDesc bd;
        // 10 × 10 columns of 5, 2 m apart: nothing overlaps at the start.
        bd.position = {float(i % 10) * 2.0f - 9.0f, 1.0f + float(i / 100) * 2.0f,
                       float((i / 10) % 10) * 2.0f - 9.0f};
        bd.rotation = glm::angleAxis(float(i) * 0.7f, glm::normalize(glm::vec3(1.0f, 1.0f, 0.3f)));
        bd.mass = 2.0f;
        const BodyId body = world.CreateBody(bd);
        ColliderDesc cd;
        cd.body = body;
        cd.size = glm::vec3(0.5f + float(i % 3) * 0.2f);
        world.CreateCollider(cd);
        debris.push_back(body);
    }
    return debris;
}

// One iteration: 500 boxes fall, pile up and settle over 600 fixed steps (12 s of game time).
void BM_DebrisSettling500(benchmark::State& state) {
    double worst = 0.0;
    std::int64_t asleep = 0;
    for (auto _ : state) {
        state.PauseTiming();
        PhysicsWorld world;
        const std::vector<BodyId> debris = CityWithDebris(world, 500);
        state.ResumeTiming();
        for (int i = 0; i < 600; ++i) {
            const auto t0 = std::chrono::steady_clock::now();
            world.Step(kDt);
            const auto t1 = std::chrono::steady_clock::now();
            worst = std::max(worst, std::chrono::duration<double, std::milli>(t1 - t0).count());
        }
        state.PauseTiming();
        asleep = std::count_if(debris.begin(), debris.end(),
                               [&](BodyId b) { return world.IsSleeping(b); });
        state.ResumeTiming();
    }
    state.counters["step"] = benchmark::Counter(
        600.0, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["worst_step_ms"] = worst;
    state.counters["asleep_at_end"] = double(asleep);
}
BENCHMARK(BM_DebrisSettling500)->Unit(benchmark::kMillisecond)->Iterations(3);

// One step of the same 500 boxes while all are still falling and colliding (the busiest part).
void BM_DebrisStepWhileFalling500(benchmark::State& state) {
    auto fresh = [] {
        auto world = std::make_unique<PhysicsWorld>();
        CityWithDebris(*world, 500);
        for (int i = 0; i < 60; ++i)
            world->Step(kDt);  // into the pile-up
        return world;
    };
    std::unique_ptr<PhysicsWorld> world = fresh();
    int steps = 0;
    for (auto _ : state) {
        world->Step(kDt);
        if (++steps == 120) {  // past the busiest part: start over
            state.PauseTiming();
            world = fresh();
            steps = 0;
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_DebrisStepWhileFalling500)->Unit(benchmark::kMicrosecond);

/// The greedy-style mesh of a 126 × 118 × 126 building: one box per 2 × 2 column of cells.
const MeshData& BuildingMesh() {
    static const MeshData mesh = testing::BuildingMesh(126, 118, 126, 2, 4242);
    return mesh;
}

// The worker's part of a re-bake: the triangle-mesh shape with its bounding-volume tree.
void BM_BakeBuildingMeshOnWorker(benchmark::State& state) {
    const MeshData& mesh = BuildingMesh();
    MeshShapeBakeJob job;
    for (auto _ : state) {
        state.PauseTiming();
        job.Prepare(mesh, false);
        state.ResumeTiming();
        job.Execute();
        benchmark::DoNotOptimize(job.TakeResult());
    }
    state.counters["triangles"] = double(mesh.IndexCount() / 3);
}
BENCHMARK(BM_BakeBuildingMeshOnWorker)->Unit(benchmark::kMillisecond);

void BM_BakeBuildingConvexHullOnWorker(benchmark::State& state) {
    const MeshData& mesh = BuildingMesh();
    MeshShapeBakeJob job;
    for (auto _ : state) {
        state.PauseTiming();
        job.Prepare(mesh, true);
        state.ResumeTiming();
        job.Execute();
        benchmark::DoNotOptimize(job.TakeResult());
    }
}
BENCHMARK(BM_BakeBuildingConvexHullOnWorker)->Unit(benchmark::kMillisecond);

// Main-thread cost of a collider swap, side by side: the copy a bake needs before it is
// scheduled plus taking the finished shape, against building the shape inline in SetMesh.
void BM_MainThreadSwap(benchmark::State& state) {
    const bool baked = state.range(0) != 0;
    MeshData mesh = BuildingMesh();
    PhysicsWorld world;
    ColliderDesc d;
    d.shape = ColliderShape::Mesh;
    const ColliderId collider = world.CreateCollider(d);
    MeshShapeBakeJob job;
    std::uint64_t id = 1;
    for (auto _ : state) {
        mesh.id = ++id;  // a new mesh every time, as after each cut
        if (baked) {
            job.Prepare(mesh, false);
            state.PauseTiming();
            job.Execute();  // on a worker in the game
            state.ResumeTiming();
            world.AdoptBakedShape(job.TakeResult());
        }
        world.SetMesh(collider, &mesh);
    }
    state.SetLabel(baked ? "copy + hand-over (bake on a worker)" : "inline build in SetMesh");
}
BENCHMARK(BM_MainThreadSwap)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace engine

BENCHMARK_MAIN();

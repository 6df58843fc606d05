// Spawning through the component layer: `count` crates (a rigid body and a box collider each)
// made in one frame by a scene builder, timed from the load to the end of their created hooks.
// BM_SpawnRatio times 100 and 1,000 side by side and reports the ratio: about 10 when spawning is
// linear in the number of bodies, about 100 when each new body walks every collider.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "engine/core/FrameStepper.h"
#include "engine/physics/Colliders.h"
#include "engine/physics/PhysicsService.h"
#include "engine/physics/RigidBody.h"

namespace engine {
namespace {

double SpawnMilliseconds(int count) {
    TestEngine t;
    PhysicsService::Of(t.engine);
    t.engine.Scenes().Register("Crates", [count](Engine& e) {
        for (int i = 0; i < count; ++i) {
            GameObject* crate = e.CreateObject("Crate");
            crate->SetPosition({static_cast<float>(i % 32) * 2.0f,
                                1.0f + static_cast<float>(i / 1024),
                                static_cast<float>((i / 32) % 32) * 2.0f});
            crate->Add<RigidBody>();
            crate->Add<BoxCollider>();
        }
    });
    const auto start = std::chrono::steady_clock::now();
    t.engine.Scenes().LoadNow("Crates");
    const auto end = std::chrono::steady_clock::now();
    return std::chrono::duration<double, std::milli>(end - start).count();
}

void BM_SpawnInOneFrame(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    double total = 0.0;
    for (auto _ : state) {
        const double ms = SpawnMilliseconds(count);
        total += ms;
        state.SetIterationTime(ms / 1000.0);
    }
    state.counters["ms"] = total / static_cast<double>(state.iterations());
}
BENCHMARK(BM_SpawnInOneFrame)->Arg(100)->Arg(1000)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_SpawnRatio(benchmark::State& state) {
    double small = 0.0, large = 0.0;
    for (auto _ : state) {
        small += SpawnMilliseconds(100);
        large += SpawnMilliseconds(1000);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["ms_100"] = small / n;
    state.counters["ms_1000"] = large / n;
    state.counters["ratio_1000_to_100"] = large / small;
}
BENCHMARK(BM_SpawnRatio)->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace engine

BENCHMARK_MAIN();

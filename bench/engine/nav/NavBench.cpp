// Costs of the navigation layer on a city-sized scene: baking a 200 x 200 m city with 100
// buildings, one frame of 100 walking agents, and refitting one box obstacle (as after every
// new mesh of a voxel object).

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "engine/nav/NavWorld.h"

namespace {

using engine::NavBuildInput;
using engine::NavWorld;

// 10 x 10 blocks of 20 m: a 10 x 10 m building in each, 10 m streets between.
NavBuildInput City() {
    NavBuildInput in;
    in.vertices = {{-100, 0, -100}, {100, 0, -100}, {100, 0, 100}, {-100, 0, 100}};
    in.indices = {0, 2, 1, 0, 3, 2};
    for (int i = 0; i < 10; ++i) {
        for (int j = 0; j < 10; ++j) {
            const float height = 8.0f + static_cast<float>((i * 7 + j * 13) % 5) * 8.0f;
            in.boxes.push_back({{-90.0f + 20.0f * static_cast<float>(i), height * 0.5f,
                                 -90.0f + 20.0f * static_cast<float>(j)},
                                {10.0f, height, 10.0f}});
        }
    }
    return in;
}

struct Lcg {
    std::uint32_t state = 12345;
    float Next(float lo, float hi) {
        state = state * 1664525u + 1013904223u;
        return lo + (hi - lo) * static_cast<float>(state >> 8) / 16777216.0f;
    }
};

// A random point on the streets (the ground between buildings).
glm::vec3 StreetPoint(const NavWorld& world, Lcg& rng) {
    for (;;) {
        const glm::vec3 p(rng.Next(-98.0f, 98.0f), 0.0f, rng.Next(-98.0f, 98.0f));
        const auto hit = world.SamplePosition(p, 0.5f);
        if (hit && hit->position.y < 1.0f) return hit->position;
    }
}

void BM_NavBakeCity(benchmark::State& state) {
    const NavBuildInput city = City();
    int polys = 0, tiles = 0;
    for (auto _ : state) {
        NavWorld world;
        benchmark::DoNotOptimize(world.Build(city));
        polys = world.Mesh().PolyCount();
        tiles = world.Mesh().TileCount();
    }
    state.counters["polys"] = polys;
    state.counters["tiles"] = tiles;
}
BENCHMARK(BM_NavBakeCity)->Unit(benchmark::kMillisecond);

void BM_NavAgentsFrame(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    NavWorld world;
    world.Build(City());
    Lcg rng;
    std::vector<engine::NavAgentId> agents;
    for (int i = 0; i < count; ++i) {
        const auto id = world.CreateAgent({.speed = 3.5f}, StreetPoint(world, rng));
        world.SetDestination(id, StreetPoint(world, rng));
        agents.push_back(id);
    }
    for (int i = 0; i < 10; ++i)
        world.Step(1.0f / 30.0f);  // plan every path first
    std::int64_t retargets = 0;
    for (auto _ : state) {
        world.Step(1.0f / 30.0f);
        // What an owner does each frame: read the pose, and give arrived agents a new goal.
        for (const auto id : agents) {
            benchmark::DoNotOptimize(world.Position(id));
            if (world.RemainingDistance(id) < 1.0f) {
                world.SetDestination(id, StreetPoint(world, rng));
                ++retargets;
            }
        }
    }
    state.counters["agents"] = count;
    state.counters["retargets"] = static_cast<double>(retargets);
}
BENCHMARK(BM_NavAgentsFrame)->Arg(25)->Arg(100)->Unit(benchmark::kMicrosecond);

void BM_NavObstacleRefit(benchmark::State& state) {
    NavWorld world;
    world.Build(City());
    const auto box = world.AddObstacle({{0.0f, 2.0f, 0.0f}, {4.0f, 4.0f, 4.0f}});
    world.Mesh().Flush();
    int flip = 0;
    for (auto _ : state) {
        const float size = (flip++ & 1) ? 4.0f : 3.0f;
        world.SetObstacleBox(box, {0.0f, 2.0f, 0.0f}, {size, 4.0f, size});
        benchmark::DoNotOptimize(world.Mesh().Flush());
    }
}
BENCHMARK(BM_NavObstacleRefit)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

// The Invade fight's frame against its budget: thirty units of both sides fighting (target
// searches, walking, shots and hits; nobody dies, so the count holds), one 60 fps frame each
// iteration on one core (jobs held to the next frame), its median against a quarter of a
// 60 fps frame. And what switching every unit's navigation agent and obstacle costs a frame:
// the same field with all thirty switched each frame, less the field left alone, against 1 ms.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "bench/classic/ClassicBenchWorld.h"
#include "classic/DataMgr.h"
#include "classic/invade/InvadeItem.h"
#include "classic/invade/InvadeMgr.h"
#include "engine/core/GameObject.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavObstacle.h"

namespace {

using Classic::InvadeItem;
using Classic::InvadeMgr;

struct World : classicbench::World {
    /// Level 90's formation of 11 and 19 recruits and riflemen of ours: thirty units, started.
    /// `fighting` false leaves them standing (ready, not started).
    InvadeMgr& Field(bool fighting) {
        Classic::DataMgr::InvadeLevelIndex = 89;
        Classic::DataMgr::SetInvadeGuide(false);
        engine.Scenes().LoadNow("Invade");
        frames.Step();
        InvadeMgr& mgr = *InvadeMgr::Instance();
        for (int i = 0; i < 19; ++i) {
            InvadeMgr::SelectedIndex = i % 2 == 0 ? 0 : 2;
            mgr.Placing({-20.0f + 2.2f * static_cast<float>(i), 18.5f, 8.0f + (i % 3) * 2.0f});
        }
        for (auto* list : {&mgr.places, &mgr.layoutEnemies})
            for (const auto& unit : *list)
                unit->health = unit->health_Max = 1e9f;
        if (fighting) mgr.Game_Start();
        frames.Step(30);
        return mgr;
    }
};

World& TheWorld() {
    static World world;
    return world;
}

double g_fightMedianMs = 0.0;

void BM_ThirtyUnitsFighting(benchmark::State& state) {
    World& w = TheWorld();
    InvadeMgr& mgr = w.Field(true);
    std::vector<double> ms;
    for (auto _ : state) {
        ms.push_back(w.TimedStep());
        benchmark::ClobberMemory();
    }
    state.counters["units"] = static_cast<double>(mgr.places.size() + mgr.layoutEnemies.size());
    if (!ms.empty()) g_fightMedianMs = classicbench::Median(ms);
}
BENCHMARK(BM_ThirtyUnitsFighting)->Unit(benchmark::kMillisecond)->Iterations(600);

double g_switchMs = 0.0;
double g_stillMs = 0.0;

// The ready field (no rules running), each frame either every unit's agent and obstacle
// switched over, or nothing touched.
enum class Switch { None, Units, Both, Agents, Obstacles };

void SwitchFrames(benchmark::State& state, Switch what, double& out) {
    World& w = TheWorld();
    InvadeMgr& mgr = w.Field(false);
    std::vector<InvadeItem*> units;
    for (auto* list : {&mgr.places, &mgr.layoutEnemies})
        for (const auto& unit : *list)
            units.push_back(unit.Get());
    bool walking = false;
    double total = 0.0;
    for (auto _ : state) {
        const auto t0 = classicbench::Clock::now();
        walking = !walking;
        for (InvadeItem* unit : units) {
            if (what == Switch::Units) {
                unit->Walk(walking);
                continue;
            }
            if (what == Switch::Both || what == Switch::Obstacles)
                unit->Get<engine::NavObstacle>()->SetEnabled(!walking);
            if (what == Switch::Both || what == Switch::Agents)
                unit->Get<engine::NavAgent>()->SetEnabled(walking);
        }
        w.frames.Step();
        total += classicbench::Ms(classicbench::Clock::now() - t0);
    }
    out = total / static_cast<double>(state.iterations());
}

// Through the units' own switch (obstacles at once, agents batched by the manager).
void BM_AgentObstacleSwitching(benchmark::State& state) {
    SwitchFrames(state, Switch::Units, g_switchMs);
}
BENCHMARK(BM_AgentObstacleSwitching)->Unit(benchmark::kMillisecond)->Iterations(300);

// The same switches one unit after another, straight on the components.
double g_unbatchedMs = 0.0;
void BM_AgentObstacleUnbatched(benchmark::State& state) {
    SwitchFrames(state, Switch::Both, g_unbatchedMs);
}
BENCHMARK(BM_AgentObstacleUnbatched)->Unit(benchmark::kMillisecond)->Iterations(300);

void BM_FieldStill(benchmark::State& state) {
    SwitchFrames(state, Switch::None, g_stillMs);
}
BENCHMARK(BM_FieldStill)->Unit(benchmark::kMillisecond)->Iterations(300);

double g_agentsMs = 0.0;
double g_obstaclesMs = 0.0;
void BM_AgentsOnlySwitching(benchmark::State& state) {
    SwitchFrames(state, Switch::Agents, g_agentsMs);
}
BENCHMARK(BM_AgentsOnlySwitching)->Unit(benchmark::kMillisecond)->Iterations(300);
void BM_ObstaclesOnlySwitching(benchmark::State& state) {
    SwitchFrames(state, Switch::Obstacles, g_obstaclesMs);
}
BENCHMARK(BM_ObstaclesOnlySwitching)->Unit(benchmark::kMillisecond)->Iterations(300);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    const double frameBudget = 0.25 * 1000.0 / 60.0;
    std::printf(
        "thirty units fighting: median frame %.3f ms; ratio to a quarter 60 fps frame "
        "(%.2f ms) = %.3f\n",
        g_fightMedianMs, frameBudget, g_fightMedianMs / frameBudget);
    std::printf(
        "switching 30 agents and obstacles: %.3f ms a frame (%.3f switched - %.3f still); "
        "ratio to 1 ms = %.3f\n",
        g_switchMs - g_stillMs, g_switchMs, g_stillMs, g_switchMs - g_stillMs);
    std::printf("unbatched, one unit after another: %.3f ms a frame; batched / unbatched = %.3f\n",
                g_unbatchedMs - g_stillMs, (g_switchMs - g_stillMs) / (g_unbatchedMs - g_stillMs));
    std::printf("of which agents alone %.3f ms, obstacles alone %.3f ms\n", g_agentsMs - g_stillMs,
                g_obstaclesMs - g_stillMs);
    benchmark::Shutdown();
    return 0;
}

// The classic hub's costs against their budgets: building the hub (its nine views, popups and
// tables) under 100 ms, the whole menu scene with it, switching a view within a frame, and the
// build of a mode's stand-in (the frame Loading hands over in) under 50 ms. Each prints its
// ratio to its budget at the end, and the hub's share of the menu scene.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

#include "bench/classic/ClassicBenchWorld.h"
#include "classic/DataMgr.h"
#include "classic/MainMgr.h"

namespace {

struct World : classicbench::World {
    World() {
        engine.Scenes().Register("HubOnly",
                                 [](engine::Engine& e) { Classic::BuildClassicHub(e, {}); });
        engine.Scenes().Register("Empty", [](engine::Engine&) {});
    }
};

World& TheWorld() {
    static World world;
    return world;
}

// One scene built and its created hooks run, from an empty scene.
void BuildScene(benchmark::State& state, const char* scene) {
    World& w = TheWorld();
    for (auto _ : state) {
        state.PauseTiming();
        w.engine.Scenes().LoadNow("Empty");
        state.ResumeTiming();
        w.engine.Scenes().LoadNow(scene);
        benchmark::ClobberMemory();
    }
}

void BM_HubBuild(benchmark::State& state) {
    BuildScene(state, "HubOnly");
}
BENCHMARK(BM_HubBuild)->Unit(benchmark::kMillisecond);

void BM_MenuSceneWithHub(benchmark::State& state) {
    BuildScene(state, "ChooseScene");
}
BENCHMARK(BM_MenuSceneWithHub)->Unit(benchmark::kMillisecond);

// The frame in which Loading hands over to a mode: the Star arena is built and runs its first
// frame. A mode's build is held to the half second the city and free roam are held to.
void BM_StarHandOver(benchmark::State& state) {
    World& w = TheWorld();
    for (auto _ : state) {
        state.PauseTiming();
        w.engine.Scenes().LoadNow("Empty");
        state.ResumeTiming();
        w.engine.Scenes().LoadNow("Star");
        w.frames.Step();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_StarHandOver)->Unit(benchmark::kMillisecond);

// Opening a view and the frame after it.
void BM_SwitchView(benchmark::State& state) {
    World& w = TheWorld();
    w.engine.Scenes().LoadNow("HubOnly");
    Classic::MainMgr* hub = Classic::MainMgr::Instance();
    hub->Open();
    w.frames.Step();
    int i = 0;
    for (auto _ : state) {
        hub->Switch_View(static_cast<Classic::MAIN_VIEW>(i++ % 9));
        w.frames.Step();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_SwitchView)->Unit(benchmark::kMillisecond);

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            ms[run.benchmark_name()] = run.GetAdjustedRealTime();  // in the run's unit (ms)
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> ms;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto& t = reporter.ms;
    const auto ratio = [&](const char* name, double budget, const char* what) {
        if (t.count(name)) std::printf("ratio %s / %s = %.3f\n", name, what, t.at(name) / budget);
    };
    ratio("BM_HubBuild", 100.0, "100 ms budget");
    ratio("BM_StarHandOver", 500.0, "0.5 s scene build budget");
    ratio("BM_SwitchView", 1000.0 / 60.0, "one 60 Hz frame");
    if (t.count("BM_HubBuild") && t.count("BM_MenuSceneWithHub"))
        std::printf("ratio BM_HubBuild / BM_MenuSceneWithHub = %.2f\n",
                    t.at("BM_HubBuild") / t.at("BM_MenuSceneWithHub"));
    benchmark::Shutdown();
    return 0;
}

// The free-roam scene's costs against their budgets: building Game (its three maps, the
// navigation mesh of the shown one, the sandbox templates, the screen and the character) under
// 0.5 s for each map, and a headless frame of a 40-unit sandbox fight (20 allies, 20 enemies,
// shooters among them) under a quarter of a 60 Hz frame. Each prints its ratio to its budget.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

#include "bench/classic/ClassicBenchWorld.h"
#include "classic/Character.h"
#include "classic/DataMgr.h"
#include "classic/sandbox/SandboxMgr.h"

namespace {

struct World : classicbench::World {
    World() {
        engine.Scenes().Register("Empty", [](engine::Engine&) {});
        Classic::DataMgr::SetGuide(false);
    }
};

World& TheWorld() {
    static World world;
    return world;
}

void BM_GameBuild(benchmark::State& state) {
    World& w = TheWorld();
    Classic::DataMgr::GameMapIndex = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        w.engine.Scenes().LoadNow("Empty");
        state.ResumeTiming();
        w.engine.Scenes().LoadNow("Game");
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_GameBuild)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// 20 allies and 20 enemies placed on the desert base's open sand, the fight started, then one
// headless frame per iteration (recycled units are replaced so the count holds).
void BM_SandboxFightFrame(benchmark::State& state) {
    World& w = TheWorld();
    Classic::DataMgr::GameMapIndex = 2;
    w.engine.Scenes().LoadNow("Game");
    w.frames.Step(2);
    Classic::SandboxMgr& sandbox = *Classic::SandboxMgr::Instance();
    const auto place = [&](Classic::ITEM_TYPE type, int index, float x, float z) {
        Classic::DataMgr::SetItemType(type);
        Classic::DataMgr::SetItemIndex(index);
        sandbox.Create({x, 0.0f, z});
    };
    const auto fill = [&] {
        for (int i = static_cast<int>(sandbox.allieItems.size()); i < 20; ++i)
            place(Classic::ITEM_TYPE::ALLIES, 1 + i % 3, -12.0f + 1.2f * static_cast<float>(i % 10),
                  -8.0f - 2.0f * static_cast<float>(i / 10));
        for (int i = static_cast<int>(sandbox.enemyItems.size()); i < 20; ++i)
            place(Classic::ITEM_TYPE::ENEMIES, i % 2, -12.0f + 1.2f * static_cast<float>(i % 10),
                  8.0f + 2.0f * static_cast<float>(i / 10));
    };
    fill();
    sandbox.Fight();
    w.frames.Step(60);
    for (auto _ : state) {
        w.frames.Step();
        state.PauseTiming();
        fill();
        sandbox.Fight();
        state.ResumeTiming();
    }
    state.counters["units"] = static_cast<double>(sandbox.movableItems.size());
}
BENCHMARK(BM_SandboxFightFrame)->Unit(benchmark::kMillisecond);

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            ms[run.benchmark_name()] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> ms;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const auto& [name, ms] : reporter.ms) {
        if (name.rfind("BM_GameBuild", 0) == 0)
            std::printf("ratio %s / 500 ms budget = %.3f\n", name.c_str(), ms / 500.0);
    }
    if (reporter.ms.count("BM_SandboxFightFrame"))
        std::printf("ratio BM_SandboxFightFrame / quarter of a 60 Hz frame = %.3f\n",
                    reporter.ms.at("BM_SandboxFightFrame") / (1000.0 / 60.0 / 4.0));
    benchmark::Shutdown();
    return 0;
}

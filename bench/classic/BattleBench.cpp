// The Battle match against its budgets, on the real scene (physics, navigation, the character,
// 29 fighters with their bullets): the headless frame of the fight must stay within 25 % of a
// 60 Hz frame on one core, median; a kill's ranking refresh (the credit, the sorted live rows
// with their colour draws, the team totals) must stay under 0.1 ms. It prints the median frame
// over the frame budget, the bullets in flight, and the refresh over its budget.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <vector>

#include "bench/support/BestTimes.h"
#include "classic/Bullet.h"
#include "classic/DataMgr.h"
#include "classic/battle/BattleItem.h"
#include "classic/battle/BattleMgr.h"
#include "classic/battle/BattleRankItem.h"
#include "classic/scenes/ClassicScenes.h"
#include "engine/audio/EngineAudio.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/core/Engine.h"
#include "engine/core/FrameStepper.h"
#include "engine/core/GameObject.h"
#include "engine/resources/PackagedFiles.h"
#include "engine/resources/Resources.h"
#include "engine/storage/MemorySettings.h"
#include "shell/scenes/ShellScenes.h"

namespace {

struct Match {
    engine::LogCapture quiet;
    engine::Engine engine{{.jobMode = engine::JobMode::Inline}};
    engine::FrameStepper frames{engine};
    Match() {
        const auto& files = engine.SetService(std::make_unique<engine::PackagedFiles>(
            std::filesystem::path(BRICKFALL_SOURCE_DIR) / "content"));
        engine.SetService(std::make_unique<engine::Resources>(files));
        engine.SetService<engine::Settings>(std::make_unique<engine::MemorySettings>());
        engine.SetService(std::make_unique<engine::Random>(11));
        engine::InstallAudio(engine, std::make_unique<engine::NullAudioBackend>());
        Tarnok::RegisterShellScenes(engine);
        Classic::RegisterClassicScenes(engine);
        Classic::DataMgr::BattleMapIndex = 0;
        Classic::DataMgr::BattleTeamIndex = 0;
        engine.Scenes().LoadNow("Battle");
        frames.Step();
    }
    int BulletsInFlight() const {
        int count = 0;
        for (const engine::GameObject* object : engine.Objects()) {
            const Classic::Bullet* round = object->Get<Classic::Bullet>();
            if (round != nullptr && round->inited) ++count;
        }
        return count;
    }
};

Match& TheMatch() {
    static Match match;
    return match;
}

void BM_BattleFightFrame(benchmark::State& state) {
    Match& m = TheMatch();
    for (auto _ : state) {
        m.frames.Step();
        benchmark::ClobberMemory();
    }
    state.counters["bullets"] = m.BulletsInFlight();
}
BENCHMARK(BM_BattleFightFrame)->Unit(benchmark::kMillisecond)->Iterations(600);

// One kill's refresh: the credit through BattleMgr, the sorted live rows, the totals.
void BM_RankRefreshPerKill(benchmark::State& state) {
    Match& m = TheMatch();
    Classic::BattleMgr* mgr = Classic::BattleMgr::Instance();
    std::vector<engine::ObjectRef> killers;
    for (const auto* list : {&mgr->human_Items, &mgr->paper_Items}) {
        for (const auto& item : *list)
            killers.emplace_back(&item->Object());
    }
    // The rows of a running match, but no end: the clock does not move here.
    const bool over = mgr->over;
    mgr->over = false;
    std::size_t next = 0;
    for (auto _ : state) {
        mgr->Add_Score(killers[next++ % killers.size()]);
        benchmark::ClobberMemory();
    }
    mgr->over = over;
    (void)m;
}
BENCHMARK(BM_RankRefreshPerKill)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    Match& m = TheMatch();
    // The countdown, then 10 s of the fight: every fighter has met the other side.
    m.frames.Step(static_cast<int>((Classic::BattleMgr::kCountdown + 10.0) * 60.0));
    brickfall_bench::BestTimesReporter reporter(brickfall_bench::BestTimesReporter::Key::Function);
    benchmark::RunSpecifiedBenchmarks(&reporter);

    std::vector<double> ms;
    int bullets = 0;
    for (int i = 0; i < 600; ++i) {
        const auto start = std::chrono::steady_clock::now();
        m.frames.Step();
        const auto end = std::chrono::steady_clock::now();
        ms.push_back(std::chrono::duration<double, std::milli>(end - start).count());
        bullets = std::max(bullets, m.BulletsInFlight());
    }
    std::nth_element(ms.begin(), ms.begin() + static_cast<std::ptrdiff_t>(ms.size() / 2), ms.end());
    const double median = ms[ms.size() / 2];
    std::printf("fighters %zu, bullets in flight at most %d\n",
                Classic::BattleMgr::Instance()->human_Items.size() +
                    Classic::BattleMgr::Instance()->paper_Items.size(),
                bullets);
    std::printf("ratio median fight frame / 60 Hz frame = %.3f (budget 0.25)\n",
                median / (1000.0 / 60.0));
    std::printf("ratio ranking refresh per kill / 0.1 ms = %.3f (budget 1)\n",
                reporter.Seconds("BM_RankRefreshPerKill") / 1e-4);
    benchmark::Shutdown();
    return 0;
}

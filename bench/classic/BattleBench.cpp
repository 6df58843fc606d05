// The Battle match against its budgets, on the real scene (physics, navigation, the character,
// 29 fighters with their bullets): the headless frame of the fight must stay within 25 % of a
// 60 Hz frame on one core, median; a kill's ranking refresh (the credit, the sorted live rows
// with their colour draws, the team totals) must stay under 0.1 ms. It prints the median frame
// over the frame budget, the bullets in flight, and the refresh over its budget.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

#include "bench/classic/ClassicBenchWorld.h"
#include "bench/support/BestTimes.h"
#include "classic/DataMgr.h"
#include "classic/battle/BattleItem.h"
#include "classic/battle/BattleMgr.h"
#include "classic/battle/BattleRankItem.h"
#include "engine/base/Random.h"
#include "engine/core/GameObject.h"

namespace {

struct Match : classicbench::World {
    Match() : World(engine::JobMode::Inline) {
        engine.SetService(std::make_unique<engine::Random>(11));
        Classic::DataMgr::BattleMapIndex = 0;
        Classic::DataMgr::BattleTeamIndex = 0;
        engine.Scenes().LoadNow("Battle");
        frames.Step();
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
        ms.push_back(m.TimedStep());
        bullets = std::max(bullets, m.BulletsInFlight());
    }
    const double median = classicbench::Median(ms);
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

// An endless Star match at level 20 against its frame budget, on the real Star scene (arena,
// navigation mesh, physics, screens): a wave of 15..18 enemies, the level's 3 bosses, 12
// allies and everyone's bullets. The headless frame must stay within 25 % of a 60 Hz frame on
// one core, median; a frame in which a whole wave is replaced (every enemy gone at once, the
// next wave drawn, placed and started) must stay under 33 ms. It prints both ratios, the
// counts of the fight and the bullets in flight.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

#include "bench/classic/ClassicBenchWorld.h"
#include "classic/Bullet.h"
#include "classic/Character.h"
#include "classic/DataMgr.h"
#include "classic/star/StarCanvas.h"
#include "classic/star/StarItem.h"
#include "classic/star/StarMgr.h"
#include "engine/base/Random.h"
#include "shell/FakeNativeSide.h"

namespace {

using Classic::StarItem;
using Classic::StarMgr;

struct Match : classicbench::World {
    StarMgr* mgr = nullptr;

    Match() {
        engine.SetService(std::make_unique<engine::Random>(20));
        Tarnok::NativeSide::Install(engine, std::make_unique<Tarnok::FakeNativeSide>());
        Classic::DataMgr::StarMapIndex = 1;
        Classic::DataMgr::SetVolume(0);
        engine.Scenes().LoadNow("Star");
        mgr = StarMgr::Instance();
        frames.Step();
        // The player takes no hits, so the fight goes on for the whole run.
        Classic::Character::Instance()->Armored = true;
        Classic::StarCanvas::Instance()->Button_Click("Continue");
        frames.RunFor(0.6);
        StarMgr::EnemyWave = 20;
        mgr->bossItems.clear();
        mgr->CreateBoss();
        frames.RunFor(StarItem::kIntroSeconds + 0.2);
        mgr->CreateAllies(true, 10);
        NewWave();
    }

    /// Every ordinary enemy removed at once; the last removal draws the level-20 wave. Everyone
    /// gets health enough to live through the run.
    void NewWave() {
        mgr->ClearAllEnemies();
        Sturdy();
    }
    void Sturdy() {
        for (const auto* list : {&mgr->enemyItems, &mgr->bossItems, &mgr->allieItems}) {
            for (const auto& r : *list) {
                if (StarItem* item = r.Get()) item->currHealth = item->maxHealth = 1.0e7f;
            }
        }
    }
    int Count(const std::vector<engine::Ref<StarItem>>& list) const {
        return static_cast<int>(
            std::count_if(list.begin(), list.end(), [](const auto& r) { return r.Get(); }));
    }
    int BulletsInFlight() const {
        int count = 0;
        for (const engine::GameObject* object : engine.Objects()) {
            const Classic::Bullet* round = object->Get<Classic::Bullet>();
            if (round != nullptr && round->inited && object->ActiveInHierarchy()) ++count;
        }
        return count;
    }
};

Match& TheMatch() {
    static Match match;
    return match;
}

void BM_StarWave20Frame(benchmark::State& state) {
    Match& m = TheMatch();
    for (auto _ : state) {
        m.frames.Step();
        benchmark::ClobberMemory();
    }
    state.counters["enemies"] = m.Count(m.mgr->enemyItems);
    state.counters["bosses"] = m.Count(m.mgr->bossItems);
    state.counters["allies"] = m.Count(m.mgr->allieItems);
    state.counters["bullets"] = m.BulletsInFlight();
}
BENCHMARK(BM_StarWave20Frame)->Unit(benchmark::kMillisecond)->Iterations(600);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    Match& m = TheMatch();
    m.frames.Step(240);  // warm-up: the sides have met and shot
    benchmark::RunSpecifiedBenchmarks();

    std::vector<double> ms;
    int bullets = 0;
    for (int i = 0; i < 600; ++i) {
        ms.push_back(m.TimedStep());
        bullets = std::max(bullets, m.BulletsInFlight());
    }
    const double median = classicbench::Median(ms);

    // Ten wave changes: the frame that replaces the wave, and the one after it (the new
    // agents' first paths), each timed alone.
    double worstSpawn = 0.0;
    for (int i = 0; i < 10; ++i) {
        m.frames.Step(30);
        const auto start = classicbench::Clock::now();
        m.NewWave();
        m.frames.Step();
        worstSpawn = std::max(worstSpawn, classicbench::Ms(classicbench::Clock::now() - start));
        worstSpawn = std::max(worstSpawn, m.TimedStep());
    }
    std::printf("paused %d; enemies %d, bosses %d, allies %d, bullets in flight at most %d\n",
                Classic::DataMgr::paused ? 1 : 0, m.Count(m.mgr->enemyItems),
                m.Count(m.mgr->bossItems), m.Count(m.mgr->allieItems), bullets);
    std::printf("ratio median wave-20 frame / 60 Hz frame = %.3f (budget 0.25)\n",
                median / (1000.0 / 60.0));
    std::printf("ratio worst wave-spawn frame / 33 ms = %.3f (budget 1)\n", worstSpawn / 33.0);
    benchmark::Shutdown();
    return 0;
}

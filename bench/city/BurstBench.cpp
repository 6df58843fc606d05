// The Burst frame, headless on one core (jobs inline), on the committed tables and models: the
// city with the boss attacking (both laser eyes shown and firing at the player in its zone) and
// 20 fighting units (10 allies against 10 enemies round the boss's crossing), against the same
// budget as the City frame: 25 % of a 60 fps frame (4.17 ms). The plain City frame (no boss, no
// units) is measured in the same run, side by side, for the boss's and the units' share.
//
//   build/release/bench/city/burst_bench
//
// Counters ending in "Ratio" are measured / budget: below 1 is within the budget.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "CityBenchWorld.h"
#include "city/BurstBoss.h"
#include "city/BurstBossMgr.h"
#include "city/GameHolder.h"
#include "city/NewSandboxItem.h"
#include "city/NewSandboxMgr.h"
#include "city/NewWeapon.h"
#include "city/Player.h"
#include "engine/anim/ClipPlayerComponent.h"
#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "shell/PoolMgr.h"

namespace {

using citybench::World;
constexpr double kBudgetMs = 0.25 * 1000.0 / 60.0;

void Load(World& w, const char* scene) {
    w.engine.Scenes().LoadNow(scene);
    for (int f = 0; f < 3000 && !w.Loaded(); ++f)
        w.frames.Step();
    w.frames.Step(120);  // the last meshes and collider bakes land
}

double MedianFrame(World& w, int count) {
    w.engine.Jobs().SetMode(engine::JobMode::Inline);
    std::vector<double> ms;
    for (int i = 0; i < count; ++i)
        ms.push_back(w.TimedStep());
    std::nth_element(ms.begin(), ms.begin() + static_cast<std::ptrdiff_t>(ms.size() / 2), ms.end());
    return ms[ms.size() / 2];
}

// Ten units from `stand`'s template in a ring round `centre`, placed and fighting.
int PlaceUnits(World& w, const char* stand, glm::vec3 centre, float side) {
    engine::GameObject* object = w.engine.FindObject(stand);
    const Tarnok::GameHolder* holder = object ? object->Get<Tarnok::GameHolder>() : nullptr;
    const engine::GameObject* prefab = holder ? holder->prefab.Get() : nullptr;
    Tarnok::NewSandboxMgr* sandbox = Tarnok::NewSandboxMgr::Instance();
    if (prefab == nullptr || sandbox == nullptr) return 0;
    int placed = 0;
    for (int i = 0; i < 10; ++i) {
        const glm::vec3 at = centre + glm::vec3(side * (8.0f + 1.5f * static_cast<float>(i % 5)),
                                                0.0f, -4.0f + 2.0f * static_cast<float>(i / 5));
        engine::GameObject* unit = Tarnok::PoolMgr::Instance().Get(*prefab, at);
        if (auto* item = unit ? unit->Get<Tarnok::NewSandboxItem>() : nullptr) {
            sandbox->AddItem(*item);
            item->Init(true);
            ++placed;
        }
    }
    return placed;
}

void BM_BurstFrame(benchmark::State& state) {
    engine::LogCapture quiet;  // the scenes' info lines stay out of the table
    double city = 0.0, burst = 0.0;
    int units = 0, eyes = 0;
    for (auto _ : state) {
        {
            World w;
            Load(w, "City");
            city = MedianFrame(w, 600);
        }
        World w;
        Load(w, "Burst");
        const engine::GameObject* spawner = w.engine.FindObject("BurstBossMgr");
        Tarnok::BurstBossMgr* mgr = spawner ? spawner->Get<Tarnok::BurstBossMgr>() : nullptr;
        Tarnok::BurstBoss* boss = mgr ? mgr->Alive() : nullptr;
        Tarnok::Player* player = Tarnok::Player::Instance();
        if (boss == nullptr || player == nullptr) {
            state.SkipWithError("no boss or no player");
            return;
        }
        // The player in the zone, in front of the boss; the attack held on.
        const glm::vec3 centre = boss->Object().Position();
        player->Object().SetPosition(centre + glm::vec3(0.0f, 1.0f, -20.0f));
        if (auto* clip = boss->attackClip.Get()) clip->Stop();
        boss->attackState = true;
        units = PlaceUnits(w, "Stand_AllyStand", centre, 1.0f) +
                PlaceUnits(w, "Stand_EnemyStand", centre, -1.0f);
        w.frames.Step(30);
        eyes = 0;
        for (const auto& ref : boss->weapons)
            if (const Tarnok::NewWeapon* eye = ref.Get(); eye && eye->Object().ActiveSelf()) ++eyes;
        burst = MedianFrame(w, 600);
    }
    state.counters["cityFrameMs"] = city;
    state.counters["burstFrameMs"] = burst;
    state.counters["burstOverCity"] = city > 0 ? burst / city : 0.0;
    state.counters["burstFrameRatio"] = burst / kBudgetMs;
    state.counters["units"] = units;
    state.counters["eyesShown"] = eyes;
}
BENCHMARK(BM_BurstFrame)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();

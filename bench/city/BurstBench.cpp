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
#include <chrono>
#include <filesystem>
#include <memory>
#include <vector>

#include "city/BurstBoss.h"
#include "city/BurstBossMgr.h"
#include "city/GameHolder.h"
#include "city/NewSandboxItem.h"
#include "city/NewSandboxMgr.h"
#include "city/NewWeapon.h"
#include "city/Player.h"
#include "city/scenes/CityScene.h"
#include "engine/anim/ClipPlayerComponent.h"
#include "engine/audio/EngineAudio.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/FrameStepper.h"
#include "engine/core/GameObject.h"
#include "engine/core/ScenarioState.h"
#include "engine/core/TemplateRegistry.h"
#include "engine/resources/PackagedFiles.h"
#include "engine/resources/Resources.h"
#include "engine/storage/MemorySettings.h"
#include "engine/ui/UiSystem.h"
#include "shell/GameMsg.h"
#include "shell/PoolMgr.h"
#include "shell/RewardNode.h"
#include "shell/scenes/ShellScenes.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr double kBudgetMs = 0.25 * 1000.0 / 60.0;

double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

struct World {
    engine::Engine engine;
    engine::FrameStepper frames{engine};
    World() {
        const auto& files = engine.SetService(std::make_unique<engine::PackagedFiles>(
            std::filesystem::path(BRICKFALL_SOURCE_DIR) / "content"));
        engine.SetService(std::make_unique<engine::Resources>(files));
        engine.SetService<engine::Settings>(std::make_unique<engine::MemorySettings>());
        engine::InstallAudio(engine, std::make_unique<engine::NullAudioBackend>());
        engine::UiSystem::Of(engine).GetInput().SetScreenSize({1920.0f, 1080.0f});
        Tarnok::RewardNode::RegisterTemplate(engine::TemplateRegistry::Of(engine));
        Tarnok::RegisterShellScenes(engine);
        Tarnok::RegisterCityScenes(engine);
        engine.Jobs().SetMode(engine::JobMode::Workers);
    }
    ~World() { Tarnok::GameMsg::Clear(); }
    std::string Key(const std::string& key) {
        const auto keys = engine::ScenarioState::Of(engine).Collect();
        const auto it = keys.find(key);
        return it != keys.end() ? engine::ScenarioState::ToText(it->second) : std::string();
    }
    void Load(const char* scene) {
        engine.Scenes().LoadNow(scene);
        for (int f = 0; f < 3000 && Key("city.loaded") != "true"; ++f)
            frames.Step();
        frames.Step(120);  // the last meshes and collider bakes land
    }
    double MedianFrame(int count) {
        engine.Jobs().SetMode(engine::JobMode::Inline);
        std::vector<double> ms;
        for (int i = 0; i < count; ++i) {
            const auto t0 = Clock::now();
            frames.Step();
            ms.push_back(Ms(Clock::now() - t0));
        }
        std::nth_element(ms.begin(), ms.begin() + static_cast<std::ptrdiff_t>(ms.size() / 2),
                         ms.end());
        return ms[ms.size() / 2];
    }
};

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
            w.Load("City");
            city = w.MedianFrame(600);
        }
        World w;
        w.Load("Burst");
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
        burst = w.MedianFrame(600);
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

// The City frame with a street battle, headless (no renderer), on the committed tables, models
// and units: 25 allies against 25 enemies placed through the sandbox manager among the city's
// buildings, the battle started, jobs inline (one core). Reported against a 60 fps frame:
//
//   frameMedianMs  the median main-thread time of a frame while the battle runs
//   frameRatio     frameMedianMs / (0.25 x 16.7 ms): below 1 is within a quarter of the frame
//   physicsShare   the physics step and its contacts, timed inside the frame
//   navShare       a navigation step on the same world (crowd, agents), timed beside the frame
//   animationShare the units' animators posing their figures (timed beside the frame, no time
//                  passing)
//   logicShare     the rest: the units' state machines, the player, the match, the city
//   allocsPerFrame heap allocations (operator new) per battle frame, the pool warm (a first
//                  battle of the same units placed, fought and erased before)
//
//   build/release/bench/city/city_battle_bench

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <vector>

#include "CityBenchWorld.h"
#include "city/NewSandboxMgr.h"
#include "city/Player.h"
#include "city/SandboxAllies.h"
#include "city/SandboxEnemy.h"
#include "city/SandboxSelect.h"
#include "city/scenes/CityScene.h"
#include "engine/anim/AnimatorComponent.h"
#include "engine/audio/EngineAudio.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/core/Engine.h"
#include "engine/core/FrameStepper.h"
#include "engine/core/ScenarioState.h"
#include "engine/core/TemplateRegistry.h"
#include "engine/nav/NavService.h"
#include "engine/resources/PackagedFiles.h"
#include "engine/resources/Resources.h"
#include "engine/storage/MemorySettings.h"
#include "engine/ui/UiSystem.h"
#include "shell/GameMsg.h"
#include "shell/Msg.h"
#include "shell/NewDataMgr.h"
#include "shell/RewardNode.h"
#include "shell/scenes/ShellScenes.h"
#include "tests/support/AllocationCount.h"

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

double Median(std::vector<double> v) {
    if (v.empty()) return 0.0;
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
    return v[v.size() / 2];
}

void BM_CityBattleFrame(benchmark::State& state) {
    engine::LogCapture quiet;  // the scene's info lines stay out of the table
    engine::Engine e;
    engine::FrameStepper frames{e};
    const auto& files = e.SetService(std::make_unique<engine::PackagedFiles>(
        std::filesystem::path(BRICKFALL_SOURCE_DIR) / "content"));
    e.SetService(std::make_unique<engine::Resources>(files));
    e.SetService<engine::Settings>(std::make_unique<engine::MemorySettings>());
    e.SetService(std::make_unique<engine::Random>(11));
    engine::InstallAudio(e, std::make_unique<engine::NullAudioBackend>());
    engine::UiSystem::Of(e).GetInput().SetScreenSize({1920.0f, 1080.0f});
    Tarnok::RewardNode::RegisterTemplate(engine::TemplateRegistry::Of(e));
    Tarnok::RegisterShellScenes(e);
    Tarnok::RegisterCityScenes(e);
    Tarnok::NewDataMgr::GameModeSelected = 1;
    e.Jobs().SetMode(engine::JobMode::Workers);
    e.Scenes().LoadNow("City");
    const auto loaded = [&e] {
        const auto keys = engine::ScenarioState::Of(e).Collect();
        const auto it = keys.find("city.loaded");
        return it != keys.end() && engine::ScenarioState::ToText(it->second) == "true";
    };
    for (int f = 0; f < 3000 && !loaded(); ++f)
        frames.Step();
    frames.Step(120);
    e.Jobs().SetMode(engine::JobMode::Inline);

    // Two squads of 25 facing each other across the street ahead of the player.
    Tarnok::NewSandboxMgr* mgr = Tarnok::NewSandboxMgr::Instance();
    engine::Random& random = *e.Service<engine::Random>();
    const glm::vec3 at = Tarnok::Player::Position();
    const glm::vec3 ahead = Tarnok::Player::Forward();
    const glm::vec3 side = glm::normalize(glm::cross(ahead, glm::vec3(0, 1, 0)));
    const auto squad = [&](const char* entry, float distance) {
        for (auto& ref : mgr->selectItems)
            if (ref->name == entry) mgr->selectedItem = ref;
        for (int i = 0; i < 25; ++i)
            mgr->PlaceItem(at + ahead * (distance + random.Range(-3.0f, 3.0f)) +
                           side * random.Range(-12.0f, 12.0f));
    };
    // A first battle warms the pool, the lists and the path buffers; it is erased after 15 s.
    squad("Ally_Soldier", 14.0f);
    squad("Enemy_Thug", 34.0f);
    mgr->FightState();
    frames.Step(900);
    Tarnok::GameMsg::Send(Tarnok::Msg::SANDBOX_CLEARITEM);
    frames.RunRealFor(4.5);
    squad("Ally_Soldier", 14.0f);
    squad("Enemy_Thug", 34.0f);
    mgr->FightState();
    frames.Step(30);  // the units find their targets and start walking

    std::vector<engine::AnimatorComponent*> animators;
    for (const auto* list : {&mgr->AllieItems, &mgr->EnemyItems})
        for (const auto& ref : *list)
            if (const Tarnok::NewSandboxItem* unit = ref.Get())
                if (auto* a = unit->Object().GetInChildren<engine::AnimatorComponent>())
                    animators.push_back(a);

    double physics = 0.0;
    citybench::TimePhysicsInto(e.Slots(), physics);
    engine::NavService& nav = engine::NavService::Of(e);
    std::vector<double> totals, physicsMs, navMs, animMs;
    std::size_t allocations = 0;
    for (auto _ : state) {
        const std::size_t allocBefore = brickfall_test_support::AllocationCount();
        physics = 0.0;
        const auto t0 = Clock::now();
        frames.Step();
        totals.push_back(Ms(Clock::now() - t0));
        allocations += brickfall_test_support::AllocationCount() - allocBefore;
        physicsMs.push_back(physics);
        const auto t1 = Clock::now();
        nav.Step(0.0f);
        navMs.push_back(Ms(Clock::now() - t1));
        const auto t2 = Clock::now();
        for (engine::AnimatorComponent* a : animators)
            if (a->IsActiveAndEnabled()) a->Live().Update(0.0f, a->Nodes());
        animMs.push_back(Ms(Clock::now() - t2));
    }
    const double total = Median(totals);
    const double phys = Median(physicsMs);
    const double navigation = Median(navMs);
    const double animation = Median(animMs);
    const double budget = 0.25 * 1000.0 / 60.0;
    state.counters["frameMedianMs"] = total;
    state.counters["frameRatio"] = total / budget;
    state.counters["physicsShare"] = total > 0 ? phys / total : 0.0;
    state.counters["navShare"] = total > 0 ? navigation / total : 0.0;
    state.counters["animationShare"] = total > 0 ? animation / total : 0.0;
    state.counters["logicShare"] =
        total > 0 ? std::max(0.0, total - phys - navigation - animation) / total : 0.0;
    state.counters["allocsPerFrame"] =
        totals.empty() ? 0.0
                       : static_cast<double>(allocations) / static_cast<double>(totals.size());
    state.counters["unitsAtStart"] = static_cast<double>(animators.size());
    state.counters["unitsLeft"] =
        mgr->Count(Tarnok::SandboxType::Allies) + mgr->Count(Tarnok::SandboxType::Enemy);
    const auto keys = engine::ScenarioState::Of(e).Collect();
    if (auto it = keys.find("buildings.total"); it != keys.end())
        state.counters["buildings"] = static_cast<double>(std::get<std::int64_t>(it->second));
    Tarnok::GameMsg::Clear();
}
// 10 s of battle at 60 fps.
BENCHMARK(BM_CityBattleFrame)->Iterations(600)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();

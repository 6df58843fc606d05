// The City scene's costs, headless (no renderer), on the committed tables and models:
//
//   BM_CityFromMenu  the menu starts City through the loading screen, jobs on the workers: the
//                    main-thread time of the frame that activates the scene (its build) against
//                    its 0.5 s budget, and the longest frame once the loading screen has hidden
//                    (3 s of frames) against 50 ms.
//   BM_CityFrame     the City frame once everything is loaded, jobs inline (one core): the
//                    median main-thread time of a frame against the 2 ms budget, with the share
//                    of the physics step (the world step and its contacts), of the navigation
//                    step (timed side by side on the same world) and of the rest, the game logic.
//
//   build/release/bench/city/city_bench
//
// Counters ending in "Ratio" are measured / budget: below 1 is within the budget.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "CityBenchWorld.h"
#include "city/GameModeMgr.h"
#include "city/scenes/CityScene.h"
#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/FrameStepper.h"
#include "engine/core/GameObject.h"
#include "engine/core/ScenarioState.h"
#include "engine/nav/NavService.h"
#include "engine/ui/UiTestDriver.h"
#include "shell/ModeView.h"
#include "shell/NewDataMgr.h"

namespace {

using citybench::Clock;
using citybench::Ms;
using citybench::World;

void BM_CityFromMenu(benchmark::State& state) {
    engine::LogCapture quiet;  // the scene's info lines stay out of the table
    double build = 0.0, worstAfter = 0.0, loadedAt = 0.0;
    for (auto _ : state) {
        World w;
        Tarnok::NewDataMgr::GameModeSelected = 1;
        w.engine.Scenes().LoadNow("ChooseScene");
        w.frames.Step();
        engine::UiTestDriver ui(w.engine);
        ui.Click("MainStartBtn");
        ui.Click("ModeStartBtn");
        // Up to the frame in which City is built and activated.
        for (int f = 0; f < 2000 && w.engine.Scenes().ActiveName() != "City"; ++f)
            build = w.TimedStep();
        // Under the mask until GAME_LOADED.
        const Tarnok::GameModeMgr* match = nullptr;
        for (int f = 0; f < 60 * 12; ++f) {
            w.TimedStep();
            if (match == nullptr)
                if (engine::GameObject* o = w.engine.FindObject("GameModeMgr"))
                    match = o->Get<Tarnok::GameModeMgr>();
            if (match != nullptr && match->Loaded()) break;
        }
        loadedAt = w.engine.Time().GameTime();
        worstAfter = 0.0;
        for (int f = 0; f < 180; ++f)
            worstAfter = std::max(worstAfter, w.TimedStep());
        state.counters["cityLoadedBeforeHide"] = w.Loaded() ? 1 : 0;
    }
    state.counters["buildMs"] = build;
    state.counters["buildRatio"] = build / 500.0;
    state.counters["worstFrameAfterHideMs"] = worstAfter;
    state.counters["worstFrameRatio"] = worstAfter / 50.0;
    state.counters["loadedAtGameS"] = loadedAt;
}
BENCHMARK(BM_CityFromMenu)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CityFrame(benchmark::State& state) {
    engine::LogCapture quiet;  // the scene's info lines stay out of the table
    World w;
    w.engine.Scenes().LoadNow("City");
    for (int f = 0; f < 3000 && !w.Loaded(); ++f)
        w.frames.Step();
    w.frames.Step(120);  // the last meshes and collider bakes land
    w.engine.Jobs().SetMode(engine::JobMode::Inline);

    // The physics step and its contacts, timed inside the frame.
    double physics = 0.0;
    citybench::TimePhysicsInto(w.engine.Slots(), physics);
    std::vector<double> totals, physicsMs, navMs;
    engine::NavService& nav = engine::NavService::Of(w.engine);
    for (auto _ : state) {
        physics = 0.0;
        totals.push_back(w.TimedStep());
        physicsMs.push_back(physics);
        // The navigation step on the same world, side by side with the frame that ran it.
        const auto t0 = Clock::now();
        nav.Step(0.0f);
        navMs.push_back(Ms(Clock::now() - t0));
    }
    const auto median = [](std::vector<double> v) {
        if (v.empty()) return 0.0;
        std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
        return v[v.size() / 2];
    };
    const double total = median(totals);
    const double phys = median(physicsMs);
    const double navigation = median(navMs);
    state.counters["frameMedianMs"] = total;
    state.counters["frameRatio"] = total / 2.0;
    state.counters["physicsShare"] = total > 0 ? phys / total : 0.0;
    state.counters["navShare"] = total > 0 ? navigation / total : 0.0;
    state.counters["logicShare"] =
        total > 0 ? std::max(0.0, total - phys - navigation) / total : 0.0;
    int buildings = 0;
    const auto keys = engine::ScenarioState::Of(w.engine).Collect();
    if (auto it = keys.find("buildings.total"); it != keys.end())
        buildings = static_cast<int>(std::get<std::int64_t>(it->second));
    state.counters["buildings"] = buildings;
    state.counters["objects"] = static_cast<double>(w.engine.ObjectCount());
}
BENCHMARK(BM_CityFrame)->Iterations(600)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();

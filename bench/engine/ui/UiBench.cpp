// Costs of the UI per frame on a menu-sized screen: a canvas with 20 panels of 15 widgets each
// (300 rectangles: images, texts, buttons). Measured: one hit test at a point over a button deep
// in the tree, one tap (down + up through hit testing and the event rules), and building the
// screen items of the whole canvas (the draw list, no renderer). The walk is the shared part, so
// the last benchmark, a bare walk, is the baseline the others are read against.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiTestDriver.h"

namespace {

struct Menu {
    Menu() {
        ui.GetInput().SetScreenSize({2400, 1080});
        engine::GameObject* root = engine.CreateObject("Canvas");
        root->Add<engine::Canvas>();
        for (int p = 0; p < 20; ++p) {
            engine::GameObject* panel = engine.CreateObject("panel" + std::to_string(p), root);
            engine::UiRect* rect = panel->Add<engine::UiRect>();
            rect->SetAnchor({0, 0});
            rect->pivot = {0, 0};
            rect->position = {120.0f * static_cast<float>(p % 10),
                              500.0f * static_cast<float>(p / 10)};
            rect->size = {110, 480};
            panel->Add<engine::Panel>();
            for (int w = 0; w < 14; ++w) {
                engine::GameObject* item = engine.CreateObject(
                    "item" + std::to_string(p) + "_" + std::to_string(w), panel);
                engine::UiRect* r = item->Add<engine::UiRect>();
                r->SetAnchor({0.5f, 1.0f});
                r->position = {0, -20.0f - 32.0f * static_cast<float>(w)};
                r->size = {100, 30};
                item->Add<engine::UiImage>();
                if (w % 2 == 0) {
                    item->Add<engine::Button>()->onClick.AddListener([this] { ++clicks; });
                } else {
                    item->Add<engine::Text>()->text = "按钮 " + std::to_string(w);
                }
            }
        }
        target = engine::UiRect::PlacementOf(*engine.FindObject("item19_12")).Screen().Centre();
    }
    engine::Engine engine{{.jobMode = engine::JobMode::Inline}};
    engine::UiSystem& ui = engine::UiSystem::Of(engine);
    glm::vec2 target{0.0f};
    int clicks = 0;
};

void HitTest(benchmark::State& state) {
    Menu menu;
    for (auto _ : state)
        benchmark::DoNotOptimize(menu.ui.HitTest(menu.target));
}
BENCHMARK(HitTest)->Unit(benchmark::kMicrosecond);

void Tap(benchmark::State& state) {
    Menu menu;
    engine::UiTestDriver driver(menu.engine);
    for (auto _ : state)
        driver.Tap(menu.target);
    if (menu.clicks == 0) state.SkipWithError("the tap missed its button");
}
BENCHMARK(Tap)->Unit(benchmark::kMicrosecond);

void DrawList(benchmark::State& state) {
    Menu menu;
    std::vector<engine::ScreenItem> items;
    for (auto _ : state) {
        items.clear();
        menu.ui.Draw(items, nullptr);
        benchmark::DoNotOptimize(items.data());
    }
    state.counters["items"] = static_cast<double>(items.size());
}
BENCHMARK(DrawList)->Unit(benchmark::kMicrosecond);

void BareWalk(benchmark::State& state) {
    Menu menu;
    int nodes = 0;
    for (auto _ : state) {
        nodes = 0;
        menu.ui.Walk([&nodes](const engine::UiNode&) { ++nodes; });
        benchmark::DoNotOptimize(nodes);
    }
    state.counters["nodes"] = nodes;
}
BENCHMARK(BareWalk)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

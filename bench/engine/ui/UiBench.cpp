// Costs of the UI per frame on a menu-sized screen: a canvas with 20 panels of 15 widgets each
// (300 rectangles: images, texts, buttons). Measured: one hit test at a point over a button deep
// in the tree, one tap (down + up through hit testing and the event rules), and building the
// screen items of the whole canvas (the draw list, no renderer). The walk is the shared part, so
// the last benchmark, a bare walk, is the baseline the others are read against.
//
// HitTest2000: a hub-sized canvas of 2,000 widgets. It times, in one run, the hit test as it is
// (the frame's hit list kept) against the way it was before (walk every canvas, compare type
// names, cast for graphics and filters, rebuild a list of every node per call; replicated below),
// and the cost of remaking the list once per frame. Counters: us_kept, us_rebuilt_each_call,
// us_list_remade, ratio (rebuilt / kept). Target: us_kept < 20.
#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Panel.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiTestDriver.h"

namespace {

// Button listeners capture this and ui is a reference into engine, so a Menu must stay where it
// was constructed. The engine is declared before ui because ui's initialiser uses it; both are
// ready when the constructor body runs.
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
            // Two rows of ten, 120 apart and 110 wide, which leaves gaps of 10: panel 13 sits at
            // (360, 500).
            rect->position = {120.0f * static_cast<float>(p % 10),
                              500.0f * static_cast<float>(p / 10)};
            rect->size = {110, 480};
            panel->Add<engine::Panel>();
            // Fourteen items plus the panel itself make the 15 rectangles per panel, 300 in total.
            for (int w = 0; w < 14; ++w) {
                engine::GameObject* item = engine.CreateObject(
                    "item" + std::to_string(p) + "_" + std::to_string(w), panel);
                engine::UiRect* r = item->Add<engine::UiRect>();
                r->SetAnchor({0.5f, 1.0f});
                // Items step down from the panel's top edge by 32 and are 30 high, so neighbours
                // do not overlap and a point selects one item at most.
                r->position = {0, -20.0f - 32.0f * static_cast<float>(w)};
                r->size = {100, 30};
                item->Add<engine::UiImage>();
                // Even items are buttons and odd ones texts, seven of each per panel, all on top
                // of an image.
                if (w % 2 == 0) {
                    item->Add<engine::Button>()->onClick.AddListener([this] { ++clicks; });
                } else {
                    item->Add<engine::Text>()->text = "按钮 " + std::to_string(w);
                }
            }
        }
        // Item 12 is even and therefore a button, and panel 19 is the last one created. The name
        // depends on the loop bounds above: the result of FindObject is dereferenced directly, so
        // the object has to exist.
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

// The click counter proves that taps reach a button's listener. If the layout moved the button
// from under the target, the benchmark would report an error instead of the time of an empty tap.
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
        // clear keeps the vector's capacity, so growth is paid in the early iterations and the
        // rest measure building the items. The count reported below is that of the last iteration,
        // not a sum.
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
        // Reset per walk, so the counter reports the nodes of one walk. Counting also gives the
        // visitor a result that DoNotOptimize can keep alive.
        nodes = 0;
        menu.ui.Walk([&nodes](const engine::UiNode&) { ++nodes; });
        benchmark::DoNotOptimize(nodes);
    }
    state.counters["nodes"] = nodes;
}
BENCHMARK(BareWalk)->Unit(benchmark::kMicrosecond);

// 40 panels of 49 widgets (image, button or text) plus their panels: 2,000 graphics.
struct Hub {
    // Same construction as Menu, with denser panels: 40 * 49 widgets + 40 panels = 2,000.
    Hub() {
        ui.GetInput().SetScreenSize({2400, 1080});
        engine::GameObject* root = engine.CreateObject("Canvas");
        root->Add<engine::Canvas>();
        for (int p = 0; p < 40; ++p) {
            engine::GameObject* panel = engine.CreateObject("panel" + std::to_string(p), root);
            engine::UiRect* rect = panel->Add<engine::UiRect>();
            rect->SetAnchor({0, 0});
            rect->pivot = {0, 0};
            // Two rows of twenty. In layout units the last column ends at x = 1710 + 85 = 1795 and
            // the second row at y = 990, which leaves the corner used for the miss point empty.
            rect->position = {90.0f * static_cast<float>(p % 20),
                              500.0f * static_cast<float>(p / 20)};
            rect->size = {85, 490};
            panel->Add<engine::Panel>();
            for (int w = 0; w < 49; ++w) {
                std::string name = "widget" + std::to_string(p);
                name.append("_").append(std::to_string(w));
                engine::GameObject* item = engine.CreateObject(name, panel);
                engine::UiRect* r = item->Add<engine::UiRect>();
                r->SetAnchor({0.5f, 1.0f});
                // Widgets are 9 high at steps of 10; the last sits at -485, still within the
                // panel's 490.
                r->position = {0, -5.0f - 10.0f * static_cast<float>(w)};
                r->size = {80, 9};
                item->Add<engine::UiImage>();
                // The remainder picks the kind: 0 adds a button, 1 a text, and 2 leaves the bare
                // image.
                if (w % 3 == 0) item->Add<engine::Button>();
                if (w % 3 == 1) item->Add<engine::Text>()->text = "文字";
            }
        }
        // Over nothing: every candidate is tested, the worst case for both ways.
        miss = {2300.0f, 1050.0f};
        // The last widget of the first panel, a button since 48 % 3 is 0. A search from the end of
        // the list passes the other 39 panels before reaching it.
        hit = engine::UiRect::PlacementOf(*engine.FindObject("widget0_48")).Screen().Centre();
    }
    engine::Engine engine{{.jobMode = engine::JobMode::Inline}};
    engine::UiSystem& ui = engine::UiSystem::Of(engine);
    glm::vec2 miss{0.0f};
    glm::vec2 hit{0.0f};
};

// The hit test before the hit list was kept: a full walk per call.
namespace before {
// Walks depth first, handing placement and clip down from parent to child. A dead or inactive
// object ends the walk for its whole subtree.
void Visit(engine::GameObject& object, const engine::Canvas& canvas,
           const engine::UiPlacement& parent, const std::optional<engine::UiBounds>& clip,
           bool isRoot, const std::function<void(const engine::UiNode&)>& visit) {
    if (!object.IsAlive() || !object.ActiveInHierarchy()) return;
    engine::UiNode node;
    node.object = &object;
    node.canvas = &canvas;
    node.clip = clip;
    const engine::UiRect* rect = nullptr;
    const engine::ScrollList* list = nullptr;
    for (std::size_t i = 0; i < object.ComponentSlots(); ++i) {
        engine::Component* component = object.ComponentAt(i);
        if (component == nullptr || !component->IsAlive()) continue;
        // typeid compares the exact type, so a class derived from UiRect or ScrollList would not
        // match these branches. The first of each kind wins, enabled or not; a disabled list is
        // filtered out later, where the clip is computed.
        const std::type_info& type = typeid(*component);
        if (type == typeid(engine::UiRect)) {
            if (rect == nullptr) rect = static_cast<const engine::UiRect*>(component);
        } else if (type == typeid(engine::ScrollList)) {
            if (list == nullptr) list = static_cast<const engine::ScrollList*>(component);
        } else if (node.graphic == nullptr && component->IsActiveAndEnabled()) {
            // Only active components are considered, in slot order. Casting stops once a graphic
            // is found, so an object contributes at most one.
            node.graphic = dynamic_cast<engine::Graphic*>(component);
        }
    }
    // The root takes the canvas placement even if it has a rectangle of its own. An object without
    // a rectangle passes its parent's placement on unchanged, so plain grouping objects do not
    // shift their children.
    if (isRoot) {
        node.placement = canvas.Placement();
    } else if (rect != nullptr) {
        const glm::vec3 scale = object.LocalScale();
        node.placement = engine::UiRect::ChildPlacement(parent, *rect, {scale.x, scale.y});
    } else {
        node.placement = parent;
    }
    // Visited before its children, so parents precede their descendants in the collected list. The
    // reverse search in HitTest relies on this order.
    visit(node);
    std::optional<engine::UiBounds> childClip = clip;
    // The list's own node keeps the outer clip; only its children are limited to the viewport.
    // Intersecting with the inherited clip means a nested list can narrow the visible area but
    // never widen it.
    if (list != nullptr && list->IsActiveAndEnabled() && list->clipsChildren) {
        const engine::UiBounds viewport = node.placement.Screen();
        childClip = clip ? clip->Intersect(viewport) : viewport;
    }
    for (std::size_t i = 0; i < object.ChildCount(); ++i)
        Visit(*object.Child(i), canvas, node.placement, childClip, false, visit);
}

// Climbs from the object to its root, both included. One active filter that refuses the point is
// enough to reject it; with no filters the point is accepted.
bool FiltersAccept(const engine::GameObject& object, glm::vec2 point) {
    for (const engine::GameObject* node = &object; node != nullptr; node = node->Parent()) {
        for (std::size_t i = 0; i < node->ComponentSlots(); ++i) {
            engine::Component* component = node->ComponentAt(i);
            if (component == nullptr || !component->IsActiveAndEnabled()) continue;
            if (const auto* filter = dynamic_cast<const engine::RayFilter*>(component)) {
                if (!filter->AcceptsRay(point)) return false;
            }
        }
    }
    return true;
}

engine::GameObject* HitTest(const engine::UiSystem& ui, glm::vec2 point) {
    std::vector<engine::UiNode> nodes;
    // Nodes are copied because Visit's node is a local variable. The object and graphic pointers
    // inside stay valid, as nothing in the tree changes during the call.
    const std::function<void(const engine::UiNode&)> collect = [&nodes](const engine::UiNode& n) {
        if (n.graphic != nullptr && n.graphic->raycastTarget) nodes.push_back(n);
    };
    for (const engine::Canvas* canvas : ui.Canvases())
        Visit(canvas->Object(), *canvas, canvas->Placement(), std::nullopt, true, collect);
    // Searched backwards, so a child is tried before its parent, a later sibling before an earlier
    // one, and a later canvas before the ones preceding it. The first node to pass wins. The
    // filter check comes last because it climbs the ancestors and scans their components.
    for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) {
        if (it->clip && !it->clip->Contains(point)) continue;
        if (!it->graphic->HitsAt(point, it->placement)) continue;
        if (!FiltersAccept(*it->object, point)) continue;
        return it->object;
    }
    return nullptr;
}
}  // namespace before

template <class F>
double MicrosPerCall(int calls, F call) {
    // Returns the mean over all calls, loop overhead included; calls must be above zero because it
    // divides the total.
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < calls; ++i)
        call();
    const std::chrono::duration<double, std::micro> spent =
        std::chrono::steady_clock::now() - start;
    return spent.count() / calls;
}

void HitTest2000(benchmark::State& state) {
    Hub hub;
    // Both ways must find the same object at the hit point, and the current one must find nothing
    // at the miss point. Otherwise the ratio would compare different work.
    if (hub.ui.HitTest(hub.hit) != before::HitTest(hub.ui, hub.hit) ||
        hub.ui.HitTest(hub.miss) != nullptr) {
        state.SkipWithError("the two hit tests disagree");
        return;
    }
    // Timed by hand outside the state loop, so these 200 calls are not part of the benchmark's own
    // time. They run again whenever the library calls this function.
    const double rebuilt =
        MicrosPerCall(200, [&] { benchmark::DoNotOptimize(before::HitTest(hub.ui, hub.miss)); });
    const double remade = MicrosPerCall(200, [&] {
        // Dropping the list before each call makes the figure cover one remake plus one test over
        // it.
        hub.ui.InvalidateHits();
        benchmark::DoNotOptimize(hub.ui.HitTest(hub.miss));
    });
    // An untimed call rebuilds the list after the last invalidation, so the loop below starts with
    // it in place and the first iteration does not pay for it.
    hub.ui.HitTest(hub.miss);
    // A clock of its own is needed because the ratio is computed here, before the library reports
    // its time.
    const auto start = std::chrono::steady_clock::now();
    std::int64_t calls = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(hub.ui.HitTest(hub.miss));
        ++calls;
    }
    const std::chrono::duration<double, std::micro> spent =
        std::chrono::steady_clock::now() - start;
    const double kept = spent.count() / static_cast<double>(calls);
    state.counters["us_kept"] = kept;
    state.counters["us_rebuilt_each_call"] = rebuilt;
    state.counters["us_list_remade"] = remade;
    state.counters["ratio"] = rebuilt / kept;
}
BENCHMARK(HitTest2000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

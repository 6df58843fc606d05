// Stand-ins for the games' scenes until they land: a lit ground, a voxel model turning slowly,
// a sign and a text saying what the scene is, and a button back to the menu.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/BoxMesh.h"
#include "engine/render/CameraView.h"
#include "engine/render/LightView.h"
#include "engine/render/MeshView.h"
#include "engine/render/OrbitCamera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuild.h"
#include "shell/GameMsg.h"
#include "shell/Msg.h"
#include "shell/scenes/ShellScenes.h"

namespace Tarnok {

namespace {

namespace ui = engine::ui;

// One row per scene: scene is the lookup key, title and what are the texts on the banner, and the
// two colours paint the model's walls and its roof.
struct Placeholder {
    const char* scene;
    const char* title;
    const char* what;
    engine::Color body;
    engine::Color accent;
};

// The first row is also the fallback for unknown names, so its place matters.
constexpr Placeholder kPlaceholders[] = {
    {"City",
     "城市模式",
     "占位场景：可破坏的城市沙盒将在这里登场",
     {0.80f, 0.74f, 0.62f, 1},
     {0.35f, 0.55f, 0.85f, 1}},
    {"Burst",
     "爆破模式",
     "占位场景：反复归来的首领将在这里登场",
     {0.78f, 0.30f, 0.25f, 1},
     {0.98f, 0.75f, 0.20f, 1}},
    {"VeskoGame",
     "怪兽实验室",
     "占位场景：融合基因、培育怪兽的实验室将在这里登场",
     {0.35f, 0.72f, 0.40f, 1},
     {0.85f, 0.40f, 0.85f, 1}},
};

// Compares by content and falls back to the first row, so it always returns a row. The table has
// static lifetime, so the reference stays valid.
const Placeholder& Find(const std::string& scene) {
    for (const Placeholder& entry : kPlaceholders) {
        if (scene == entry.scene) return entry;
    }
    return kPlaceholders[0];
}

// Turns its object about the world up axis.
class Turntable final : public engine::ComponentOf<Turntable> {
public:
    // At 20 degrees per second a full turn takes 18 seconds.
    float degreesPerSecond = 20.0f;
    void OnFrame() override {
        Object().Rotate(glm::vec3(0, 1, 0), degreesPerSecond * OwnerEngine().Time().DeltaTime(),
                        engine::Space::World);
    }
};

// Shows on the screen that the loading screen has handed the scene over (GAME_LOADED).
class LoadedNotice final : public engine::ComponentOf<LoadedNotice> {
public:
    engine::Ref<engine::Text> status;
    void OnCreated() override {
        GameMsg::Register(Msg::GAME_LOADED, this, &LoadedNotice::Loaded);
        registered_ = true;
    }
    void OnDestroyed() override {
        // The back button empties the bus before the scene goes, so registered_ can still be true
        // when the entry no longer exists; hence the second test.
        if (registered_ && GameMsg::Instance().MsgDict.contains(Msg::GAME_LOADED)) {
            GameMsg::Remove(Msg::GAME_LOADED, this, &LoadedNotice::Loaded);
        }
    }
    void Loaded() {
        if (engine::Text* text = status.Get()) text->text = "已就绪";
    }

private:
    bool registered_ = false;
};

// A voxel model of unit cells: a stepped tower with windows and a roof in the accent colour.
std::vector<engine::Box> VoxelModel(const Placeholder& p) {
    std::vector<engine::Box> cells;
    const int size = 7;
    const int height = 9;
    for (int y = 0; y < height; ++y) {
        // Layers 0 to 5 are the full 7 by 7. Above them the inset grows to 1, 2 and 3, which makes
        // layers of 5 by 5, 3 by 3 and a single cell.
        const int inset = y >= 6 ? (y - 5) : 0;
        for (int x = inset; x < size - inset; ++x) {
            for (int z = inset; z < size - inset; ++z) {
                const bool edge =
                    x == inset || z == inset || x == size - 1 - inset || z == size - 1 - inset;
                // Only the bottom layer is solid. The others keep just their rim, and each roof
                // layer covers the hole in the one below, so the hollow does not show. That leaves
                // 49 + 5 * 24 + 16 + 8 + 1 = 194 cells.
                if (!edge && y > 0 && y < height - 1) continue;  // hollow inside
                // Windows lie in layers 1, 3 and 5, in every other rim cell: the corner (0, 0) has
                // one, its neighbour (1, 0) is wall.
                const bool window = edge && y % 2 == 1 && y < 6 && (x + z) % 2 == 0;
                const bool roof = y >= 6;
                // A slight per-cell shade keeps the cells readable as voxels.
                const float shade = 0.92f + 0.08f * static_cast<float>((x * 7 + y * 3 + z * 5) % 3);
                engine::Color c = roof ? p.accent : p.body;
                // Replaces the wall colour before the shade is applied, so windows are shaded like
                // the other cells.
                if (window) c = {0.20f, 0.28f, 0.42f, 1};
                c = {c.r * shade, c.g * shade, c.b * shade, 1};
                // Shifts x and z by 3.5 so that the model is centred on its object and turns on
                // the spot; y is left alone, so it stands on its base.
                const glm::vec3 min(static_cast<float>(x) - size * 0.5f, static_cast<float>(y),
                                    static_cast<float>(z) - size * 0.5f);
                cells.push_back({min, min + glm::vec3(1.0f), c});
            }
        }
    }
    return cells;
}

}  // namespace

// sceneName must not be null, because it is converted to a std::string for the lookup. A name
// without a row gets the city's look and texts.
void BuildPlaceholderScene(engine::Engine& e, const char* sceneName) {
    const Placeholder& p = Find(sceneName);
    std::uint64_t ids = 0x5C0000;

    engine::GameObject* sun = e.CreateObject("Sun");
    sun->SetForward({-0.45f, -1.0f, 0.35f});
    sun->Add<engine::LightView>();

    engine::GameObject* ground = e.CreateObject("Ground");
    const std::vector<engine::Box> groundBoxes = {
        {{-30, -1, -30}, {30, 0, 30}, {0.38f, 0.56f, 0.32f, 1}},
        {{-6, 0, -6}, {6, 0.1f, 6}, {0.58f, 0.58f, 0.60f, 1}}};
    ground->Add<engine::MeshView>(
        std::make_shared<const engine::MeshData>(engine::MakeBoxMesh(groundBoxes, ids++)));

    engine::GameObject* model = e.CreateObject("VoxelModel");
    // Stands on the top of the inner slab, which is 0.1 high.
    model->SetPosition({0, 0.1f, 0});
    const std::vector<engine::Box> cells = VoxelModel(p);
    model->Add<engine::MeshView>(
        std::make_shared<const engine::MeshData>(engine::MakeBoxMesh(cells, ids++)));
    model->Add<Turntable>();

    engine::GameObject* rig = e.CreateObject("Main Camera");
    rig->SetTag(engine::CameraView::kMainTag);
    rig->Add<engine::CameraView>()->fieldOfView = 50.0f;
    engine::OrbitCamera* orbit = rig->Add<engine::OrbitCamera>();
    orbit->target = model;
    orbit->distance = 26.0f;
    orbit->pivotOffset = {0, 7.0f, 0};
    orbit->heading = 35.0f;
    orbit->pitch = 25.0f;

    engine::GameObject* canvas = ui::MakeCanvas(e, "PlaceholderCanvas");
    engine::GameObject* top =
        ui::MakeRect(e, "Banner", canvas, {0.5f, 1.0f}, {0, -90}, {1500, 160});
    ui::MakeLabel(e, "SceneTitle", top, {0, 30}, {1400, 90}, p.title, 72, {1, 0.9f, 0.4f, 1});
    ui::MakeLabel(e, "SceneText", top, {0, -45}, {1400, 60}, p.what, 40);
    engine::GameObject* corner =
        ui::MakeRect(e, "Corner", canvas, {1.0f, 0.0f}, {-220, 90}, {360, 120});
    ui::MakeButton(e, "BackBtn", corner, {0, 0}, {360, 110}, "返回菜单", {0.2f, 0.55f, 0.95f, 1})
        ->onClick.AddListener([&e] {
            // The way a match leaves for the menu: every listener cleans up, the bus is emptied,
            // the menu loads directly.
            GameMsg::Send(Msg::GAME_RESET);
            // Must follow the send: once the bus is empty, GAME_RESET would reach no listener.
            GameMsg::Clear();
            e.Scenes().Load("ChooseScene");
        });
    engine::Text* status =
        ui::MakeLabel(e, "SceneStatus", corner, {0, 110}, {360, 60}, "", 40, {0.6f, 1, 0.6f, 1});
    // Loaded reads the reference only when the message arrives, so setting it after Add is early
    // enough. Until then the status text is empty.
    canvas->Add<LoadedNotice>()->status = status;
}

}  // namespace Tarnok

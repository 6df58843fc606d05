// The Loading scene, the stand-ins of the classic modes and their registration.
#include "classic/scenes/ClassicScenes.h"

#include <memory>
#include <vector>

#include "classic/DataMgr.h"
#include "classic/LoadScene.h"
#include "classic/LocalizationManager.h"
#include "classic/battle/BattleBuild.h"
#include "classic/game/CheatTool.h"
#include "classic/game/GameScene.h"
#include "classic/invade/InvadeBuild.h"
#include "classic/run/RunBuild.h"
#include "classic/scenes/HubWidgets.h"
#include "classic/star/scene/StarScene.h"
#include "engine/core/Engine.h"
#include "engine/core/ScenarioState.h"
#include "engine/render/BoxMesh.h"
#include "engine/render/CameraView.h"
#include "engine/render/LightView.h"
#include "engine/render/MeshView.h"
#include "engine/render/OrbitCamera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuild.h"
#include "engine/ui/UiImage.h"

namespace Classic {

namespace {

namespace ui = engine::ui;
namespace w = widgets;

struct Stand {
    const char* scene;
    const char* titleKey;
    MAIN_VIEW back;
    engine::Color floor;
    engine::Color accent;
};

constexpr Stand kStands[] = {
    {"Star", "mode_star", MAIN_VIEW::STAR, {0.30f, 0.28f, 0.45f, 1}, {0.65f, 0.45f, 0.95f, 1}},
    {"Invade",
     "mode_invade",
     MAIN_VIEW::INVADE,
     {0.45f, 0.55f, 0.30f, 1},
     {0.90f, 0.35f, 0.30f, 1}},
    {"Battle",
     "mode_battle",
     MAIN_VIEW::BATTLE,
     {0.62f, 0.58f, 0.50f, 1},
     {0.25f, 0.55f, 0.90f, 1}},
    {"Run", "mode_run", MAIN_VIEW::RUN, {0.25f, 0.35f, 0.55f, 1}, {0.35f, 0.80f, 0.45f, 1}},
};

// What a stand-in scene says about itself to scripted sessions.
class StandState final : public engine::ComponentOf<StandState> {
public:
    std::string mode;
    engine::ScenarioState::Token token;
    void OnCreated() override {
        token = engine::ScenarioState::Of(OwnerEngine()).Add([this](engine::ScenarioState& state) {
            state.Set("mode", mode);
            state.Set("paused", DataMgr::paused);
            state.Set("coins", DataMgr::ReviveCoinCount());
            state.Set("popup", "NONE");
            state.Set("message", "");
        });
    }
};

// Turns its object about the world up axis.
class Spin final : public engine::ComponentOf<Spin> {
public:
    void OnFrame() override {
        Object().Rotate(glm::vec3(0, 1, 0), 25.0f * OwnerEngine().Time().DeltaTime(),
                        engine::Space::World);
    }
};

// An arena of voxel cells: a floor ring, pillars in the accent colour and a stepped plinth.
std::vector<engine::Box> Arena(const Stand& s) {
    std::vector<engine::Box> cells;
    for (int x = -8; x < 8; ++x) {
        for (int z = -8; z < 8; ++z) {
            const float shade = ((x + z) & 1) != 0 ? 0.92f : 1.0f;
            const engine::Color c{s.floor.r * shade, s.floor.g * shade, s.floor.b * shade, 1};
            cells.push_back({{x * 2.0f, -1, z * 2.0f}, {x * 2.0f + 2, 0, z * 2.0f + 2}, c});
        }
    }
    for (int i = 0; i < 8; ++i) {
        const float angle = static_cast<float>(i) * 0.785398f;
        const glm::vec3 base(std::cos(angle) * 11.0f, 0, std::sin(angle) * 11.0f);
        for (int y = 0; y < 4 + (i % 3); ++y) {
            cells.push_back({base + glm::vec3(0, static_cast<float>(y), 0),
                             base + glm::vec3(1, static_cast<float>(y + 1), 1), s.accent});
        }
    }
    return cells;
}

std::vector<engine::Box> Plinth(const Stand& s) {
    std::vector<engine::Box> cells;
    for (int y = 0; y < 4; ++y) {
        const float r = 3.0f - static_cast<float>(y) * 0.6f;
        cells.push_back({{-r, static_cast<float>(y), -r},
                         {r, static_cast<float>(y) + 1, r},
                         y == 3 ? s.accent : engine::Color{0.85f, 0.85f, 0.88f, 1}});
    }
    return cells;
}

}  // namespace

void BuildLoadingScene(engine::Engine& e) {
    DataMgr::Instance();
    LocalizationManager::GetInstance();
    engine::GameObject* canvas = ui::MakeCanvas(e, "LoadingCanvas");
    engine::GameObject* back = ui::MakeFill(e, "LoadingBack", canvas);
    back->Add<engine::Panel>()->color = w::kBackdrop;
    w::Label(e, "LoadingTitle", back, {0, 160}, {1400, 160}, "hub_title", 120, w::kTitle);
    w::Label(e, "LoadingHint", back, {0, 10}, {1400, 80}, "loading_hint", 50);
    // The bar is 1000 units long from its left end, so the handle's x is fill x 1000.
    engine::GameObject* track =
        ui::MakeRect(e, "LoadingTrack", back, {0.5f, 0.5f}, {0, -150}, {1000, 40});
    track->Add<engine::UiImage>()->color = {0.18f, 0.20f, 0.30f, 1};
    engine::GameObject* fillObject = ui::MakeFill(e, "LoadingFill", track);
    engine::UiImage* fill = fillObject->Add<engine::UiImage>();
    fill->color = w::kOrange;
    fill->fillMethod = engine::FillMethod::Horizontal;
    engine::GameObject* rail = ui::MakeRect(e, "LoadingRail", track, {0.0f, 0.5f}, {0, 0}, {0, 0});
    engine::GameObject* handle =
        ui::MakeRect(e, "LoadingHandle", rail, {0.5f, 0.5f}, {0, 0}, {70, 70});
    handle->Add<engine::UiImage>()->picture = "UI/classic/coin.png";
    LoadScene* loading = e.CreateObject("LoadScene")->Add<LoadScene>();
    loading->bar = fill;
    loading->handle = handle;
}

void BuildClassicPlaceholder(engine::Engine& e, const char* sceneName) {
    const Stand* found = &kStands[0];
    for (const Stand& s : kStands) {
        if (std::string(sceneName) == s.scene) found = &s;
    }
    const Stand& s = *found;
    DataMgr::Instance();
    LocalizationManager::GetInstance();
    std::uint64_t ids = 0xC1A5000;

    engine::GameObject* sun = e.CreateObject("Sun");
    sun->SetForward({-0.4f, -1.0f, 0.3f});
    sun->Add<engine::LightView>();
    e.CreateObject("Arena")->Add<engine::MeshView>(
        std::make_shared<const engine::MeshData>(engine::MakeBoxMesh(Arena(s), ids++)));
    engine::GameObject* plinth = e.CreateObject("Plinth");
    plinth->Add<engine::MeshView>(
        std::make_shared<const engine::MeshData>(engine::MakeBoxMesh(Plinth(s), ids++)));
    plinth->Add<Spin>();
    engine::GameObject* rig = e.CreateObject("Main Camera");
    rig->SetTag(engine::CameraView::kMainTag);
    rig->Add<engine::CameraView>()->fieldOfView = 50.0f;
    engine::OrbitCamera* orbit = rig->Add<engine::OrbitCamera>();
    orbit->target = plinth;
    orbit->distance = 30.0f;
    orbit->pivotOffset = {0, 3.0f, 0};
    orbit->heading = 30.0f;
    orbit->pitch = 28.0f;

    engine::GameObject* canvas = ui::MakeCanvas(e, "StandCanvas");
    w::Label(e, "SceneTitle", canvas, {0, 420}, {1400, 110}, s.titleKey, 84, w::kTitle);
    w::Label(e, "SceneText", canvas, {0, 330}, {1600, 70}, "stand_text", 42);
    const MAIN_VIEW back = s.back;
    w::Button(e, "BackBtn", canvas, {-760, -440}, {300, 110}, "hub_back", w::kBlue, [&e, back] {
        DataMgr::NextScene = "ChooseScene";
        DataMgr::MainView = back;
        e.Scenes().Load("Loading");
    });
    canvas->Add<StandState>()->mode = s.scene;
}

void RegisterClassicScenes(engine::Engine& engine) {
    engine::SceneList& scenes = engine.Scenes();
    scenes.Register("Loading", BuildLoadingScene);
    scenes.Register("Star", BuildStarScene);
    for (const Stand& s : kStands) {
        const char* name = s.scene;
        if (std::string(name) == "Star") continue;
        scenes.Register(name, [name](engine::Engine& e) { BuildClassicPlaceholder(e, name); });
    }
    scenes.Register("Game", BuildGameScene);
    CheatTool::InstallFromEnvironment(engine);
    RegisterInvadeScene(engine);
    RegisterBattleScene(engine);
    RegisterRunScene(engine);
}

}  // namespace Classic

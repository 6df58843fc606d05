// The Loading scene and the registration of the classic modes' scenes.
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
}  // namespace

// Nests the title, hint and track under the backdrop, then hands the fill and the handle to a
// LoadScene component, which needs both to show progress.
void BuildLoadingScene(engine::Engine& e) {
    // Both return values are dropped; the calls come first so that the two instances are reached
    // before the labels, which take text keys, are made.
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
    // Progress shows as the filled share of the picture, so the rect itself keeps the track's
    // size.
    fill->fillMethod = engine::FillMethod::Horizontal;
    // The rail has no size and sits at the middle of the track's left edge, so the handle's x
    // counts from there: a fill of 0.25 belongs to x = 250.
    engine::GameObject* rail = ui::MakeRect(e, "LoadingRail", track, {0.0f, 0.5f}, {0, 0}, {0, 0});
    engine::GameObject* handle =
        ui::MakeRect(e, "LoadingHandle", rail, {0.5f, 0.5f}, {0, 0}, {70, 70});
    handle->Add<engine::UiImage>()->picture = "UI/classic/coin.png";
    LoadScene* loading = e.CreateObject("LoadScene")->Add<LoadScene>();
    // Set after Add returns, so nothing that runs during Add can rely on them.
    loading->bar = fill;
    loading->handle = handle;
}

// Three scenes are registered here by name with their build functions; Invade, Battle and Run go
// through registration functions of their own.
void RegisterClassicScenes(engine::Engine& engine) {
    engine::SceneList& scenes = engine.Scenes();
    scenes.Register("Loading", BuildLoadingScene);
    scenes.Register("Star", BuildStarScene);
    scenes.Register("Game", BuildGameScene);
    CheatTool::InstallFromEnvironment(engine);
    RegisterInvadeScene(engine);
    RegisterBattleScene(engine);
    RegisterRunScene(engine);
}

}  // namespace Classic

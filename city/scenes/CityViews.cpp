#include "city/scenes/CityViews.h"

#include "city/GameMgr.h"
#include "city/HUDView.h"
#include "city/MessageView.h"
#include "city/PlayerView.h"
#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuild.h"
#include "engine/ui/UiImage.h"
#include "shell/GameUI.h"
#include "shell/SettingView.h"

namespace Tarnok {

namespace {

namespace ui = engine::ui;
using engine::GameObject;

constexpr engine::Color kPlate{0.07f, 0.09f, 0.16f, 0.62f};
constexpr engine::Color kButton{0.20f, 0.55f, 0.95f, 0.85f};
constexpr engine::Color kQuiet{0.30f, 0.34f, 0.46f, 0.85f};
constexpr engine::Color kScore{1.0f, 0.86f, 0.35f, 1.0f};
constexpr engine::Color kHealth{0.55f, 1.0f, 0.55f, 1.0f};

GameObject* Plate(engine::Engine& e, const std::string& name, GameObject* parent, glm::vec2 anchor,
                  glm::vec2 position, glm::vec2 size) {
    GameObject* plate = ui::MakeRect(e, name, parent, anchor, position, size);
    plate->Add<engine::Panel>()->color = kPlate;
    return plate;
}

engine::Text* Label(engine::Engine& e, const std::string& name, GameObject* parent,
                    glm::vec2 position, glm::vec2 size, const std::string& text, float fontSize,
                    engine::Color color = {1, 1, 1, 1}) {
    engine::Text* label = ui::MakeLabel(e, name, parent, position, size, text, fontSize, color);
    label->raycastTarget = false;
    return label;
}

PlayerView* BuildPlayerView(engine::Engine& e, GameObject& canvas, const CityViewsRow& t) {
    GameObject* panel = ui::MakeFill(e, "PlayerView", &canvas);
    PlayerView* view = panel->Add<PlayerView>();
    // Top left: health and score plates, the erase button beside them (the box button comes
    // with the selection box).
    GameObject* corner = ui::MakeRect(e, "PlayerCorner", panel, {0, 1}, {350, -115}, {660, 200});
    GameObject* health = Plate(e, "healthObj", corner, {0.5f, 0.5f}, {-165, 48}, {320, 84});
    Label(e, "healthLabel", health, {-80, 0}, {140, 70}, t.healthLabel, 38);
    view->healthObj = engine::ObjectRef(health);
    view->healthValue = Label(e, "healthValue", health, {60, 0}, {160, 70}, "100", 48, kHealth);
    GameObject* score = Plate(e, "scorePlate", corner, {0.5f, 0.5f}, {-165, -48}, {320, 84});
    Label(e, "scoreLabel", score, {-80, 0}, {140, 70}, t.scoreLabel, 38);
    GravityUI& g = view->gravityUI;
    g.destroyScore = Label(e, "destroyScore", score, {60, 0}, {180, 70}, "0", 48, kScore);
    engine::Button* erase =
        ui::MakeButton(e, "eraseBtn", corner, {80, 48}, {150, 84}, "清除", kQuiet);
    g.eraseBtn = erase;
    GameObject* badge =
        ui::MakeRect(e, "eraseVideo", &erase->Object(), {1, 1}, {-12, -12}, {30, 30});
    badge->Add<engine::UiImage>()->color = {1.0f, 0.55f, 0.1f, 1.0f};
    badge->SetActive(false);
    g.eraseVideo = engine::ObjectRef(badge);
    // The held item's rounds, under the weapon switch at the top right.
    GameObject* ammo = ui::MakeRect(e, "AmmoCorner", panel, {1, 1}, {-375, -150}, {170, 50});
    g.weaponAmmo = Label(e, "weaponAmmo", ammo, {0, 0}, {170, 50}, " ", 36, kScore);
    return view;
}

}  // namespace

GameObject* BuildMatchCanvas(engine::Engine& e) {
    return ui::MakeCanvas(e, "MatchCanvas");
}

GameUI* BuildCityViews(engine::Engine& e, GameObject& canvas, const CityViewsRow& t) {
    PlayerView* playerView = BuildPlayerView(e, canvas, t);

    GameObject* hud = ui::MakeFill(e, "HUDView", &canvas);
    HUDView* hudView = hud->Add<HUDView>();
    GameObject* hudCorner = ui::MakeRect(e, "HudCorner", hud, {1, 1}, {-62, -200}, {104, 96});
    hudView->settingBtn =
        ui::MakeButton(e, "settingBtn", hudCorner, {0, 0}, {104, 96}, "设置", kQuiet);

    GameObject* messages = ui::MakeFill(e, "MessageView", &canvas);
    MessageView* messageView = messages->Add<MessageView>();
    GameObject* bar = Plate(e, "messageBar", messages, {0.5f, 1}, {0, -250}, {980, 86});
    messageView->messageBar = engine::ObjectRef(bar);
    messageView->message = Label(e, "message", bar, {0, 0}, {940, 76}, "", 42);
    messageView->growSeconds = t.barGrow;
    messageView->holdSeconds = t.barHold;
    messageView->shrinkSeconds = t.barShrink;

    GameObject* settings =
        ui::MakeRect(e, "SettingView", &canvas, {0.5f, 0.5f}, {0, 0}, {900, 760});
    settings->Add<engine::Panel>()->color = {0.08f, 0.10f, 0.22f, 0.92f};
    Label(e, "Title", settings, {0, 290}, {800, 110}, "设置", 80, {1, 0.9f, 0.4f, 1});
    SettingView* settingView = settings->Add<SettingView>();
    engine::Button* sound =
        ui::MakeButton(e, "SoundBtn", settings, {0, 130}, {560, 120}, "", kButton);
    engine::Button* music =
        ui::MakeButton(e, "MusicBtn", settings, {0, -20}, {560, 120}, "", kButton);
    settingView->soundBtn = sound;
    settingView->musicBtn = music;
    settingView->soundText = sound->Object().FindChild("SoundBtn_Text")->Get<engine::Text>();
    settingView->musicText = music->Object().FindChild("MusicBtn_Text")->Get<engine::Text>();
    settingView->homeBtn =
        ui::MakeButton(e, "SettingHomeBtn", settings, {-200, -260}, {340, 100}, "返回菜单", kQuiet);
    settingView->closeBtn =
        ui::MakeButton(e, "SettingCloseBtn", settings, {200, -260}, {340, 100}, "继续", kButton);
    settingView->gameResume = [](View hidden) { GameMgr::Game_Resume(hidden); };
    settingView->gameHome = [&e] { GameMgr::Game_Home(e); };

    GameUI* registry = e.CreateObject("GameUI")->Add<GameUI>();
    registry->views = {playerView, hudView, messageView, settingView};
    return registry;
}

}  // namespace Tarnok

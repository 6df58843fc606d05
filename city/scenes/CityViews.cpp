/*
 * Builds the match's user interface in code: one canvas with panels for play, HUD, messages,
 * settings, driving and death. Each panel gets a view component whose members are pointed at the
 * labels, buttons and images made here, so the views do not have to search for them.
 * BuildCityViews runs the builders in turn and ends by listing the six views in a GameUI registry.
 * Parts that belong to a passing state, such as the enter-car button and the reward popup, start
 * switched off. Positions and colours are fixed here, while bar timings and the score and health
 * captions come from the views table.
 */
#include "city/scenes/CityViews.h"

#include "city/DeadView.h"
#include "city/GameInput.h"
#include "city/GameMgr.h"
#include "city/HUDView.h"
#include "city/HoldButton.h"
#include "city/ImageSwitching.h"
#include "city/MessageView.h"
#include "city/NewLookJoystick.h"
#include "city/PlayerView.h"
#include "city/VehicleView.h"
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

// Red, green, blue and alpha from 0 to 1; the plate's alpha of 0.62 lets the city show through.
// kButton marks choices such as confirm, revive and continue, kQuiet their alternatives such as
// cancel and home.
constexpr engine::Color kPlate{0.07f, 0.09f, 0.16f, 0.62f};
constexpr engine::Color kButton{0.20f, 0.55f, 0.95f, 0.85f};
constexpr engine::Color kQuiet{0.30f, 0.34f, 0.46f, 0.85f};
constexpr engine::Color kScore{1.0f, 0.86f, 0.35f, 1.0f};
constexpr engine::Color kHealth{0.55f, 1.0f, 0.55f, 1.0f};

// The anchor is a fraction of the parent with y pointing up: {0, 1} is the top left corner, and a
// position of {350, -115} from there goes right and down.
GameObject* Plate(engine::Engine& e, const std::string& name, GameObject* parent, glm::vec2 anchor,
                  glm::vec2 position, glm::vec2 size) {
    GameObject* plate = ui::MakeRect(e, name, parent, anchor, position, size);
    plate->Add<engine::Panel>()->color = kPlate;
    return plate;
}

// Text made here does not catch presses, so a label lying on a button leaves the press to the
// button.
engine::Text* Label(engine::Engine& e, const std::string& name, GameObject* parent,
                    glm::vec2 position, glm::vec2 size, const std::string& text, float fontSize,
                    engine::Color color = {1, 1, 1, 1}) {
    engine::Text* label = ui::MakeLabel(e, name, parent, position, size, text, fontSize, color);
    label->raycastTarget = false;
    return label;
}

// The health and score plates share one corner object. They stand 96 apart (48 and -48) and are 84
// high, which leaves a gap of 12 between them; a taller plate needs new positions.
PlayerView* BuildPlayerView(engine::Engine& e, GameObject& canvas, const CityViewsRow& t) {
    GameObject* panel = ui::MakeFill(e, "PlayerView", &canvas);
    PlayerView* view = panel->Add<PlayerView>();
    // Top left: health and score plates, the erase button beside them (the box button comes
    // with the selection box).
    GameObject* corner = ui::MakeRect(e, "PlayerCorner", panel, {0, 1}, {350, -115}, {660, 200});
    GameObject* health = Plate(e, "healthObj", corner, {0.5f, 0.5f}, {-165, 48}, {320, 84});
    Label(e, "healthLabel", health, {-80, 0}, {140, 70}, t.healthLabel, 38);
    // Refers to the whole plate, so the caption and the number are shown or hidden together.
    view->healthObj = engine::ObjectRef(health);
    view->healthValue = Label(e, "healthValue", health, {60, 0}, {160, 70}, "100", 48, kHealth);
    GameObject* score = Plate(e, "scorePlate", corner, {0.5f, 0.5f}, {-165, -48}, {320, 84});
    Label(e, "scoreLabel", score, {-80, 0}, {140, 70}, t.scoreLabel, 38);
    GravityUI& g = view->gravityUI;
    g.destroyScore = Label(e, "destroyScore", score, {60, 0}, {180, 70}, "0", 48, kScore);
    engine::Button* erase =
        ui::MakeButton(e, "eraseBtn", corner, {80, 48}, {150, 84}, "清除", kQuiet);
    g.eraseBtn = erase;
    // A child of the erase button, so it moves and hides with it. It starts switched off and is
    // handed over as eraseVideo, through which other code can show it.
    GameObject* badge =
        ui::MakeRect(e, "eraseVideo", &erase->Object(), {1, 1}, {-12, -12}, {30, 30});
    badge->Add<engine::UiImage>()->color = {1.0f, 0.55f, 0.1f, 1.0f};
    badge->SetActive(false);
    g.eraseVideo = engine::ObjectRef(badge);
    // The held item's rounds, under the weapon switch at the top right.
    GameObject* ammo = ui::MakeRect(e, "AmmoCorner", panel, {1, 1}, {-375, -150}, {170, 50});
    g.weaponAmmo = Label(e, "weaponAmmo", ammo, {0, 0}, {170, 50}, " ", 36, kScore);
    // The enter-car button shows while a car is in reach, right of the crosshair.
    GameObject* enter =
        ui::MakeRect(e, "InVehicleCorner", panel, {0.5f, 0.5f}, {260, -40}, {200, 110});
    engine::Button* inCar =
        ui::MakeButton(e, "InVehicle", enter, {0, 0}, {200, 110}, "上车", kButton);
    // This is the same object that is switched off below, not the corner around it. Activating it
    // therefore brings back the button and its picture together.
    g.inCardBtn = engine::ObjectRef(&inCar->Object());
    GameObject* carPicture =
        ui::MakeRect(e, "InVehicleIcon", &inCar->Object(), {0.5f, 0.5f}, {0, 110}, {110, 110});
    engine::UiImage* carIcon = carPicture->Add<engine::UiImage>();
    // The picture is a child of the button and should not take presses itself.
    carIcon->raycastTarget = false;
    g.inCarIcon = carIcon;
    inCar->Object().SetActive(false);
    return view;
}

/// A pedal, steering or handbrake button: held down sets its GameInput flag, release clears it.
void CarButton(engine::Engine& e, GameObject* parent, const std::string& name, glm::vec2 anchor,
               glm::vec2 position, glm::vec2 size, const std::string& label, engine::Color color,
               void (*set)(bool)) {
    GameObject* object = ui::MakeRect(e, name, parent, anchor, position, size);
    object->Add<engine::UiImage>()->color = color;
    HoldButton* hold = object->Add<HoldButton>();
    // Both listeners copy the function pointer, so they stay valid after CarButton returns. The
    // setters take no object, only the new state: true on press, false on release.
    hold->pressEvent.AddListener([set] { set(true); });
    hold->releaseEvent.AddListener([set] { set(false); });
    // The font follows the shorter side so that the label fits narrow buttons: 200 x 150 gives 45,
    // 230 x 280 gives 69.
    Label(e, name + "_Text", object, {0, 0}, size, label, std::min(size.x, size.y) * 0.3f);
}

VehicleView* BuildVehicleView(engine::Engine& e, GameObject& canvas, const CityViewsRow& t) {
    GameObject* panel = ui::MakeFill(e, "VehicleView", &canvas);
    VehicleView* view = panel->Add<VehicleView>();
    // The look pad lies under the buttons over the screen's right part.
    GameObject* lookPad =
        ui::MakeRect(e, "VehicleLook", panel, {0.62f, 0.55f}, {0, 0}, {1200, 900});
    // Alpha 0 makes the pad invisible while it still covers the area where the player drags to
    // look. It is made before the pedals, which are meant to lie above it.
    lookPad->Add<engine::UiImage>()->color = {0, 0, 0, 0};
    NewLookJoystick* look = lookPad->Add<NewLookJoystick>();
    // The pad is connected only if GameInput already exists at this moment. Nothing here tries
    // again later, so GameInput has to be created before the views.
    if (GameInput* input = GameInput::Instance()) input->vehicleLook = look;
    constexpr engine::Color kPedal{0.15f, 0.6f, 0.3f, 0.75f};
    constexpr engine::Color kBrake{0.75f, 0.25f, 0.2f, 0.75f};
    constexpr engine::Color kSteer{0.1f, 0.12f, 0.16f, 0.55f};
    // Steering is anchored to the bottom left and the pedals to the bottom right, one group for
    // each thumb. The steering buttons stand 260 apart and are 220 wide, so 40 stay free between
    // them.
    CarButton(e, panel, "TurnLeft", {0, 0}, {170, 200}, {220, 220}, "左", kSteer,
              &GameInput::SetTurnLeft);
    CarButton(e, panel, "TurnRight", {0, 0}, {430, 200}, {220, 220}, "右", kSteer,
              &GameInput::SetTurnRight);
    CarButton(e, panel, "Accelerate", {1, 0}, {-170, 230}, {230, 280}, "油门", kPedal,
              &GameInput::SetAccelerate);
    // The caption means "reverse", but the flag this button sets is the brake's.
    CarButton(e, panel, "Brake", {1, 0}, {-420, 170}, {200, 180}, "倒车", kBrake,
              &GameInput::SetBrake);
    CarButton(e, panel, "Handbrake", {1, 0}, {-420, 400}, {200, 150}, "手刹", kSteer,
              &GameInput::SetHandbrake);
    // Same anchor, position and size as PlayerCorner, so the score stays in the same corner when
    // the player gets into a car. Here it takes the upper slot, which holds health in the player
    // panel.
    GameObject* corner = ui::MakeRect(e, "VehicleCorner", panel, {0, 1}, {350, -115}, {660, 200});
    GameObject* score = Plate(e, "vehicleScorePlate", corner, {0.5f, 0.5f}, {-165, 48}, {320, 84});
    Label(e, "vehicleScoreLabel", score, {-80, 0}, {140, 70}, t.scoreLabel, 38);
    // A second score label, separate from gravityUI.destroyScore; each view holds its own, and
    // writing to one does not change the other.
    view->destroyScore = Label(e, "vehicleScore", score, {60, 0}, {180, 70}, "0", 48, kScore);
    GameObject* out = ui::MakeRect(e, "OutVehicleCorner", panel, {1, 1}, {-200, -80}, {220, 100});
    view->getOutBtn = ui::MakeButton(e, "OutVehicle", out, {0, 0}, {220, 100}, "下车", kQuiet);
    GameObject* carPicture = ui::MakeRect(e, "OutVehicleIcon", &view->getOutBtn->Object(),
                                          {0.5f, 0.5f}, {0, 110}, {110, 110});
    engine::UiImage* carIcon = carPicture->Add<engine::UiImage>();
    carIcon->raycastTarget = false;
    view->carIcon = carIcon;
    return view;
}

// The death screen: a dark veil over the match, a slideshow of the bosses in a frame, the title
// and the three ways on.
DeadView* BuildDeadView(engine::Engine& e, GameObject& canvas) {
    GameObject* panel = ui::MakeFill(e, "DeadView", &canvas);
    GameObject* veil = ui::MakeFill(e, "DeadVeil", panel);
    // The veil is made before the frame and the texts so that it forms the background of the
    // panel.
    veil->Add<engine::Panel>()->color = {0.05f, 0.0f, 0.02f, 0.72f};
    // The bosses in turn on the left; the title and the ways on to their right.
    GameObject* frame = ui::MakeRect(e, "DeadFrame", panel, {0.5f, 0.5f}, {-470, 0}, {640, 640});
    frame->Add<engine::Panel>()->color = {0.12f, 0.10f, 0.18f, 0.9f};
    GameObject* slides = ui::MakeRect(e, "DeadSlides", frame, {0.5f, 0.5f}, {0, 0}, {600, 600});
    ImageSwitching* show = slides->Add<ImageSwitching>();
    // The slides all lie in the same place and ImageSwitching gets them in the order 0, 1, 2.
    // Another slide needs a higher count here and a picture that follows the name pattern.
    for (int i = 0; i < 3; ++i) {
        GameObject* slide = ui::MakeRect(e, "DeadSlide_" + std::to_string(i), slides, {0.5f, 0.5f},
                                         {0, 0}, {480, 480});
        engine::UiImage* image = slide->Add<engine::UiImage>();
        image->picture = "UI/city/dead_" + std::to_string(i) + ".png";
        image->raycastTarget = false;
        show->images.emplace_back(image);
    }
    Label(e, "DeadTitle", panel, {330, 250}, {900, 160}, "你倒下了", 120, {1, 0.35f, 0.3f, 1});
    Label(e, "DeadHint", panel, {330, 130}, {900, 70}, "观看视频原地复活，或者重新开始", 44);
    DeadView* view = panel->Add<DeadView>();
    view->reviveBtn =
        ui::MakeButton(e, "reviveBtn", panel, {330, -40}, {520, 130}, "看视频复活", kButton);
    // Unlike the erase badge, this one is not handed to the view and stays on, as the button's
    // caption already promises a video.
    GameObject* badge =
        ui::MakeRect(e, "reviveVideo", &view->reviveBtn->Object(), {0, 1}, {22, -22}, {40, 40});
    badge->Add<engine::UiImage>()->color = {1.0f, 0.55f, 0.1f, 1.0f};
    // The two lower buttons stand at 180 and 480, evenly around 330, the line on which the title,
    // hint and revive button are placed.
    view->retryBtn =
        ui::MakeButton(e, "retryBtn", panel, {180, -210}, {260, 100}, "重新开始", kQuiet);
    view->homeBtn =
        ui::MakeButton(e, "homeBtn", panel, {480, -210}, {260, 100}, "返回菜单", kQuiet);
    return view;
}

}  // namespace

GameObject* BuildMatchCanvas(engine::Engine& e) {
    return ui::MakeCanvas(e, "MatchCanvas");
}

// Every view has its widgets assigned before the registry is created at the end, so code that
// walks registry->views finds them filled in. The canvas comes from BuildMatchCanvas, which has to
// run first.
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
    // The plate and its text are handed over separately: messageBar is the object to show, hide or
    // scale, message the label whose text changes.
    messageView->messageBar = engine::ObjectRef(bar);
    messageView->message = Label(e, "message", bar, {0, 0}, {940, 76}, "", 42);
    // The reward popup of the stands: the reward's picture, confirm (advert) and cancel.
    GameObject* popup = ui::MakeRect(e, "rewardPopup", messages, {0.5f, 0.5f}, {0, 0}, {820, 620});
    popup->Add<engine::Panel>()->color = {0.08f, 0.10f, 0.22f, 0.94f};
    Label(e, "rewardTitle", popup, {0, 230}, {760, 90}, "领取奖励", 64, {1, 0.9f, 0.4f, 1});
    GameObject* frame = ui::MakeRect(e, "rewardFrame", popup, {0.5f, 0.5f}, {0, 30}, {280, 280});
    frame->Add<engine::Panel>()->color = {0.16f, 0.2f, 0.36f, 1.0f};
    GameObject* icon = ui::MakeRect(e, "rewardIcon", frame, {0.5f, 0.5f}, {0, 0}, {240, 240});
    messageView->rewardIcon = icon->Add<engine::UiImage>();
    // The spelling "Cancle" is shared by the member and the object name; a script that finds the
    // button by name has to use it too.
    messageView->rewardCancle =
        ui::MakeButton(e, "rewardCancle", popup, {-190, -220}, {320, 100}, "取消", kQuiet);
    messageView->rewardConfirm =
        ui::MakeButton(e, "rewardConfirm", popup, {190, -220}, {320, 100}, "看视频领取", kButton);
    GameObject* play = ui::MakeRect(e, "rewardVideo", &messageView->rewardConfirm->Object(), {0, 1},
                                    {18, -18}, {34, 34});
    play->Add<engine::UiImage>()->color = {1.0f, 0.55f, 0.1f, 1.0f};
    // Switching off the popup hides everything built under it, so the reward picture and both
    // buttons appear only once rewardPopup is activated.
    popup->SetActive(false);
    messageView->rewardPopup = engine::ObjectRef(popup);
    // All three are in seconds. With the defaults of CityViewsRow, 0.2 + 2.0 + 0.15 make 2.35
    // seconds for one message.
    messageView->growSeconds = t.barGrow;
    messageView->holdSeconds = t.barHold;
    messageView->shrinkSeconds = t.barShrink;

    GameObject* settings =
        ui::MakeRect(e, "SettingView", &canvas, {0.5f, 0.5f}, {0, 0}, {900, 760});
    settings->Add<engine::Panel>()->color = {0.08f, 0.10f, 0.22f, 0.92f};
    Label(e, "Title", settings, {0, 290}, {800, 110}, "设置", 80, {1, 0.9f, 0.4f, 1});
    SettingView* settingView = settings->Add<SettingView>();
    // The sound and music buttons start with an empty caption; SettingView gets their labels below
    // and can write the text itself.
    engine::Button* sound =
        ui::MakeButton(e, "SoundBtn", settings, {0, 130}, {560, 120}, "", kButton);
    engine::Button* music =
        ui::MakeButton(e, "MusicBtn", settings, {0, -20}, {560, 120}, "", kButton);
    settingView->soundBtn = sound;
    settingView->musicBtn = music;
    // The label is found by the button's name with "_Text" added. The result is used at once, so
    // renaming a button means changing this lookup with it.
    settingView->soundText = sound->Object().FindChild("SoundBtn_Text")->Get<engine::Text>();
    settingView->musicText = music->Object().FindChild("MusicBtn_Text")->Get<engine::Text>();
    settingView->homeBtn =
        ui::MakeButton(e, "SettingHomeBtn", settings, {-200, -260}, {340, 100}, "返回菜单", kQuiet);
    settingView->closeBtn =
        ui::MakeButton(e, "SettingCloseBtn", settings, {200, -260}, {340, 100}, "继续", kButton);
    // The settings panel belongs to the shell, so what "continue" and "home" do in a match is
    // passed in here as callbacks.
    settingView->gameResume = [](View hidden) { GameMgr::Game_Resume(hidden); };
    // Holds the engine by reference, so the engine has to outlive this view.
    settingView->gameHome = [&e] { GameMgr::Game_Home(e); };

    VehicleView* vehicleView = BuildVehicleView(e, canvas, t);
    DeadView* deadView = BuildDeadView(e, canvas);

    GameUI* registry = e.CreateObject("GameUI")->Add<GameUI>();
    // This order is not the build order: the dead view comes before the vehicle view. It matters
    // to readers that follow it, such as the published "views" list, so append new views with
    // care.
    registry->views = {playerView, hudView, messageView, settingView, deadView, vehicleView};
    return registry;
}

}  // namespace Tarnok

// The Run screen: the progress bar, the controls (stick, look pad with the shoot button, jump
// button), the weapon offer and the energy reward, the four panels in RUN_POPUPS order, the
// toast, and the guide's mask and tips over the controls.
#include <string>

#include "classic/Camera_Rotation.h"
#include "classic/Character.h"
#include "classic/CharacterBuilder.h"
#include "classic/Character_Movement.h"
#include "classic/EnergyTool.h"
#include "classic/LookJoystick.h"
#include "classic/MessageMgr.h"
#include "classic/run/RunBuild.h"
#include "classic/run/RunCanvas.h"
#include "classic/run/RunGuideTap.h"
#include "classic/run/RunGuides.h"
#include "classic/run/RunMgr.h"
#include "classic/scenes/HubWidgets.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioPlayerComponent.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/HoleMask.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuild.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/VirtualJoystick.h"

namespace Classic::run_build {

namespace {

namespace ui = engine::ui;
namespace w = widgets;

// The object's name doubles as the command: a click passes it to RunCanvas::Button_Click, so
// renaming a button here changes what the canvas receives. The closure holds a Ref and looks the
// canvas up at each click, so a click after the canvas is gone does nothing. c.canvas must be set
// before the first call, because the Ref is made from it here.
engine::GameObject* Btn(Context& c, const std::string& name, engine::GameObject* parent,
                        glm::vec2 at, glm::vec2 size, const std::string& key, engine::Color color) {
    return &w::Button(c.e, name, parent, at, size, key, color,
                      [ref = engine::Ref<RunCanvas>(c.canvas), name] {
                          if (RunCanvas* canvas = ref.Get()) canvas->Button_Click(name);
                      })
                ->Object();
}

// Returns the outer shade, not the box. Callers add their labels and buttons to the shade, as
// siblings of the box, so the one object stored in popups holds the whole panel.
engine::GameObject* Popup(Context& c, const std::string& name, engine::GameObject* root,
                          glm::vec2 size) {
    engine::GameObject* shade = w::Panel(c.e, name, root, {0, 0}, {1920, 1080}, {0, 0, 0, 0.55f});
    w::Panel(c.e, name + "Box", shade, {0, 0}, size, w::kPanel);
    return shade;
}

// Stops a panel from catching presses, so that they can reach the controls beneath it. A panel
// without the Panel component is left as it is.
void Passive(engine::GameObject* panel) {
    if (engine::Panel* p = panel->Get<engine::Panel>()) p->raycastTarget = false;
}

// Carries the three controls that the guide frames from BuildControls to BuildGuide.
struct Controls {
    engine::GameObject* stick = nullptr;
    engine::GameObject* jump = nullptr;
    engine::GameObject* shoot = nullptr;
};

// Builds the controls and wires them to the character in the same pass: the look pad to ShootState
// and the look component, the stick to the movement, the jump button to the energy tool.
// player.character is used without a check; BuildRunScene refuses the build earlier if it is null.
Controls BuildControls(Context& c, engine::GameObject* root, const CharacterParts& player) {
    engine::Engine& e = c.e;
    Character* character = player.character;
    Controls made;
    engine::GameObject* control = ui::MakeFill(e, "Controls", root);
    c.canvas->control = control;
    engine::GameObject* pad =
        ui::MakeRect(e, "LookPad", control, {1.0f, 0.5f}, {-480, -60}, {960, 960});
    // The image is fully transparent: the pad is there to be touched, not seen.
    pad->Add<engine::UiImage>()->color = {0, 0, 0, 0};
    made.shoot = ui::MakeRect(e, "Shoot_Btn", pad, {0.5f, 0.5f}, {250, -250}, {190, 190});
    made.shoot->Add<engine::UiImage>()->color = {0.9f, 0.3f, 0.25f, 0.8f};
    w::Label(e, "ShootText", made.shoot, {0, 0}, {180, 60}, "run_shoot", 36);
    LookJoystick* look = pad->Add<LookJoystick>();
    // The shoot button has no click handler of its own. The look pad is given its rect and raises
    // the shoot events, which the listeners below turn into ShootState calls.
    look->baseRect = pad->Get<engine::UiRect>();
    look->shoot_Btn = made.shoot->Get<engine::UiRect>();
    // The listeners share this Ref and look the character up at each event, so an event after its
    // destruction does nothing.
    engine::Ref<Character> who(character);
    look->shootDownEvent.AddListener([who] {
        if (Character* ch = who.Get()) ch->ShootState(true);
    });
    look->shootUpEvent.AddListener([who] {
        if (Character* ch = who.Get()) ch->ShootState(false);
    });
    // Without a look component the pad still raises its shoot events; it just has nothing to
    // steer.
    if (player.look != nullptr) player.look->joy = look;

    made.stick = ui::MakeRect(e, "MoveStick", control, {0.0f, 0.0f}, {220, 240}, {300, 300});
    made.stick->Add<engine::UiImage>()->color = {1, 1, 1, 0.18f};
    engine::GameObject* knob =
        ui::MakeRect(e, "MoveStick_Handle", made.stick, {0.5f, 0.5f}, {0, 0}, {120, 120});
    engine::UiImage* knobImage = knob->Add<engine::UiImage>();
    knobImage->color = {0.85f, 0.88f, 0.95f, 0.55f};
    // The knob lies over the middle of the stick. Left as a raycast target, it could take the
    // press that the joystick and the guide tap on its parent wait for.
    knobImage->raycastTarget = false;
    engine::VirtualJoystick* joystick = made.stick->Add<engine::VirtualJoystick>();
    joystick->handle = knob->Get<engine::UiRect>();
    // This must be the exact string GuideClick compares in step 0; with another one the guide
    // would stay on the stick.
    made.stick->Add<RunGuideTap>()->control = "MoveStick";
    if (character->movement) character->movement->joy = joystick;

    made.jump = ui::MakeRect(e, "Jump_Btn", control, {1.0f, 0.0f}, {-150, 420}, {160, 160});
    made.jump->Add<engine::UiImage>()->color = {0.3f, 0.6f, 0.95f, 0.8f};
    w::Label(e, "JumpText", made.jump, {0, 0}, {150, 50}, "run_jump", 32);
    // EnergyTool gets the movement here and its gauge further down, once the bar exists. The
    // RunGuideTap beside it reports presses of the same button to the guide.
    EnergyTool* energy = made.jump->Add<EnergyTool>();
    energy->movement = character->movement;
    made.jump->Add<RunGuideTap>()->control = "Jump_Btn";
    engine::UiImage* gauge = w::Bar(e, "JetpackBar", control, {760, -150}, {200, 24}, w::kBlue);
    gauge->fillMethod = engine::FillMethod::Horizontal;
    energy->fill = gauge;

    // The rewards: the weapon offer and the jet-pack refill, down the right edge.
    engine::GameObject* weapon =
        Btn(c, "WeaponReward", control, {830, 260}, {200, 170}, "run_weapon_reward", w::kOrange);
    // The label moves down to make room for the weapon picture. Taking positions as centres, the
    // picture spans -30 to 70 in height and the label -82 to -42, which leaves a gap of 12.
    w::PlaceLabel(*weapon, {0, -62}, {190, 40}, 26);
    c.canvas->weaponImg = w::Picture(e, "WeaponOffer", weapon, {0, 20}, {160, 100}, "");
    // Pushed in order, so a weapon's number is its index: number 3 finds UI/classic/weapon_3.png.
    // The list is appended to, not cleared, so this must run once per canvas.
    for (int i = 0; i < 6; ++i)
        c.canvas->weaponIcons.push_back("UI/classic/weapon_" + std::to_string(i) + ".png");
    Btn(c, "EnergyReward", control, {830, 70}, {200, 120}, "run_energy_reward", w::kBlue);
    // Parented to root, not to control, so switching the control group off does not take the
    // settings button with it.
    Btn(c, "Setting", root, {870, 480}, {130, 100}, "run_pause", w::kGrey);
    return made;
}

// Builds the four panels and the progress bar, and leaves on the canvas the handles it needs to
// change them later. Retry and Home each appear on two panels under one name, so both copies send
// the same command.
void BuildPanels(Context& c, engine::GameObject* root) {
    engine::Engine& e = c.e;
    RunCanvas* canvas = c.canvas;
    engine::GameObject* setting = Popup(c, "SettingPanel", root, {900, 600});
    w::Label(e, "SettingTitle", setting, {0, 220}, {600, 80}, "run_setting", 56, w::kTitle);
    Btn(c, "SettingClose", setting, {-180, -200}, {300, 110}, "run_continue", w::kGreen);
    Btn(c, "Home", setting, {180, -200}, {300, 110}, "run_home", w::kBlue);

    engine::GameObject* win = Popup(c, "WinPanel", root, {1100, 700});
    w::Label(e, "WinTitle", win, {0, 250}, {800, 90}, "run_win", 70, w::kTitle);
    Btn(c, "Next", win, {-380, -230}, {280, 110}, "run_next", w::kGreen);
    Btn(c, "Retry", win, {-80, -230}, {280, 110}, "run_retry", w::kBlue);
    Btn(c, "ModeStar", win, {220, -230}, {240, 110}, "run_mode_star", w::kGrey);
    Btn(c, "ModeGame", win, {480, -230}, {240, 110}, "run_mode_game", w::kGrey);

    engine::GameObject* fail = Popup(c, "FailPanel", root, {1100, 700});
    w::Label(e, "FailTitle", fail, {0, 250}, {800, 90}, "run_fail", 70, w::kRed);
    // The count and coin texts are Plain, which takes literal text, where Label takes a text key.
    // The canvas keeps a handle to both because their content changes during play.
    canvas->text_ReviveCount = w::Plain(e, "ReviveCountText", fail, {0, 120}, {600, 80}, "", 52);
    w::Label(e, "CoinTitle", fail, {-80, 30}, {200, 70}, "run_coins", 40);
    canvas->text_ReviveCoin =
        w::Plain(e, "ReviveCoinText", fail, {80, 30}, {160, 70}, "0", 44, w::kTitle);
    // The three revive buttons share one position and size, so no more than one should be active
    // at a time. The canvas holds a handle to each so that it can choose.
    canvas->btn_Free =
        Btn(c, "ReviveFree", fail, {0, -110}, {420, 120}, "run_revive_free", w::kGreen);
    canvas->btn_Revive =
        Btn(c, "RevivoCoin", fail, {0, -110}, {420, 120}, "run_revive_coin", w::kOrange);
    canvas->btn_Reward =
        Btn(c, "ReviveReward", fail, {0, -110}, {420, 120}, "run_revive_reward", w::kOrange);
    Btn(c, "Retry", fail, {-200, -260}, {300, 100}, "run_retry", w::kBlue);
    Btn(c, "Home", fail, {200, -260}, {300, 100}, "run_home", w::kGrey);

    engine::GameObject* tips = Popup(c, "TipsPanel", root, {1000, 600});
    w::Label(e, "TipsTitle", tips, {0, 200}, {800, 80}, "run_tips_title", 56, w::kTitle);
    w::Label(e, "TipsText", tips, {0, 40}, {860, 200}, "run_tips_text", 40);
    Btn(c, "Continue", tips, {0, -200}, {320, 110}, "run_continue", w::kGreen);
    // The panels are looked up by RUN_POPUPS, so this order must follow the enum; swapping two
    // entries would open the wrong panel.
    canvas->popups = {setting, win, fail, tips};

    engine::GameObject* bar =
        w::Panel(e, "ProgressBack", root, {0, 470}, {720, 70}, {0, 0, 0, 0.45f});
    Passive(bar);
    engine::UiImage* fill = w::Bar(e, "ProgressBar", bar, {0, 0}, {680, 34}, w::kGreen);
    // Horizontal filling shows progress as length: 0.25 covers 170 of the 680 units.
    fill->fillMethod = engine::FillMethod::Horizontal;
    canvas->progressFill = fill;
    w::Label(e, "ProgressTitle", bar, {-430, 0}, {160, 60}, "run_progress", 34);
}

// Creates the guide with its mask and three tips, all hidden until SetGuideMask is called. It must
// run after BuildControls, since it reads the rects of the three controls without a null check.
void BuildGuide(Context& c, engine::GameObject* root, const Controls& controls) {
    engine::Engine& e = c.e;
    engine::GameObject* holder = ui::MakeFill(e, "Guide", root);
    RunGuides* guides = holder->Add<RunGuides>();
    // The mask has an object of its own, so HideAll can switch it off while the holder that
    // carries RunGuides stays active.
    engine::GameObject* maskObject = ui::MakeFill(e, "GuideMask", holder);
    guides->mask = maskObject->Add<engine::HoleMask>();
    maskObject->SetActive(false);
    guides->runRects.joy_Btn = controls.stick->Get<engine::UiRect>();
    guides->runRects.jump_Btn = controls.jump->Get<engine::UiRect>();
    guides->runRects.shoot_Btn = controls.shoot->Get<engine::UiRect>();
    // One position per step, in tip order: stick, jump, shoot.
    const glm::vec2 spots[3] = {{-400, -150}, {500, -150}, {300, 0}};
    for (int i = 0; i < 3; ++i) {
        engine::GameObject* tip = w::Panel(e, "GuideTip" + std::to_string(i), holder, spots[i],
                                           {620, 150}, {0.05f, 0.05f, 0.1f, 0.9f});
        // A tip must not swallow the press it asks the player to make.
        Passive(tip);
        w::Label(e, "GuideTipText" + std::to_string(i), tip, {0, 0}, {600, 140},
                 "run_guide_" + std::to_string(i), 38);
        tip->SetActive(false);
        // The place in runTips is the tip number SetGuideTip compares, so the loop order ties
        // text, position and step together: index 2 is the shoot tip.
        guides->runTips.emplace_back(tip);
    }
}

// The holder with MessageMgr stays active and only the toast box inside it is hidden. RunReport
// reads that box's state to decide whether a message is showing, so content must point at the box
// and not at the holder.
void BuildToast(Context& c, engine::GameObject* root) {
    engine::GameObject* holder = ui::MakeFill(c.e, "Messages", root);
    MessageMgr* messages = holder->Add<MessageMgr>();
    engine::GameObject* toast =
        w::Panel(c.e, "Toast", holder, {0, 300}, {900, 110}, {0.02f, 0.02f, 0.05f, 0.85f});
    Passive(toast);
    messages->message = w::Plain(c.e, "ToastText", toast, {0, 0}, {860, 100}, "", 46);
    messages->content = toast;
    toast->SetActive(false);
}

}  // namespace

// Sets c.canvas first, because the builders below store their handles in it and Btn binds clicks
// to it. The controls come before the guide, which frames them.
void BuildScreens(Context& c, const CharacterParts& player) {
    engine::Engine& e = c.e;
    engine::GameObject* root = ui::MakeCanvas(e, "RunCanvas");
    c.canvas = root->Add<RunCanvas>();
    const Controls controls = BuildControls(c, root, player);
    BuildPanels(c, root);
    BuildGuide(c, root, controls);
    BuildToast(c, root);
    engine::AudioPlayerComponent* audio = root->Add<engine::AudioPlayerComponent>();
    c.canvas->audio_Click = audio;
    // Without the Resources service clip_Click stays empty and the screen is still complete.
    if (const engine::Resources* resources = e.Service<engine::Resources>())
        c.canvas->clip_Click = engine::AudioClip::Load(*resources, "Sounds/classic/hub_click");
}

}  // namespace Classic::run_build

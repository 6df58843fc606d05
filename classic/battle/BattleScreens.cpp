// The Battle screen: the team labels, the clock and the live ranking along the top, the message
// line and the last seconds' countdown, the controls (stick, look pad with the shoot button, jump
// button, armour, ammunition and energy), the damage overlay and the two panels in
// BATTLE_POPUPS order. Every button calls BattleCanvas::Button_Click with its object's name.
#include <memory>
#include <string>
#include <vector>

#include "classic/Camera_Rotation.h"
#include "classic/Character.h"
#include "classic/CharacterBuilder.h"
#include "classic/Character_Movement.h"
#include "classic/EnergyTool.h"
#include "classic/LocalizationManager.h"
#include "classic/LookJoystick.h"
#include "classic/battle/BattleArmorItem.h"
#include "classic/battle/BattleBuild.h"
#include "classic/battle/BattleCanvas.h"
#include "classic/battle/BattleMgr.h"
#include "classic/battle/BattleRankItem.h"
#include "classic/scenes/HubWidgets.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/ClipPlayerComponent.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioPlayerComponent.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiBuild.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/VirtualJoystick.h"

namespace Classic::battle_build {

namespace {

namespace ui = engine::ui;
namespace w = widgets;

// The callback keeps a handle and its own copy of the name, so a click that arrives after the
// canvas is gone does nothing.
std::function<void()> Press(BattleCanvas* canvas, std::string name) {
    return [ref = engine::Ref<BattleCanvas>(canvas), name] {
        if (BattleCanvas* c = ref.Get()) c->Button_Click(name);
    };
}

// The object's name is also the command Button_Click receives, so renaming a button changes what
// its click asks for. Two buttons may share a name, as the two "Home" buttons do. c.canvas has to
// be set before the call, since the callback takes its handle from it here.
engine::GameObject* Btn(Context& c, const std::string& name, engine::GameObject* parent,
                        glm::vec2 at, glm::vec2 size, const std::string& key, engine::Color color) {
    return &w::Button(c.e, name, parent, at, size, key, color, Press(c.canvas, name))->Object();
}

// Stops a purely decorative panel from catching touches meant for the controls it overlaps. An
// object without a Panel is left alone.
void Passive(engine::GameObject* panel) {
    if (engine::Panel* p = panel->Get<engine::Panel>()) p->raycastTarget = false;
}

// Returns the full-screen shade, not the box, so a popup's contents are siblings of the box and
// their positions count from the shade's centre. Hiding the shade hides box and contents together.
engine::GameObject* Popup(Context& c, const std::string& name, engine::GameObject* root,
                          glm::vec2 size) {
    engine::GameObject* shade = w::Panel(c.e, name, root, {0, 0}, {1920, 1080}, {0, 0, 0, 0.55f});
    w::Panel(c.e, name + "Box", shade, {0, 0}, size, w::kPanel);
    return shade;
}

// Splits the width into 70% for the name, 10% gap and 20% for the number. With width 320 the name
// is 224 wide around -48, from -160 to 64, and the number is 64 wide around 128, from 96 to 160.
// The row starts with no name, "0" and colorIndex -1.
BattleRank_Info Row(Context& c, const std::string& name, engine::GameObject* parent, glm::vec2 at,
                    float width, float font) {
    BattleRank_Info row;
    row.text_Name = w::Plain(c.e, name + "Name", parent, at + glm::vec2(-width * 0.15f, 0),
                             {width * 0.7f, font + 8}, "", font);
    row.text_Num = w::Plain(c.e, name + "Num", parent, at + glm::vec2(width * 0.4f, 0),
                            {width * 0.2f, font + 8}, "0", font);
    return row;
}

void BuildTop(Context& c, engine::GameObject* root, BattleRankItem& rank) {
    engine::Engine& e = c.e;
    BattleCanvas* canvas = c.canvas;
    Passive(w::Panel(e, "TopBack", root, {0, 470}, {1300, 130}, {0, 0, 0, 0.45f}));
    canvas->text_LeftInfo =
        w::Plain(e, "LeftInfo", root, {-420, 470}, {420, 70}, "", 44, {0.55f, 0.8f, 1.0f, 1});
    canvas->text_RightInfo =
        w::Plain(e, "RightInfo", root, {420, 470}, {420, 70}, "", 44, {1.0f, 0.6f, 0.55f, 1});
    canvas->text_MiddleInfo = w::Plain(e, "MiddleInfo", root, {0, 500}, {300, 50}, "", 34);
    canvas->text_MiddleTimer =
        w::Plain(e, "MiddleTimer", root, {0, 445}, {300, 70}, "", 58, w::kTitle);
    // Canvas and ranking hold the same two label objects, so what the ranking writes shows on the
    // canvas's labels without a copy.
    rank.text_LeftInfo = canvas->text_LeftInfo;
    rank.text_RightInfo = canvas->text_RightInfo;
    // The live ranking down the left edge.
    engine::GameObject* board =
        w::Panel(e, "RankBoard", root, {-780, 170}, {340, 420}, {0, 0, 0, 0.35f});
    Passive(board);
    // Rows go in from top to bottom, at y 170, 104, 38 and so on to -160. Their position in infos
    // matters beyond the layout: BattleReport publishes them as rank0 to rank5 in this order.
    for (int i = 0; i < 6; ++i) {
        rank.infos.push_back(Row(c, "RankRow" + std::to_string(i), board,
                                 {0, 170 - 66 * static_cast<float>(i)}, 320, 34));
    }
    engine::GameObject* message =
        w::Panel(e, "MessageLine", root, {0, 250}, {700, 80}, {0, 0, 0, 0.6f});
    Passive(message);
    // The text is a child of this panel, so switching the panel switches the whole message line.
    canvas->obj_Message = message;
    canvas->text_Message = w::Plain(e, "MessageText", message, {0, 0}, {680, 70}, "", 40);
    canvas->text_Countdown =
        w::Plain(e, "CountdownNumber", root, {0, 120}, {300, 200}, "", 160, w::kOrange);
    // Each of the last seconds pops the number in: large, then settling to its size.
    auto pop = std::make_shared<engine::AnimationClip>("CountdownPop", 0.4f, false);
    // The track finds its target by object name, so the string has to match the text created
    // above. The scale drops from 1.8 to 0.9 at 0.25 s and ends at 1 at 0.4 s, the clip's full
    // length, well before the next second needs it again.
    pop->AddScaleKeys("CountdownNumber",
                      {{0, {1.8f, 1.8f, 1}}, {0.25f, {0.9f, 0.9f, 1}}, {0.4f, {1, 1, 1}}});
    // The player sits on the root, the parent of the animated number.
    canvas->ani_Countdown = root->Add<engine::ClipPlayerComponent>(
        std::vector<std::shared_ptr<const engine::AnimationClip>>{pop});
}

void BuildControls(Context& c, engine::GameObject* root, const CharacterParts& player) {
    engine::Engine& e = c.e;
    BattleCanvas* canvas = c.canvas;
    Character* character = player.character;
    engine::GameObject* damage =
        w::Panel(e, "DamageOverlay", root, {0, 0}, {1920, 1080}, {0.8f, 0.05f, 0.05f, 0.35f});
    // The overlay covers the whole screen; if it caught touches, it would block the controls while
    // it shows.
    Passive(damage);
    canvas->obj_Damage = damage;

    // Parent of the touch controls, so they can be switched as one. The damage overlay, the aim
    // mark and the pause button hang on the root instead and are not affected by it.
    engine::GameObject* control = ui::MakeFill(e, "Controls", root);
    canvas->control = control;
    // The look pad on the right half, the shoot button on it.
    engine::GameObject* pad =
        ui::MakeRect(e, "LookPad", control, {1.0f, 0.5f}, {-480, -60}, {960, 960});
    // Alpha 0 keeps the pad invisible. Anchored to the right edge, 480 inwards and 960 wide, it
    // fills the right half of a 1920 screen. Its top ends at 420 above the middle, just below the
    // pause button, which starts at 430.
    pad->Add<engine::UiImage>()->color = {0, 0, 0, 0};
    engine::GameObject* shoot =
        ui::MakeRect(e, "Shoot_Btn", pad, {0.5f, 0.5f}, {250, -250}, {190, 190});
    shoot->Add<engine::UiImage>()->color = {0.9f, 0.3f, 0.25f, 0.8f};
    w::Label(e, "ShootText", shoot, {0, 0}, {180, 60}, "battle_shoot", 36);
    canvas->obj_Shoot = shoot;
    LookJoystick* look = pad->Add<LookJoystick>();
    look->baseRect = pad->Get<engine::UiRect>();
    // The shoot button has no click handler of its own: the look pad is given its rectangle and
    // reports presses through the two events below, so one component handles both aiming and
    // shooting.
    look->shoot_Btn = shoot->Get<engine::UiRect>();
    engine::Ref<Character> who(character);
    // Down and up come as a pair: the first turns shooting on, the second turns it off. Both look
    // the character up through the handle and do nothing once it is gone.
    look->shootDownEvent.AddListener([who] {
        if (Character* ch = who.Get()) ch->ShootState(true);
    });
    look->shootUpEvent.AddListener([who] {
        if (Character* ch = who.Get()) ch->ShootState(false);
    });
    // Connects the pad to the part that turns the view; a character built without one leaves the
    // pad unconnected.
    if (player.look != nullptr) player.look->joy = look;

    engine::GameObject* stick =
        ui::MakeRect(e, "MoveStick", control, {0.0f, 0.0f}, {220, 240}, {300, 300});
    stick->Add<engine::UiImage>()->color = {1, 1, 1, 0.18f};
    engine::GameObject* knob =
        ui::MakeRect(e, "MoveStick_Handle", stick, {0.5f, 0.5f}, {0, 0}, {120, 120});
    engine::UiImage* knobImage = knob->Add<engine::UiImage>();
    knobImage->color = {0.85f, 0.88f, 0.95f, 0.55f};
    // The handle lies on top of the stick, so it must let touches through to the stick, which
    // carries the joystick component.
    knobImage->raycastTarget = false;
    engine::VirtualJoystick* joystick = stick->Add<engine::VirtualJoystick>();
    joystick->handle = knob->Get<engine::UiRect>();
    if (character->movement) character->movement->joy = joystick;

    engine::GameObject* jump =
        ui::MakeRect(e, "Jump_Btn", control, {1.0f, 0.0f}, {-150, 420}, {160, 160});
    jump->Add<engine::UiImage>()->color = {0.3f, 0.6f, 0.95f, 0.8f};
    w::Label(e, "JumpText", jump, {0, 0}, {150, 50}, "battle_jump", 32);
    // The jump button does not go through Button_Click either; it carries an EnergyTool, which is
    // given the character's movement.
    EnergyTool* energy = jump->Add<EnergyTool>();
    energy->movement = character->movement;
    canvas->obj_Jump = jump;

    // The weapon: its icon and ammunition, the ammunition advert.
    engine::GameObject* weapon =
        w::Panel(e, "WeaponPanel", control, {640, -470}, {300, 110}, {0, 0, 0, 0.45f});
    Passive(weapon);
    canvas->obj_Weapon = weapon;
    canvas->img_WeaponIcon = w::Picture(e, "WeaponIcon", weapon, {-70, 0}, {140, 90}, "");
    // Icon and ammunition are children of the weapon panel and hide with it, while the ammunition
    // group can also be hidden alone.
    engine::GameObject* ammo = ui::MakeRect(e, "Ammo", weapon, {0.5f, 0.5f}, {90, 0}, {120, 90});
    canvas->obj_Ammo = ammo;
    canvas->text_WeaponAmmo = w::Plain(e, "AmmoText", ammo, {0, 0}, {120, 80}, "0", 48);
    canvas->obj_AmmoReward =
        Btn(c, "AmmoReward", control, {300, -470}, {260, 100}, "battle_ammo_reward", w::kOrange);
    // The paper's dash gauge and armour.
    engine::GameObject* gauge =
        ui::MakeRect(e, "Energy", control, {0.5f, 0.0f}, {0, 120}, {520, 50});
    canvas->obj_Energy = gauge;
    engine::UiImage* fill = w::Bar(e, "EnergyBar", gauge, {0, 0}, {500, 34}, w::kBlue);
    fill->fillMethod = engine::FillMethod::Horizontal;
    canvas->img_EnergyFill = fill;
    // The armour button answers to its BattleArmorItem, not to Button_Click.
    engine::GameObject* armorBtn =
        &w::Button(e, "Armor", control, {560, -250}, {170, 170}, "battle_armor", w::kGreen, {})
             ->Object();
    // Moves the label to the lower edge of the 170 high button, which leaves the middle free for
    // the seconds drawn by the armour item.
    w::PlaceLabel(*armorBtn, {0, -62}, {160, 40}, 28);
    BattleArmorItem* armor = armorBtn->Add<BattleArmorItem>();
    armor->button = armorBtn->Get<engine::Button>();
    engine::UiImage* overlay =
        w::Picture(e, "ArmorCd", armorBtn, {0, 0}, {170, 170}, "", {0, 0, 0, 0.75f});
    // A radial fill lets the dark overlay shrink like a clock face. The seconds text is a child of
    // this overlay, so it shows only while the overlay does.
    overlay->fillMethod = engine::FillMethod::Radial360;
    armor->cd_Img = overlay;
    armor->cd_Text = w::Plain(e, "ArmorCdText", &overlay->Object(), {0, 14}, {160, 80}, "", 60);
    // The button was made with an empty handler because the armour item did not exist yet; the
    // click is connected here, once it does.
    if (engine::Button* b = armorBtn->Get<engine::Button>()) {
        b->onClick.AddListener([ref = engine::Ref<BattleArmorItem>(armor)] {
            if (BattleArmorItem* a = ref.Get()) a->Clicked();
        });
    }
    // BattleReport reads the armour timer through this reference.
    canvas->armor = armor;
    // The aim mark.
    engine::GameObject* aim = ui::MakeRect(e, "Aim", root, {0.5f, 0.5f}, {0, 0}, {40, 40});
    engine::UiImage* mark = aim->Add<engine::UiImage>();
    mark->color = {1, 1, 1, 0.8f};
    // The mark is in the middle of the screen and overlaps the left edge of the look pad, so it
    // must not catch touches.
    mark->raycastTarget = false;
    canvas->obj_Aim = aim;
    Btn(c, "Setting", root, {870, 480}, {130, 100}, "battle_pause", w::kGrey);
}

void BuildPanels(Context& c, engine::GameObject* root, BattleRankItem& rank) {
    engine::Engine& e = c.e;
    BattleCanvas* canvas = c.canvas;
    // SETTING
    engine::GameObject* setting = Popup(c, "SettingPanel", root, {900, 600});
    w::Label(e, "SettingTitle", setting, {0, 220}, {600, 80}, "battle_setting", 56, w::kTitle);
    // "SettingClose" and "Home" reach Button_Click as they are written here.
    Btn(c, "SettingClose", setting, {-180, -200}, {300, 110}, "battle_continue", w::kGreen);
    Btn(c, "Home", setting, {180, -200}, {300, 110}, "battle_home", w::kBlue);
    // RESULT
    engine::GameObject* result = Popup(c, "ResultPanel", root, {1500, 900});
    canvas->text_ResultTitle =
        w::Plain(e, "ResultTitle", result, {0, 380}, {800, 90}, "", 64, w::kTitle);
    canvas->text_ResultLeft =
        w::Plain(e, "ResultLeft", result, {-380, 300}, {300, 80}, "0", 60, {0.55f, 0.8f, 1.0f, 1});
    canvas->text_ResultRight =
        w::Plain(e, "ResultRight", result, {380, 300}, {300, 80}, "0", 60, {1.0f, 0.6f, 0.55f, 1});
    w::Label(e, "ResultVs", result, {0, 300}, {200, 80}, "battle_vs", 48);
    // As with the top labels, the ranking writes straight into the canvas's result texts.
    rank.text_ResultLeft = canvas->text_ResultLeft;
    rank.text_ResultRight = canvas->text_ResultRight;
    // Six rows per side, mirrored around the middle, at y 200 down to -150. A row is 46 high, so
    // the last one ends at -173, just above the team toggles, whose top is at -175.
    for (int i = 0; i < 6; ++i) {
        const float y = 200 - 70 * static_cast<float>(i);
        rank.left_Infos.push_back(
            Row(c, "ResultLeftRow" + std::to_string(i), result, {-380, y}, 560, 38));
        rank.Right_Infos.push_back(
            Row(c, "ResultRightRow" + std::to_string(i), result, {380, y}, 560, 38));
    }
    engine::GameObject* buttons =
        ui::MakeRect(e, "ResultBtns", result, {0.5f, 0.5f}, {0, -330}, {1400, 130});
    // This group and DeadBtns below occupy the same place at y -330, so only one of them can
    // sensibly be visible at a time.
    canvas->obj_ResultBtns = buttons;
    // The five buttons are 240 wide and stand 270 apart, which leaves gaps of 30. Another one
    // needs new positions for the row.
    Btn(c, "Retry", buttons, {-560, 0}, {240, 100}, "battle_retry", w::kGreen);
    Btn(c, "Home", buttons, {-290, 0}, {240, 100}, "battle_home", w::kBlue);
    Btn(c, "ModeRun", buttons, {-20, 0}, {240, 100}, "battle_mode_run", w::kGrey);
    Btn(c, "ModeStar", buttons, {250, 0}, {240, 100}, "battle_mode_star", w::kGrey);
    Btn(c, "ModeSandbox", buttons, {520, 0}, {240, 100}, "battle_mode_sandbox", w::kGrey);
    engine::GameObject* teams =
        ui::MakeRect(e, "ResultTeams", result, {0.5f, 0.5f}, {0, -220}, {800, 90});
    canvas->obj_Teams = teams;
    const char* keys[2] = {"battle_team_human", "battle_team_paper"};
    // Index 0 is the human side and index 1 the paper side, while the object names count from 1.
    // The index in canvas->teams follows this order.
    for (int i = 0; i < 2; ++i) {
        engine::Toggle* toggle = ui::MakeToggle(e, "Team" + std::to_string(i + 1), teams,
                                                {-200 + 400 * static_cast<float>(i), 0}, {360, 80},
                                                w::Authored(keys[i]));
        w::Localise(toggle->Object(), keys[i]);
        canvas->teams.emplace_back(toggle);
    }
    // Needs a second loop, because each listener holds a handle to the other toggle and both must
    // exist first.
    for (int i = 0; i < 2; ++i) {
        engine::Ref<engine::Toggle> self = canvas->teams[static_cast<std::size_t>(i)];
        engine::Ref<engine::Toggle> other = canvas->teams[static_cast<std::size_t>(1 - i)];
        self->onValueChanged.AddListener(
            [self, other, ref = engine::Ref<BattleCanvas>(canvas)](bool on) {
                // The two sides work as one choice: one toggle on at a time.
                engine::Toggle* o = other.Get();
                // Turning Team2 on turns Team1 off, and turning Team1 off turns Team2 on, so one
                // side stays chosen. The change is made without notifying; otherwise the other
                // toggle's listener would run too and report the choice a second time.
                if (o != nullptr && o->IsOn() == on) o->SetIsOnWithoutNotify(!on);
                // Called after the other toggle was corrected, so the canvas finds exactly one of
                // the two on.
                if (BattleCanvas* cv = ref.Get()) cv->Set_TeamSelected();
            });
    }
    engine::GameObject* dead =
        ui::MakeRect(e, "DeadBtns", result, {0.5f, 0.5f}, {0, -330}, {900, 130});
    canvas->obj_DeadBtns = dead;
    Btn(c, "Revive", dead, {-200, 0}, {340, 110}, "battle_revive", w::kGreen);
    Btn(c, "ReviveReward", dead, {200, 0}, {340, 110}, "battle_revive_reward", w::kOrange);
    // Panels are picked by their position here, so the order has to stay in step with the enum.
    canvas->popups = {setting, result};
}

}  // namespace

void BuildScreens(Context& c, const CharacterParts& player) {
    engine::Engine& e = c.e;
    engine::GameObject* root = ui::MakeCanvas(e, "BattleCanvas");
    // Set before the builders run: they store their widgets in it, and Press takes its handle from
    // it. A button made earlier would hold an empty handle and ignore clicks.
    c.canvas = root->Add<BattleCanvas>();
    BattleRankItem& rank = *c.mgr->rank;
    rank.leftPrefix = w::Authored("battle_own_kills");
    rank.rightPrefix = w::Authored("battle_other_kills");
    // The authored text is the fallback; a translation replaces it only when the current language
    // has one.
    if (auto text = LocalizationManager::GetInstance().GetValue("battle_own_kills"))
        rank.leftPrefix = *text;
    if (auto text = LocalizationManager::GetInstance().GetValue("battle_other_kills"))
        rank.rightPrefix = *text;
    // Controls come first and the panels last, which puts the popups after everything else among
    // the root's children.
    BuildControls(c, root, player);
    BuildTop(c, root, rank);
    BuildPanels(c, root, rank);
    const engine::Resources* resources = e.Service<engine::Resources>();
    engine::AudioPlayerComponent* audio = root->Add<engine::AudioPlayerComponent>();
    // Clicks and countdown share one audio player but have separate clips. Without resources the
    // clips stay unset and the screen is still built.
    c.canvas->audio_Click = audio;
    c.canvas->audio_Countdown = audio;
    if (resources != nullptr) {
        c.canvas->clip_Click = engine::AudioClip::Load(*resources, "Sounds/classic/hub_click");
        c.canvas->clip_Countdown =
            engine::AudioClip::Load(*resources, "Sounds/classic/battle_countdown");
    }
}

}  // namespace Classic::battle_build

// The Star screens: the HUD and controls, the five popups in STAR_POPUPS order, the ranked
// rows and their clips, the toast and the advert dialog. Every button calls
// StarCanvas::Button_Click with its object's name (cards Get_Buff, rewards Get_Reward).
#include <memory>

#include "classic/Camera_Rotation.h"
#include "classic/Character.h"
#include "classic/Character_Movement.h"
#include "classic/EnergyTool.h"
#include "classic/LookJoystick.h"
#include "classic/MessageMgr.h"
#include "classic/RankUIItem.h"
#include "classic/scenes/HubWidgets.h"
#include "classic/star/StarCanvas.h"
#include "classic/star/StarMgr.h"
#include "classic/star/scene/StarBuild.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/ClipPlayerComponent.h"
#include "engine/audio/AudioPlayerComponent.h"
#include "engine/core/Engine.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuild.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/VirtualJoystick.h"

namespace Classic::star {

namespace {

namespace ui = engine::ui;
namespace w = widgets;

using Click = std::function<void()>;

// The click holds a Ref and looks the canvas up at each press, so a press after the canvas has
// gone does nothing. The name is stored in the closure, so the caller's string need not live on.
Click Press(StarCanvas* canvas, std::string name) {
    return [ref = engine::Ref<StarCanvas>(canvas), name] {
        if (StarCanvas* c = ref.Get()) c->Button_Click(name);
    };
}

// The object's name is also the command sent to Button_Click, so renaming a button changes what it
// does. Two buttons may share a name to share a command, as the two "Home" buttons do. Needs
// c.canvas to be set.
engine::GameObject* Btn(Context& c, const std::string& name, engine::GameObject* parent,
                        glm::vec2 at, glm::vec2 size, const std::string& key, engine::Color color) {
    return &w::Button(c.e, name, parent, at, size, key, color, Press(c.canvas, name))->Object();
}

// Returns the full-screen shade, not the box: hiding the shade hides the whole popup. The box must
// stay the first child created under it, because Box finds it by index.
engine::GameObject* Popup(Context& c, const std::string& name, engine::GameObject* root,
                          glm::vec2 size) {
    engine::GameObject* shade = w::Panel(c.e, name, root, {0, 0}, {1920, 1080}, {0, 0, 0, 0.55f});
    w::Panel(c.e, name + "Box", shade, {0, 0}, size, w::kPanel);
    return shade;
}

// A backdrop that lets touches through to the controls below it.
void Passive(engine::GameObject* panel) {
    if (engine::Panel* p = panel->Get<engine::Panel>()) p->raycastTarget = false;
}

// Relies on the order in Popup. A child put under the shade before the box would be returned
// instead.
engine::GameObject* Box(engine::GameObject* popup) {
    return popup->Child(0);
}

// "RankingNo1/2/3/5": the player's badge pops in over a row (1..3) or below the list (5).
std::vector<std::shared_ptr<const engine::AnimationClip>> RankingClips() {
    std::vector<std::shared_ptr<const engine::AnimationClip>> clips;
    // The list index is not the place: place 5 is the fourth clip, index 3, and there is no clip
    // for 4.
    for (int n : {1, 2, 3, 5}) {
        auto clip =
            std::make_shared<engine::AnimationClip>("RankingNo" + std::to_string(n), 0.6f, false);
        // Gives 230, 130 and 30 for places 1 to 3 and -300 for 5. These are the heights at which
        // BuildResult puts the first three rows and the player's own row, so moving a row means
        // changing this too.
        const float y = n == 5 ? -300.0f : 230.0f - 100.0f * static_cast<float>(n - 1);
        // Both keys hold the same point, so the badge stands at its row from the first moment and
        // does not slide in. "Badge" must match the name of the object that BuildResult creates
        // beside the rows.
        clip->AddPositionKeys("Badge", {{0, {-520, y, 0}}, {0.6f, {-520, y, 0}}});
        // Grows from 0.2 to 1.25 in 0.35 seconds, then settles at 1 at 0.6, the length of the
        // clip. As the clip does not loop, the badge ends at its normal size.
        clip->AddScaleKeys("Badge",
                           {{0, {0.2f, 0.2f, 1}}, {0.35f, {1.25f, 1.25f, 1}}, {0.6f, {1, 1, 1}}});
        clips.push_back(std::move(clip));
    }
    return clips;
}

// The background picture is the row itself: the texts are its children and RankUIItem sits on its
// object. The texts start empty and are reached later through the pointers stored here.
RankUIItem* RankRow(Context& c, const std::string& name, engine::GameObject* parent, glm::vec2 at) {
    engine::UiImage* mask =
        w::Picture(c.e, name, parent, at, {900, 84}, "", {0.2f, 0.25f, 0.45f, 1});
    RankUIItem* row = mask->Object().Add<RankUIItem>();
    row->img_Mask = mask;
    row->text_Rank =
        w::Plain(c.e, name + "Place", &mask->Object(), {-360, 0}, {160, 70}, "", 40, w::kTitle);
    row->text_Name = w::Plain(c.e, name + "Name", &mask->Object(), {-20, 0}, {420, 70}, "", 40);
    row->text_Score = w::Plain(c.e, name + "Score", &mask->Object(), {330, 0}, {220, 70}, "", 40);
    return row;
}

// The movement stick (left), the look pad over the right half with its fire button, and the
// jet-pack button, wired to the player's movement, look rig and trigger.
void BuildSticks(Context& c, engine::GameObject* control) {
    engine::Engine& e = c.e;
    // Anchored to the middle of the right edge and moved in by half its width of 960, so it covers
    // the right half of a 1920-wide canvas. Vertically it runs from -540 to 420, which leaves the
    // top 120 units of a 1080-high canvas free.
    engine::GameObject* look =
        ui::MakeRect(e, "LookPad", control, {1.0f, 0.5f}, {-480, -60}, {960, 960});
    // Alpha 0 makes the pad invisible, but raycastTarget is not turned off as it is for the knob
    // below, so the pad can still take touches.
    look->Add<engine::UiImage>()->color = {1, 1, 1, 0.0f};
    c.canvas->characterLooked = look;
    // A child of the look pad, so its offset counts from the pad's centre and it moves with the
    // pad.
    engine::GameObject* shoot =
        ui::MakeRect(e, "Shoot_Btn", look, {0.5f, 0.5f}, {160, -300}, {190, 190});
    shoot->Add<engine::UiImage>()->color = {0.90f, 0.30f, 0.25f, 0.85f};
    engine::GameObject* base =
        ui::MakeRect(e, "MoveStick", control, {0.5f, 0.5f}, {-700, -300}, {320, 320});
    base->Add<engine::UiImage>()->color = {1, 1, 1, 0.18f};
    engine::GameObject* knob =
        ui::MakeRect(e, "MoveStick_Handle", base, {0.5f, 0.5f}, {0, 0}, {134, 134});
    engine::UiImage* knobImage = knob->Add<engine::UiImage>();
    knobImage->color = {1, 1, 1, 0.55f};
    // The joystick component sits on the base, so the knob must not catch the touch that is meant
    // for it.
    knobImage->raycastTarget = false;
    engine::VirtualJoystick* stick = base->Add<engine::VirtualJoystick>();
    stick->handle = knob->Get<engine::UiRect>();
    engine::GameObject* jump =
        ui::MakeRect(e, "Jump_Btn", control, {0.5f, 0.5f}, {660, -120}, {150, 150});
    jump->Add<engine::UiImage>()->color = {0.35f, 0.80f, 0.45f, 0.85f};
    // A label covers its whole button, so it too gives up its raycasts; otherwise a press on the
    // text would not reach the button.
    for (auto [button, key] : {std::pair{shoot, "star_shoot"}, std::pair{jump, "star_jump"}}) {
        const glm::vec2 size = button->Get<engine::UiRect>()->size;
        engine::Text* label = w::Label(e, button->Name() + "_Text", button, {0, 0}, size, key, 40);
        label->raycastTarget = false;
    }

    // Without a player the controls stay visible but unconnected. Everything above this point
    // needs only the canvas, everything below needs the character.
    Character* character = c.player != nullptr ? c.player->Get<Character>() : nullptr;
    if (character == nullptr) return;
    if (Character_Movement* feet = character->movement.Get()) feet->joy = stick;
    LookJoystick* pad = look->Add<LookJoystick>();
    pad->baseRect = look->Get<engine::UiRect>();
    pad->shoot_Btn = shoot->Get<engine::UiRect>();
    // The listeners keep a Ref instead of the raw pointer, so letting go of the button after the
    // character is gone does nothing.
    const engine::Ref<Character> who(character);
    pad->shootDownEvent.AddListener([who] {
        if (Character* ch = who.Get()) ch->ShootState(true);
    });
    // The pair of ShootState(true): without it the trigger would stay held after the finger lifts.
    pad->shootUpEvent.AddListener([who] {
        if (Character* ch = who.Get()) ch->ShootState(false);
    });
    // The look rig reads from the pad, so c.look must come from the same player that BuildPlayer
    // made; with no rig the pad stays unconnected while the fire button still works.
    if (c.look != nullptr) c.look->joy = pad;
    jump->Add<EnergyTool>()->movement = character->movement;
}

// HUD and Controls are siblings under the root, so hiding Controls takes away the sticks and the
// in-match rewards while score, health and timer stay up.
void BuildHud(Context& c, engine::GameObject* root) {
    StarCanvas* canvas = c.canvas;
    engine::Engine& e = c.e;
    engine::GameObject* hud = ui::MakeFill(e, "HUD", root);
    Passive(w::Panel(e, "ScoreBack", hud, {0, 480}, {520, 96}, {0, 0, 0, 0.45f}));
    w::Label(e, "ScoreTitle", hud, {-170, 480}, {160, 80}, "star_score", 40, w::kTitle);
    canvas->text_Score = w::Plain(e, "ScoreText", hud, {60, 480}, {300, 80}, "0", 52);
    engine::GameObject* healthBlock =
        w::Panel(e, "HealthBlock", hud, {-760, 480}, {340, 96}, {0, 0, 0, 0.45f});
    Passive(healthBlock);
    w::Picture(e, "HealthIcon", healthBlock, {-120, 0}, {70, 70}, "", w::kRed);
    canvas->text_Health = w::Plain(e, "HealthText", healthBlock, {40, 0}, {220, 80}, "100", 52);
    engine::GameObject* timer =
        w::Panel(e, "TimerBlock", hud, {0, 380}, {260, 80}, {0, 0, 0, 0.45f});
    Passive(timer);
    // The ranked timer and the endless level text share the spot at (0, 380), so showing both at
    // once would draw one over the other. "5:00" and the level text are only the first contents.
    canvas->rank.obj_Timer = timer;
    canvas->rank.text_Timer = w::Plain(e, "TimerText", timer, {0, 0}, {240, 76}, "5:00", 50);
    canvas->endless.text_LvInfo =
        w::Plain(e, "LevelText", hud, {0, 380}, {400, 76}, "等级：1", 48, w::kTitle);
    engine::GameObject* plus = ui::MakeRect(e, "ScoreTool", hud, {0.5f, 0.5f}, {0, 250}, {300, 90});
    canvas->tool_ScoreText =
        w::Plain(e, "ScorePlus", plus, {0, 0}, {300, 90}, "+100", 64, w::kOrange);
    canvas->tool_Score = plus;
    // Hidden from the start; tool_Score is the object to show and tool_ScoreText the text to set
    // when points are gained.
    plus->SetActive(false);

    engine::GameObject* control = ui::MakeFill(e, "Controls", root);
    canvas->control = control;
    // BuildSticks stores the look pad in the canvas as well, so c.canvas must be set by now.
    BuildSticks(c, control);
    // The pause button stays up while the controls hide (a boss intro, the cards).
    Btn(c, "Setting", hud, {860, 470}, {130, 110}, "star_pause", w::kGrey);
    // The in-match rewards down the right edge; the weapon offer shows the offered gun.
    const char* rewardKeys[4] = {"star_reward_energy", "star_reward_weapon", "star_reward_health",
                                 "star_reward_allies"};
    for (int i = 0; i < 4; ++i) {
        const std::string name = "Reward" + std::to_string(i);
        // The blocks stand at heights 280, 130, -20 and -170. Each is 130 high, which leaves 20
        // between neighbours.
        const glm::vec2 at{850, 280 - 150 * static_cast<float>(i)};
        engine::GameObject* holder =
            ui::MakeRect(e, name + "Block", control, {0.5f, 0.5f}, at, {190, 130});
        engine::Button* button =
            w::Button(e, name, holder, {0, 0}, {190, 130}, rewardKeys[i],
                      i == 1 ? w::kOrange : w::kBlue, [ref = engine::Ref<StarCanvas>(canvas), i] {
                          if (StarCanvas* s = ref.Get()) s->Get_Reward(i);
                      });
        // Moves the label to the lower edge, since the picture takes the middle of the button.
        w::PlaceLabel(button->Object(), {0, -42}, {180, 40}, 28);
        if (i == 1) {
            // Starts without a picture, because the offered gun changes; the canvas keeps the
            // pointer to set it.
            canvas->weaponImg =
                w::Picture(e, "WeaponOffer", &button->Object(), {0, 14}, {150, 80}, "");
        } else {
            // Fuel, medkit and allies share the pictures of the matching buffs.
            const int picture = i == 0 ? 5 : i == 2 ? 2 : 7;
            w::Picture(e, name + "Icon", &button->Object(), {0, 14}, {80, 80},
                       Art::BuffIcon(picture));
        }
    }
}

void BuildSetting(Context& c, engine::GameObject* root) {
    engine::GameObject* popup = Popup(c, "SettingPanel", root, {760, 560});
    engine::GameObject* box = Box(popup);
    w::Label(c.e, "SettingTitle", box, {0, 200}, {700, 90}, "star_paused", 64, w::kTitle);
    Btn(c, "SettingClose", box, {0, 40}, {420, 110}, "star_resume", w::kGreen);
    // Home and Result lie on the same spot, so just one of them should be visible at a time. The
    // canvas keeps both objects so that it can switch between them.
    c.canvas->endless.btn_Home = Btn(c, "Home", box, {0, -120}, {420, 110}, "star_home", w::kGrey);
    c.canvas->endless.btn_Result =
        Btn(c, "Result", box, {0, -120}, {420, 110}, "star_finish", w::kOrange);
    // The position in this list is the popup's STAR_POPUPS value. Each popup builder adds exactly
    // one entry, so the order of the calls in BuildScreens decides the index.
    c.canvas->popups.emplace_back(popup);
}

void BuildTips(Context& c, engine::GameObject* root) {
    engine::GameObject* popup = Popup(c, "TipsPanel", root, {1000, 520});
    engine::GameObject* box = Box(popup);
    w::Label(c.e, "TipsTitle", box, {0, 180}, {900, 90}, "star_title", 64, w::kTitle);
    // Empty here; the canvas fills it through text_Tip.
    c.canvas->text_Tip = w::Plain(c.e, "TipText", box, {0, 40}, {900, 100}, "", 48);
    Btn(c, "Continue", box, {0, -150}, {420, 120}, "star_start", w::kGreen);
    c.canvas->popups.emplace_back(popup);
}

// Builds one panel for all three variants. The score block and the ranking block lie in the same
// place, as do the endless and challenge lines within the score block, so the canvas keeps a
// handle on each to show the ones that fit the mode.
void BuildResult(Context& c, engine::GameObject* root) {
    engine::Engine& e = c.e;
    StarCanvas* canvas = c.canvas;
    engine::GameObject* popup = Popup(c, "ResultPanel", root, {1500, 960});
    engine::GameObject* box = Box(popup);
    w::Label(e, "ResultTitle", box, {0, 400}, {900, 90}, "star_result", 64, w::kTitle);

    // Score block (endless, challenge).
    engine::GameObject* scores =
        ui::MakeRect(e, "ScoreContent", box, {0.5f, 0.5f}, {0, 60}, {1400, 600});
    canvas->obj_ScoreContent = scores;
    canvas->text_ResultScore =
        w::Plain(e, "ResultGrade", scores, {0, 200}, {400, 180}, "D", 150, w::kOrange);
    w::Label(e, "ResultBossesTitle", scores, {-320, 60}, {300, 60}, "star_bosses", 40);
    canvas->text_Result1 = w::Plain(e, "ResultBosses", scores, {-320, 0}, {300, 70}, "0", 56);
    w::Label(e, "ResultEnemiesTitle", scores, {320, 60}, {300, 60}, "star_enemies", 40);
    canvas->text_Result2 = w::Plain(e, "ResultEnemies", scores, {320, 0}, {300, 70}, "0", 56);
    // Shares its place with ChallengeDesc below; the reward and ranking boxes likewise overlap the
    // weapon progress.
    engine::GameObject* endlessDesc =
        ui::MakeRect(e, "EndlessDesc", scores, {0.5f, 0.5f}, {0, -100}, {900, 80});
    canvas->endless.obj_ResultDesc = endlessDesc;
    w::Label(e, "EndlessScoreTitle", endlessDesc, {-160, 0}, {300, 70}, "star_score", 42);
    canvas->endless.text_ResultScore =
        w::Plain(e, "EndlessScore", endlessDesc, {120, 0}, {300, 70}, "0", 52);
    engine::GameObject* reward =
        ui::MakeRect(e, "EndlessReward", scores, {0.5f, 0.5f}, {-250, -200}, {400, 90});
    canvas->endless.obj_Reward = reward;
    w::Picture(e, "EndlessRewardCoin", reward, {-80, 0}, {80, 80}, "UI/classic/coin.png");
    canvas->endless.text_Reward =
        w::Plain(e, "RewardText", reward, {60, 0}, {200, 80}, "x0", 52, w::kTitle);
    engine::GameObject* ranking =
        ui::MakeRect(e, "EndlessRanking", scores, {0.5f, 0.5f}, {260, -200}, {600, 80});
    canvas->endless.obj_Ranking = ranking;
    canvas->endless.text_Ranking = w::Plain(e, "RankingText", ranking, {0, 0}, {600, 80}, "", 40);
    engine::GameObject* challengeDesc =
        ui::MakeRect(e, "ChallengeDesc", scores, {0.5f, 0.5f}, {0, -100}, {900, 80});
    canvas->challenge.obj_ResultDesc = challengeDesc;
    w::Label(e, "HealthLeftTitle", challengeDesc, {-160, 0}, {300, 70}, "star_health_left", 42);
    canvas->challenge.text_ResultScore =
        w::Plain(e, "HealthLeft", challengeDesc, {120, 0}, {300, 70}, "0", 52);
    engine::GameObject* progress =
        ui::MakeRect(e, "WeaponProgress", scores, {0.5f, 0.5f}, {0, -215}, {1000, 130});
    canvas->challenge.weapon_Reward = progress;
    // The two weapon pictures stand at either end of the bar: the bar reaches 260 from the middle
    // and the pictures begin at 310, which leaves 50 between them.
    canvas->challenge.weapon_Lock =
        w::Picture(e, "NextWeaponLock", progress, {-400, 0}, {180, 110}, "");
    canvas->challenge.weapon_Icon =
        w::Picture(e, "NextWeaponIcon", progress, {400, 0}, {180, 110}, "");
    canvas->challenge.weapon_Fill =
        w::Bar(e, "ProgressBar", progress, {0, 0}, {520, 40}, w::kGreen);
    // The canvas stores the label's object, not the text, because only its visibility has to
    // change.
    canvas->challenge.weapon_New =
        &w::Label(e, "NewWeapon", progress, {0, 60}, {400, 60}, "star_new_weapon", 44, w::kOrange)
             ->Object();

    // Ranking block (ranked): five rows, the player's own row and the badge clips.
    engine::GameObject* rows =
        ui::MakeRect(e, "RankingContent", box, {0.5f, 0.5f}, {0, 60}, {1400, 640});
    canvas->obj_RankingContent = rows;
    // Rows stand at 230, 130, 30, -70 and -170. The list is in order of place, so items[0] is
    // first place, and RankingClips uses the same spacing.
    for (int i = 0; i < 5; ++i) {
        canvas->rank.items.emplace_back(RankRow(c, "RankRow" + std::to_string(i + 1), rows,
                                                {0, 230 - 100 * static_cast<float>(i)}));
    }
    // The player's own row stands apart at -300, the height of the "RankingNo5" clip.
    canvas->rank.item = RankRow(c, "RankOwn", rows, {0, -300});
    // Must be a child of the object that carries the clip player and keep this name, because the
    // clips address it as "Badge".
    engine::GameObject* badge =
        ui::MakeRect(e, "Badge", rows, {0.5f, 0.5f}, {-520, -300}, {90, 90});
    badge->Add<engine::UiImage>()->picture = "UI/classic/star_lit.png";
    canvas->rank.com_Animation = rows->Add<engine::ClipPlayerComponent>(RankingClips());
    canvas->colors = {{0.20f, 0.25f, 0.45f, 1}, {0.26f, 0.32f, 0.55f, 1}, {0.85f, 0.55f, 0.15f, 1}};

    // The way out: play again, the other variants and modes, the endless ranking.
    const float y = -380;
    // Seven places 210 apart, from -630 to 630. The buttons are 200 wide, so there are 10 units
    // between them, and the last one ends at 730, inside the box's half width of 750. An eighth
    // would not fit.
    const auto x = [](int i) { return -630.0f + 210.0f * static_cast<float>(i); };
    Btn(c, "Retry", box, {x(0), y}, {200, 96}, "star_retry", w::kGreen);
    Btn(c, "Home", box, {x(1), y}, {200, 96}, "star_home", w::kGrey);
    // The Endless and Challenge buttons are stored because the canvas must reach them later; the
    // other buttons of this row work through their names alone.
    canvas->endless.btn_Endless =
        Btn(c, "Endless", box, {x(2), y}, {200, 96}, "star_endless", w::kBlue);
    canvas->challenge.btn_Challenge =
        Btn(c, "Challenge", box, {x(3), y}, {200, 96}, "star_challenge", w::kBlue);
    Btn(c, "Rank", box, {x(4), y}, {200, 96}, "star_ranked", w::kBlue);
    Btn(c, "ModeGame", box, {x(5), y}, {200, 96}, "star_mode_game", w::kOrange);
    Btn(c, "ModeRun", box, {x(6), y}, {200, 96}, "star_mode_run", w::kOrange);
    // Sends "Rank2", a different command from the "Rank" button in the row below.
    Btn(c, "Rank2", box, {600, 400}, {220, 90}, "star_rank2", w::kGrey);
    canvas->popups.emplace_back(popup);
}

void BuildRevive(Context& c, engine::GameObject* root) {
    engine::GameObject* popup = Popup(c, "RevivePanel", root, {900, 620});
    engine::GameObject* box = Box(popup);
    w::Label(c.e, "ReviveTitle", box, {0, 220}, {800, 90}, "star_revive_title", 60, w::kTitle);
    w::Picture(c.e, "ReviveCoinIcon", box, {-60, 80}, {90, 90}, "UI/classic/coin.png");
    c.canvas->text_ReviveCoin = w::Plain(c.e, "ReviveCoinText", box, {60, 80}, {200, 90}, "0", 60);
    // Paying with coins and the other way to revive are two buttons on the same spot. The canvas
    // holds both so that one can be hidden while the other shows.
    c.canvas->btn_Revive =
        Btn(c, "Revive", box, {0, -70}, {460, 120}, "star_revive_coin", w::kGreen);
    c.canvas->btn_Reward =
        Btn(c, "ReviveReward", box, {0, -70}, {460, 120}, "star_revive_video", w::kOrange);
    Btn(c, "Cancel", box, {0, -220}, {300, 90}, "star_give_up", w::kGrey);
    c.canvas->popups.emplace_back(popup);
}

void BuildBuff(Context& c, engine::GameObject* root) {
    engine::Engine& e = c.e;
    engine::GameObject* popup = Popup(c, "BuffPanel", root, {1500, 760});
    engine::GameObject* box = Box(popup);
    c.canvas->endless.text_BuffInfo =
        w::Plain(e, "BuffTitle", box, {0, 300}, {1200, 100}, "", 64, w::kTitle);
    // Cards count from 1, both in their names and in the number given to Get_Buff, while img_Buffs
    // and text_Buffs count from 0: card 1 is entry 0.
    for (int k = 1; k <= 3; ++k) {
        const std::string name = "Buff" + std::to_string(k);
        // The centres are at -460, 0 and 460, and a card is 400 wide, so there are 60 units
        // between cards.
        engine::Button* card =
            w::Button(e, name, box, {-460 + 460 * static_cast<float>(k - 1), -20}, {400, 560},
                      "star_pick", w::kCard, [ref = engine::Ref<StarCanvas>(c.canvas), k] {
                          if (StarCanvas* s = ref.Get()) s->Get_Buff(k);
                      });
        w::PlaceLabel(card->Object(), {0, -230}, {300, 60}, 36);
        c.canvas->endless.img_Buffs.emplace_back(
            w::Picture(e, name + "Img", &card->Object(), {0, 110}, {220, 220}, ""));
        c.canvas->endless.text_Buffs.emplace_back(
            w::Plain(e, name + "Text", &card->Object(), {0, -90}, {360, 160}, "", 40));
    }
    // The index is the buff's number: entry 0 is picture 0 and entry 9 is picture 9. A new buff
    // needs its picture and a higher count here.
    for (int i = 0; i < 10; ++i)
        c.canvas->endless.buff_Icons.push_back(Art::BuffIcon(i));
    c.canvas->popups.emplace_back(popup);
}

// Builds the toast and the dialog under a holder of their own, outside the popups list, so that
// they have no STAR_POPUPS value and can show over any popup.
void BuildMessages(Context& c, engine::GameObject* root) {
    engine::Engine& e = c.e;
    engine::GameObject* holder = ui::MakeFill(e, "Messages", root);
    MessageMgr* messages = holder->Add<MessageMgr>();
    engine::GameObject* dialog =
        w::Panel(e, "Dialog", holder, {0, 0}, {1920, 1080}, {0, 0, 0, 0.65f});
    engine::GameObject* box = w::Panel(e, "DialogBox", dialog, {0, 0}, {900, 640}, w::kPanel);
    // The index picks the picture: 0 to 5 are weapons, 6 is the ship and 7 the turret. All eight
    // lie on the same spot, so only one should be visible at a time.
    for (int i = 0; i < 8; ++i) {
        const std::string picture = i < 6    ? Art::WeaponIcon(i)
                                    : i == 6 ? "UI/classic/ship.png"
                                             : "UI/classic/turret.png";
        messages->icons.push_back(
            &w::Picture(e, "DialogIcon" + std::to_string(i), box, {0, 100}, {360, 240}, picture)
                 ->Object());
    }
    messages->dialogTitle = w::Plain(e, "DialogTitle", box, {0, 260}, {840, 80}, "", 46, w::kTitle);
    messages->timeText =
        w::Plain(e, "DialogTime", box, {330, 100}, {120, 120}, "3", 84, w::kOrange);
    // One Ref serves both buttons. Each handler copies it and checks it at the press, so a press
    // after the manager is gone does nothing.
    const engine::Ref<MessageMgr> ref(messages);
    w::Button(e, "DialogYes", box, {180, -220}, {320, 110}, "dialog_yes", w::kGreen, [ref] {
        if (MessageMgr* m = ref.Get()) m->Dialog_Yes();
    });
    w::Button(e, "DialogNo", box, {-180, -220}, {320, 110}, "dialog_no", w::kGrey, [ref] {
        if (MessageMgr* m = ref.Get()) m->Dialog_No();
    });
    messages->dialog = dialog;
    engine::GameObject* toast =
        w::Panel(e, "Toast", holder, {0, 300}, {900, 110}, {0.02f, 0.02f, 0.05f, 0.85f});
    // A toast appears over a running match, so its backdrop must not swallow touches meant for the
    // controls.
    Passive(toast);
    messages->message = w::Plain(e, "ToastText", toast, {0, 0}, {860, 100}, "", 46);
    messages->content = toast;
}

}  // namespace

// Creates the canvas first and puts it in the context, because every button built afterwards
// captures c.canvas. The player should exist by now, or the sticks stay unconnected.
void BuildScreens(Context& c) {
    engine::Engine& e = c.e;
    engine::GameObject* root = ui::MakeCanvas(e, "StarCanvas");
    StarCanvas* canvas = root->Add<StarCanvas>();
    c.canvas = canvas;
    // Icons and silhouettes are filled together, so one weapon index serves both lists: weapon 3
    // has its icon and its shadow at entry 3.
    for (int i = 0; i < 13; ++i) {
        canvas->weapon_Icons.push_back(Art::WeaponIcon(i));
        canvas->weapon_Masks.push_back(Art::WeaponSilhouette(i));
    }
    // Without a Resources service clip_Click keeps its initial value; the audio player below is
    // added either way.
    if (const engine::Resources* resources = e.Service<engine::Resources>()) {
        canvas->clip_Click = engine::AudioClip::Load(*resources, "Sounds/classic/hub_click");
    }
    canvas->audio_Click = root->Add<engine::AudioPlayerComponent>();
    BuildHud(c, root);
    // STAR_POPUPS order: SETTING, TIPS, RESULT, REVIVE, BUFF.
    BuildSetting(c, root);
    BuildTips(c, root);
    BuildResult(c, root);
    BuildRevive(c, root);
    BuildBuff(c, root);
    // Popups are hidden only after all of them are built, so each starts closed until the canvas
    // opens it. The messages come after this loop and are not touched by it.
    for (const engine::ObjectRef& p : canvas->popups) {
        if (engine::GameObject* panel = p.Get()) panel->SetActive(false);
    }
    BuildMessages(c, root);
}

}  // namespace Classic::star

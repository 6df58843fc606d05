/*
 * Turns match events into what the player sees and button names into actions. Callers push values
 * in through the Set_ and Update_ methods, which skip widgets that are not wired, while
 * Button_Click sends presses on to the manager, the advert call or a scene change. The side in
 * DataMgr::BattleTeamIndex decides which controls OnStart leaves visible. Panels go through
 * Open_Popup, so one replaces another.
 */
#include "classic/battle/BattleCanvas.h"

#include <cstdio>

#include "classic/Character.h"
#include "classic/DataMgr.h"
#include "classic/LocalizationManager.h"
#include "classic/Weapon.h"
#include "classic/battle/BattleArmorItem.h"
#include "classic/battle/BattleMgr.h"
#include "engine/anim/ClipPlayerComponent.h"
#include "engine/audio/AudioPlayerComponent.h"
#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiImage.h"
#include "shell/Constant.h"

namespace Classic {

namespace {

void SetShown(const engine::ObjectRef& ref, bool shown) {
    if (engine::GameObject* object = ref.Get()) object->SetActive(shown);
}

void SetText(const engine::Ref<engine::Text>& ref, const std::string& text) {
    if (engine::Text* t = ref.Get()) t->text = text;
}

// The text of `key` in the language in use, `fallback` without one.
std::string Say(const std::string& key, const std::string& fallback) {
    return LocalizationManager::GetInstance().GetValue(key).value_or(fallback);
}

}  // namespace

void BattleCanvas::OnCreated() {
    // The first canvas keeps the instance. A refused one never registers, so its own OnDestroyed
    // leaves the first one's entry alone.
    if (instance && instance.Get() != this) {
        engine::Log::Warning("BattleCanvas: a second canvas is refused");
        OwnerEngine().Destroy(this);
        return;
    }
    instance = engine::Ref<BattleCanvas>(this);
}

void BattleCanvas::OnDestroyed() {
    // The message callback captures this, so it must not outlive the canvas.
    OwnerEngine().Timers().Cancel(messageTimer_);
    if (instance.Get() == this) instance = {};
}

void BattleCanvas::OnStart() {
    Open_Popup(BATTLE_POPUPS::NONE);
    const bool paper = DataMgr::BattleTeamIndex == 1;
    if (paper) {
        SetShown(obj_Weapon, false);
        SetShown(obj_Shoot, false);
        SetShown(obj_Ammo, false);
    }
    // The human player starts with the main gun's ammunition on show.
    if (!paper) {
        // The label and the manager's count start from the same gun amount, because the ammo
        // reward is later added to the count, not to the label.
        if (const Weapon* gun = Character::MainWeapon()) {
            Set_WeaponInfo(true, gun->icon, gun->amount);
            BattleMgr::SetWeaponAmmoStatic(gun->amount);
        }
    }
    SetShown(obj_Aim, !paper);
    SetShown(obj_AmmoReward, !paper);
    SetShown(obj_Energy, paper);
    if (BattleArmorItem* a = armor.Get()) a->Object().SetActive(paper);
    SetShown(obj_Message, false);
    if (engine::Text* t = text_Countdown.Get()) t->Object().SetActive(false);
    message.clear();
}

void BattleCanvas::PlayClick() {
    const int volume = DataMgr::Volume();
    engine::AudioPlayerComponent* audio = audio_Click.Get();
    // Volume is a percentage: 50 plays the clip at 0.5, and 0 skips it.
    if (volume <= 0 || audio == nullptr || !clip_Click) return;
    audio->Player().PlayOneShot(*clip_Click, static_cast<float>(volume) / 100.0f);
}

void BattleCanvas::Open_Popup(BATTLE_POPUPS which) {
    // The damage overlay is cleared only on a return to no panel; opening another panel leaves it
    // as it is.
    if (which == BATTLE_POPUPS::NONE) SetShown(obj_Damage, false);
    for (std::size_t i = 0; i < popups.size(); ++i)
        SetShown(popups[i], static_cast<int>(i) == static_cast<int>(which));
    popup = which;
    if (which == BATTLE_POPUPS::RESULT) Tarnok::Constant::changeState(3);
    if (which == BATTLE_POPUPS::SETTING) Tarnok::Constant::changeState(4);
}

// With several toggles on, the last index wins; with none on, the team stays as it was.
void BattleCanvas::Set_TeamSelected() {
    for (std::size_t i = 0; i < teams.size(); ++i) {
        const engine::Toggle* toggle = teams[i].Get();
        if (toggle != nullptr && toggle->IsOn()) DataMgr::BattleTeamIndex = static_cast<int>(i);
    }
}

// With over false the player is dead but the match goes on, so the revive buttons show and win is
// ignored. With over true the retry buttons and side toggles show instead.
void BattleCanvas::Set_ResultInfo(bool over, bool win) {
    const std::string title = !over ? Say("battle_dead", "死亡")
                              : win ? Say("battle_win", "对战胜利")
                                    : Say("battle_lose", "对战失败");
    SetText(text_ResultTitle, title);
    SetShown(obj_ResultBtns, over);
    SetShown(obj_Teams, over);
    SetShown(obj_DeadBtns, !over);
    if (over) {
        if (engine::Text* t = text_Countdown.Get()) t->Object().SetActive(false);
        const int own = DataMgr::BattleTeamIndex;
        // The toggle of the side just played is switched on, so the result opens with the current
        // choice; an index without a toggle is skipped.
        if (own >= 0 && own < static_cast<int>(teams.size())) {
            if (engine::Toggle* toggle = teams[static_cast<std::size_t>(own)].Get())
                toggle->SetIsOn(true);
        }
    }
    Open_Popup(BATTLE_POPUPS::RESULT);
}

void BattleCanvas::SetAmmoText(int ammo) {
    SetText(text_WeaponAmmo, std::to_string(ammo));
}

void BattleCanvas::Set_WeaponInfo(bool show, const std::string& icon, int ammo) {
    SetShown(obj_Weapon, show);
    if (engine::UiImage* image = img_WeaponIcon.Get()) image->picture = icon;
    SetAmmoText(ammo);
}

void BattleCanvas::Show_Message(const std::string& msg) {
    message = msg;
    SetText(text_Message, msg);
    SetShown(obj_Message, true);
    // Without this cancel the previous message's timer would hide the new text early. A message at
    // 0 s followed by one at 1 s now stays up until 2.5 s.
    OwnerEngine().Timers().Cancel(messageTimer_);
    messageTimer_ = OwnerEngine().Timers().After(
        kMessageSeconds,
        [this] {
            messageTimer_ = {};
            message.clear();
            SetShown(obj_Message, false);
        },
        engine::ClockKind::Real, engine::Ref<engine::Component>(this));
}

void BattleCanvas::Update_TeamInfo(int num1, int num2) {
    SetText(text_LeftInfo, Say("battle_own_kills", "我方击败：") + std::to_string(num1));
    SetText(text_RightInfo, Say("battle_other_kills", "敌方击败：") + std::to_string(num2));
}

void BattleCanvas::Update_Timer(int time, bool started, const std::string& info) {
    // The info text doubles as a mode switch: this exact string picks the match-time label and any
    // other the starting-soon label. It is also the fallback when no translation exists, so
    // changing it at the caller changes the label chosen here.
    const bool fight = info == "对局时间";
    SetText(text_MiddleInfo, fight ? Say("battle_time", info) : Say("battle_soon", info));
    if (!started) {
        SetText(text_MiddleTimer, std::to_string(time));
        return;
    }
    char clock[16];
    // 125 seconds come out as 02:05.
    std::snprintf(clock, sizeof clock, "%02d:%02d", time / 60, time % 60);
    SetText(text_MiddleTimer, clock);
    // lastSec lets repeated calls within one second through only once, so the number, animation
    // and sound start once as the clock steps from 10 down to 1. At 0 or below nothing new starts.
    if (time > kCountdownFrom || time == lastSec || time <= 0) return;
    lastSec = time;
    ++countdownShown;
    if (engine::Text* t = text_Countdown.Get()) {
        t->text = std::to_string(time);
        t->Object().SetActive(true);
    }
    if (engine::ClipPlayerComponent* clip = ani_Countdown.Get()) clip->Player().Play(0);
    const int volume = DataMgr::Volume();
    engine::AudioPlayerComponent* audio = audio_Countdown.Get();
    if (audio != nullptr) {
        audio->SetEnabled(volume > 0);
        if (volume > 0 && clip_Countdown)
            audio->Player().PlayOneShot(*clip_Countdown, static_cast<float>(volume) / 100.0f);
    }
}

void BattleCanvas::Update_PaperEnergy(float amount) {
    if (engine::UiImage* fill = img_EnergyFill.Get()) fill->SetFillAmount(amount);
}

void BattleCanvas::Load(const std::string& scene) {
    // The real destination is left in DataMgr::NextScene before the intermediate Loading scene is
    // requested.
    DataMgr::NextScene = scene;
    OwnerEngine().Scenes().Load("Loading");
}

void BattleCanvas::Button_Click(const std::string& name) {
    // The click sounds before the name is looked at, so even an unknown name is heard as well as
    // logged.
    PlayClick();
    BattleMgr* mgr = BattleMgr::Instance();
    if (name == "Setting") {
        DataMgr::paused = true;
        Open_Popup(BATTLE_POPUPS::SETTING);
    } else if (name == "SettingClose") {
        DataMgr::paused = false;
        Open_Popup(BATTLE_POPUPS::NONE);
    } else if (name == "Revive") {
        if (mgr != nullptr) mgr->Game_Revive(false);
    } else if (name == "ReviveReward") {
        // The advert may end after the scene has changed, so the canvas is held by Ref and the
        // manager looked up again inside the callback. If either is gone the grant is dropped.
        Tarnok::Constant::openVideo([self = engine::Ref<BattleCanvas>(this)] {
            BattleCanvas* canvas = self.Get();
            BattleMgr* m = BattleMgr::Instance();
            if (canvas == nullptr || m == nullptr) return;
            // Only the paper side has the armour button, so only there does a rewarded revive also
            // start the armour, and it does so before the player comes back.
            if (DataMgr::BattleTeamIndex == 1) {
                if (BattleArmorItem* a = canvas->armor.Get()) a->GetArmor();
            }
            m->Game_Revive(true);
        });
    } else if (name == "AmmoReward") {
        Tarnok::Constant::openVideo([] {
            const BattleMgr* m = BattleMgr::Instance();
            // Without a manager or a currentAmount callback the reward is 0 and the count stays
            // unchanged.
            const int amount = m != nullptr && m->currentAmount ? m->currentAmount() : 0;
            BattleMgr::SetWeaponAmmoStatic(BattleMgr::GetWeaponAmmo() + amount);
        });
    } else if (name == "Retry") {
        Load("Battle");
    } else if (name == "Home") {
        Load("ChooseScene");
    } else if (name == "ModeRun" || name == "ModeStar") {
        DataMgr::MainView = MAIN_VIEW::STAR;
        Load("ChooseScene");
    } else if (name == "ModeSandbox") {
        DataMgr::MainView = MAIN_VIEW::MAP;
        Load("ChooseScene");
    } else {
        engine::Log::Warning("BattleCanvas: no button '" + name + "'");
    }
}

}  // namespace Classic

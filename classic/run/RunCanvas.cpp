/*
 * Drives the Run scene's screens: one popup at a time, with the controls shown only while none is
 * open, and button names routed to revives, rewards and scene changes. The win and fail screens
 * set DataMgr::paused, and Revive clears it again. Actions earned by a video run in a callback,
 * which holds a Ref to the canvas and does nothing if the canvas is gone by then.
 */
#include "classic/run/RunCanvas.h"

#include "classic/Character.h"
#include "classic/DataMgr.h"
#include "classic/MessageMgr.h"
#include "classic/Weapon.h"
#include "classic/run/RunGuides.h"
#include "classic/run/RunMgr.h"
#include "engine/audio/AudioPlayerComponent.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "shell/Constant.h"

namespace Classic {

namespace {

void SetShown(const engine::ObjectRef& ref, bool shown) {
    if (engine::GameObject* object = ref.Get()) object->SetActive(shown);
}

}  // namespace

void RunCanvas::OnCreated() {
    // The first canvas keeps the instance and a later one destroys itself.
    if (instance && instance.Get() != this) {
        engine::Log::Warning("RunCanvas: a second canvas is refused");
        OwnerEngine().Destroy(this);
        return;
    }
    instance = engine::Ref<RunCanvas>(this);
}

void RunCanvas::OnDestroyed() {
    // A refused second canvas also comes through here and must not clear the first one's
    // registration.
    if (instance.Get() == this) instance = {};
}

void RunCanvas::OnStart() {
    SetWeaponReward();
    // With the guide done, the tips popup opens, which hides the controls. Otherwise no popup may
    // open, because the guide needs the controls visible.
    if (RunGuides::GuideDone()) {
        if (RunGuides* guides = RunGuides::Instance()) guides->HideAll();
        Open_Popup(RUN_POPUPS::TIPS);
        return;
    }
    Open_Popup(RUN_POPUPS::NONE);
    if (RunGuides* guides = RunGuides::Instance()) guides->SetGuideMask(RunGuides::Target::Joy, 0);
}

void RunCanvas::PlayClick() {
    const int volume = DataMgr::Volume();
    engine::AudioPlayerComponent* audio = audio_Click.Get();
    if (volume <= 0 || audio == nullptr || !clip_Click) return;
    // The stored volume is a percentage: 50 plays at 0.5.
    audio->Player().PlayOneShot(*clip_Click, static_cast<float>(volume) / 100.0f);
}

void RunCanvas::Open_Popup(RUN_POPUPS which) {
    // The enumeration value doubles as the index into `popups`, so the list must keep the
    // enumeration's order; a value without an entry hides them all.
    for (std::size_t i = 0; i < popups.size(); ++i)
        SetShown(popups[i], static_cast<int>(i) == static_cast<int>(which));
    SetShown(control, which == RUN_POPUPS::NONE);
    popup = which;
    if (which == RUN_POPUPS::SETTING) Tarnok::Constant::changeState(4);
    if (which == RUN_POPUPS::WIN || which == RUN_POPUPS::FAIL) Tarnok::Constant::changeState(3);
}

void RunCanvas::UpdateProgress() {
    const RunMgr* mgr = RunMgr::Instance();
    if (engine::UiImage* fill = progressFill.Get())
        fill->SetFillAmount(mgr != nullptr ? mgr->Progress() : 0.0f);
}

void RunCanvas::ShowLevelFail() {
    DataMgr::paused = true;
    const int coins = DataMgr::ReviveCoinCount();
    // Exactly one way to revive is offered: a free one first, then a coin, then a video. With no
    // free revives and 2 coins, only the coin button shows.
    const bool free = DataMgr::ReviveCount > 0;
    SetShown(btn_Free, free);
    SetShown(btn_Revive, !free && coins > 0);
    SetShown(btn_Reward, !free && coins <= 0);
    if (engine::Text* text = text_ReviveCoin.Get()) text->text = std::to_string(coins);
    if (engine::Text* text = text_ReviveCount.Get())
        text->text = "复活 (" + std::to_string(DataMgr::ReviveCount) + "/3)";
    Open_Popup(RUN_POPUPS::FAIL);
}

void RunCanvas::ShowLevelWin() {
    DataMgr::paused = true;
    Open_Popup(RUN_POPUPS::WIN);
}

// Takes no payment itself: the free and coin branches of Button_Click deduct theirs before
// calling, and the video route deducts nothing.
void RunCanvas::Revive() {
    if (Character* player = Character::Instance()) player->Revive(false);
    Open_Popup(RUN_POPUPS::NONE);
    DataMgr::paused = false;
}

// Picks the gun offered as a reward so that it differs from the one in hand. With no main weapon
// `held` is -1, which no draw can equal, so the first draw stands.
void RunCanvas::SetWeaponReward() {
    engine::Random* random = OwnerEngine().Service<engine::Random>();
    const Weapon* main = Character::MainWeapon();
    const int held = main != nullptr ? main->id : -1;
    // The upper bound is exclusive: the first draw gives 1 to 5, and index 0 can come up only in a
    // redraw.
    weaponIndex = random != nullptr ? random->Range(1, 6) : 1;
    // Drawn again from 0..5 while it is the gun in hand; bounded, as the source may be scripted.
    for (int draw = 0; weaponIndex == held && draw < 100; ++draw)
        weaponIndex = random != nullptr ? random->Range(0, 6) : (held + 1) % 6;
    // Settles the case where all 100 redraws gave the held gun: holding 5 offers (5 + 1) % 6 = 0.
    if (weaponIndex == held) weaponIndex = (held + 1) % 6;
    if (engine::UiImage* img = weaponImg.Get()) {
        // An index without an icon leaves the previous picture in place.
        if (weaponIndex >= 0 && weaponIndex < static_cast<int>(weaponIcons.size()))
            img->picture = weaponIcons[static_cast<std::size_t>(weaponIndex)];
    }
}

void RunCanvas::Grant(int index) {
    Character* player = Character::Instance();
    if (index == 1) {
        if (player != nullptr) {
            Character::SetMainWeapon(player->GetWeapon(weaponIndex));
            player->Switch_Weapon(1);
        }
        // Drawn after the main weapon is set, because the draw compares against the gun held at
        // that moment.
        SetWeaponReward();
    } else if (index == 0) {
        Character::SetEnergy(kFullEnergy);
        if (MessageMgr* messages = MessageMgr::Instance())
            messages->Show("喷气背包能量已充满", kToastSeconds);
    }
}

void RunCanvas::GetReward(int index) {
    PlayClick();
    // Refused before openVideo, so an unknown index does not start a video that would grant
    // nothing.
    if (index != 0 && index != 1) {
        engine::Log::Warning("RunCanvas: no reward " + std::to_string(index));
        return;
    }
    Tarnok::Constant::openVideo([self = engine::Ref<RunCanvas>(this), index] {
        if (RunCanvas* canvas = self.Get()) canvas->Grant(index);
    });
}

void RunCanvas::Load(const std::string& scene) {
    // Stores the destination before the change, as the scene loaded here is "Loading" and not the
    // target itself.
    DataMgr::NextScene = scene;
    OwnerEngine().Scenes().Load("Loading");
}

// Dispatches on the button's name, so a renamed button must be renamed here too, or it ends in the
// warning at the bottom.
void RunCanvas::Button_Click(const std::string& name) {
    PlayClick();
    if (name == "Setting") {
        Open_Popup(RUN_POPUPS::SETTING);
    } else if (name == "SettingClose" || name == "Continue") {
        Open_Popup(RUN_POPUPS::NONE);
    } else if (name == "ReviveFree") {
        // Checked again although ShowLevelFail hides the button at zero: a press that arrives
        // anyway must neither revive nor make the count negative. The coin branch does the same.
        if (DataMgr::ReviveCount <= 0) return;
        DataMgr::ReviveCount -= 1;
        Revive();
    } else if (name == "RevivoCoin") {
        if (DataMgr::ReviveCoinCount() <= 0) return;
        DataMgr::SetReviveCoinCount(DataMgr::ReviveCoinCount() - 1);
        Revive();
    } else if (name == "ReviveReward") {
        Tarnok::Constant::openVideo([self = engine::Ref<RunCanvas>(this)] {
            if (RunCanvas* canvas = self.Get()) canvas->Revive();
        });
    } else if (name == "Retry") {
        Load("Run");
    } else if (name == "Next" || name == "Home") {
        Load("ChooseScene");
    } else if (name == "ModeStar") {
        DataMgr::MainView = MAIN_VIEW::STAR;
        Load("ChooseScene");
    } else if (name == "ModeGame") {
        DataMgr::MainView = MAIN_VIEW::MAP;
        Load("ChooseScene");
    } else if (name == "EnergyReward") {
        GetReward(0);
    } else if (name == "WeaponReward") {
        GetReward(1);
    } else {
        engine::Log::Warning("RunCanvas: no button '" + name + "'");
    }
}

}  // namespace Classic

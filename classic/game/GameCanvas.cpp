/*
 * Turns button names, reward indices and vehicle events into effects across the scene: it toggles
 * wired objects, writes DataMgr settings, requests scenes and calls the player, sandbox and guide
 * singletons. Start-up rolls the weapon offer, closes the popups and shows the on-foot controls.
 * Button_Click and GetReward take presses; what has to wait for a video runs in a callback that
 * looks its targets up again when it fires. Wired references are resolved at the moment of use and
 * skipped when empty, so a partly wired canvas still works.
 */
#include "classic/game/GameCanvas.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "classic/DataMgr.h"
#include "classic/MessageMgr.h"
#include "classic/game/CameraTool.h"
#include "classic/game/GuideMgr.h"
#include "classic/game/PlayerActor.h"
#include "classic/game/SandboxActor.h"
#include "classic/sandbox/SandboxUIParent.h"
#include "engine/audio/AudioPlayerComponent.h"
#include "engine/base/Log.h"
#include "engine/base/NumberText.h"
#include "engine/base/Random.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "shell/Constant.h"

namespace Classic {

namespace {

// An empty reference resolves to null and is skipped, so callers may pass slots the scene left
// unwired.
void Show(const engine::ObjectRef& object, bool shown) {
    if (engine::GameObject* o = object.Get()) o->SetActive(shown);
}

void Toast(const std::string& text, double seconds) {
    if (MessageMgr* messages = MessageMgr::Instance()) messages->Show(text, seconds);
}

// Load is given just "Loading", so the destination travels in the static NextScene and is written
// before the load is requested.
void LoadThroughLoading(engine::Engine& e, const char* next) {
    DataMgr::NextScene = next;
    e.Scenes().Load("Loading");
}

}  // namespace

void GameCanvas::OnCreated() {
    // The newest canvas takes over Instance().
    instance = engine::Ref<GameCanvas>(this);
}

void GameCanvas::OnStart() {
    SetWeaponReward();
    Open_Popup(GAME_POPUPS::NONE);
    Switch_Control(GAME_CONTROLS::CHARACTER);
    // The guide's mask goes on after popups and controls have their starting state.
    if (DataMgr::Guide()) {
        if (GuideMgr* guide = GuideMgr::Instance()) {
            guide->SetGuideMask(guide->guideRects.sandbox_Btn, 0);
        }
    }
}

// The match is exact and case-sensitive. The pointer leads to a member, so it is valid only as
// long as this canvas.
GameCanvas::Event* GameCanvas::EventNamed(const std::string& name) {
    if (name == "Enter") return &OnEnter;
    if (name == "Exit") return &OnExit;
    if (name == "ShootDown") return &OnShootDown;
    if (name == "ShootUp") return &OnShootUp;
    if (name == "RotateLeftDown") return &OnRotateLeftDown;
    if (name == "RotateLeftUp") return &OnRotateLeftUp;
    if (name == "RotateRightDown") return &OnRotateRightDown;
    if (name == "RotateRightUp") return &OnRotateRightUp;
    if (name == "NitroDown") return &OnNitroDown;
    if (name == "NitroUp") return &OnNitroUp;
    return nullptr;
}

// Counts handlers, not events: two on Enter and one on Exit give 3.
std::size_t GameCanvas::HandlerCount() const {
    return OnEnter.ListenerCount() + OnExit.ListenerCount() + OnShootDown.ListenerCount() +
           OnShootUp.ListenerCount() + OnRotateLeftDown.ListenerCount() +
           OnRotateLeftUp.ListenerCount() + OnRotateRightDown.ListenerCount() +
           OnRotateRightUp.ListenerCount() + OnNitroDown.ListenerCount() +
           OnNitroUp.ListenerCount();
}

void GameCanvas::Switch_Control(GAME_CONTROLS control) {
    control_ = control;
    // Slot i is shown when i equals the enum's value, so the order of `controls` must follow
    // GAME_CONTROLS. A value that matches no slot hides them all.
    for (std::size_t i = 0; i < controls.size(); ++i) {
        Show(controls[i], static_cast<int>(i) == static_cast<int>(control));
    }
}

void GameCanvas::Open_Popup(GAME_POPUPS popup) {
    // The coin text and buttons are refreshed before the popup appears. One coin or more shows
    // Revive, none shows the reward button, so exactly one of the two is on offer.
    if (popup == GAME_POPUPS::DEATH) {
        const int coins = DataMgr::ReviveCoinCount();
        if (engine::Text* text = text_ReviveCoin.Get()) text->text = std::to_string(coins);
        Show(btn_Revive, coins >= 1);
        Show(btn_Reward, coins < 1);
    }
    popup_ = popup;
    for (std::size_t i = 0; i < popups.size(); ++i) {
        Show(popups[i], static_cast<int>(i) == static_cast<int>(popup));
    }
    // While the guide runs the popup has already switched, but the shell is not told of a new
    // state.
    if (GuideMgr::Guiding()) return;
    switch (popup) {
        case GAME_POPUPS::SETTING:
            Tarnok::Constant::changeState(4);
            break;
        case GAME_POPUPS::SANDBOX:
            Tarnok::Constant::changeState(6);
            break;
        case GAME_POPUPS::DEATH:
            Tarnok::Constant::changeState(3);
            break;
        case GAME_POPUPS::NONE:
            break;
    }
}

void GameCanvas::PlayClick() {
    const int volume = DataMgr::Volume();
    engine::AudioPlayerComponent* audio = audio_Click.Get();
    // Volume is a percentage: 50 becomes 0.5 below, and 0 leaves before the audio player is
    // touched.
    if (volume <= 0 || audio == nullptr || !clip_Click) return;
    audio->Player().SetVolume(static_cast<float>(volume) / 100.0f);
    audio->Player().PlayOneShot(*clip_Click);
}

void GameCanvas::Button_Click(const std::string& name) {
    // The click sounds for any name, also one that matches no branch, and before a branch can
    // leave the scene.
    PlayClick();
    engine::Engine& e = OwnerEngine();
    if (name == "Setting") {
        Open_Popup(GAME_POPUPS::SETTING);
    } else if (name == "SettingClose") {
        Open_Popup(GAME_POPUPS::NONE);
    } else if (name == "Sandbox") {
        Open_Popup(GAME_POPUPS::SANDBOX);
        const int volume = DataMgr::Volume();
        if (engine::AudioPlayerComponent* audio = audio_Sandbox.Get(); audio && volume > 0) {
            audio->Player().SetVolume(static_cast<float>(volume) / 100.0f);
            audio->Player().Play();
        }
    } else if (name == "SandboxClose") {
        Open_Popup(GAME_POPUPS::NONE);
        // Closing the panel brings the strong-ally offer back unless entry 0 of ALLIES is the
        // current choice, which is the very choice GetReward(2) makes.
        const bool titanChosen =
            DataMgr::ItemType() == ITEM_TYPE::ALLIES && DataMgr::ItemIndex() == 0;
        if (!titanChosen) Show(titan, true);
    } else if (name == "Erase") {
        if (DataMgr::EraseCount() > 0) {
            if (SandboxActor* sandbox = SandboxActor::Current()) sandbox->Erase();
        } else {
            // With no erase left, the erasing waits for the video. The sandbox is looked up inside
            // the callback, as it may be gone by then.
            Tarnok::Constant::openVideo([] {
                engine::Log::Info("激励清除");
                if (SandboxActor* sandbox = SandboxActor::Current()) sandbox->Erase();
            });
        }
    } else if (name == "Revive") {
        // The button is offered only while coins remain; a press without one revives nothing.
        const int coins = DataMgr::ReviveCoinCount();
        if (coins < 1) {
            engine::Log::Warning("GameCanvas: Revive without a revive coin");
            return;
        }
        DataMgr::SetReviveCoinCount(coins - 1);
        Revive();
    } else if (name == "ReviveReward") {
        // The callback holds a reference instead of `this`: if the canvas is destroyed before the
        // video ends, Get() answers null and nothing is revived.
        engine::Ref<GameCanvas> self(this);
        Tarnok::Constant::openVideo([self] {
            if (GameCanvas* canvas = self.Get()) canvas->Revive();
        });
    } else if (name == "Retry") {
        LoadThroughLoading(e, "Game");
    } else if (name == "Home") {
        LoadThroughLoading(e, "ChooseScene");
    } else if (name == "ModeRun") {
        DataMgr::RunMapIndex = 0;
        LoadThroughLoading(e, "Run");
    } else if (name == "ModeStar") {
        DataMgr::MainView = MAIN_VIEW::STAR;
        LoadThroughLoading(e, "ChooseScene");
    }
}

// Takes no payment itself; the coin is deducted in Button_Click. The popup and controls are reset
// even when there is no player.
void GameCanvas::Revive() {
    Open_Popup(GAME_POPUPS::NONE);
    Switch_Control(GAME_CONTROLS::CHARACTER);
    if (PlayerActor* player = PlayerActor::Current()) player->Revive();
}

void GameCanvas::GetReward(int index) {
    PlayClick();
    // Checked before the video is opened, so a wrong index costs a click sound and a warning but
    // shows no video.
    if (index < 0 || index > 2) {
        engine::Log::Warning("GameCanvas: no reward " + std::to_string(index));
        return;
    }
    engine::Ref<GameCanvas> self(this);
    Tarnok::Constant::openVideo([self, index] {
        GameCanvas* canvas = self.Get();
        // The player is looked up when the reward is due, not at the press. A vanished canvas
        // cancels the reward; a missing player skips just the steps that need one.
        PlayerActor* player = PlayerActor::Current();
        if (canvas == nullptr) return;
        if (index == 0) {
            if (player != nullptr) player->SetEnergy(10.0f);
            Toast("喷气背包能量已充满", 2.0);
        } else if (index == 1) {
            if (player != nullptr) {
                // Equipping comes before SetWeaponReward, which reads the gun in hand: in the
                // other order the new offer could be the gun just given.
                player->EquipMainWeapon(canvas->weaponIndex);
                player->SwitchWeapon(1);
            }
            canvas->SetWeaponReward();
        } else {
            // The offer is hidden and the panel's selection cleared before ally 0 becomes the
            // chosen item, so the panel does not keep marking an earlier choice.
            Show(canvas->titan, false);
            if (SandboxUIParent* allies = canvas->titanParent.Get()) allies->ClearSelection();
            DataMgr::SetItemType(ITEM_TYPE::ALLIES);
            DataMgr::SetItemIndex(0);
            if (player != nullptr) player->SwitchWeapon(0);
            Toast("可使用放置枪召唤强力队友", 2.0);
        }
    });
}

void GameCanvas::SetWeaponReward() {
    Show(titan, Tarnok::Constant::getReward());
    PlayerActor* player = PlayerActor::Current();
    // Without a player this is -1, which no draw from 0..5 equals, so the first draw is kept.
    const int inHand = player != nullptr ? player->MainWeaponId() : -1;
    engine::Engine& e = OwnerEngine();
    engine::Random* random = e.Service<engine::Random>();
    // Registered as a service on first use, so later calls draw from the same generator.
    if (random == nullptr) random = &e.SetService(std::make_unique<engine::Random>());
    // Drawn again until it differs from the gun in hand; with the gun outside 0..5 the first
    // draw stands. A scripted source that keeps answering the same gun would never end, so the
    // draws are bounded and the next gun along is taken after them.
    int drawn = random->Range(0, kOfferCount);
    for (int tries = 0; drawn == inHand && tries < 64; ++tries)
        drawn = random->Range(0, kOfferCount);
    // The modulo keeps the result in range: gun 5 in hand gives (5 + 1) % 6 = 0, gun 2 gives 3.
    if (drawn == inHand) drawn = (inHand + 1) % kOfferCount;
    weaponIndex = drawn;
    // When the icon list is too short the offer still counts, and the old picture stays.
    if (engine::UiImage* image = weaponImg.Get();
        image != nullptr && weaponIndex < static_cast<int>(weaponIcons.size())) {
        image->picture = weaponIcons[static_cast<std::size_t>(weaponIndex)];
    }
}

void GameCanvas::FollowVehicle(engine::GameObject* vehicle) {
    CameraTool* follow = vehicleCamera.Get();
    if (follow == nullptr) return;
    follow->target = vehicle != nullptr ? vehicle->Handle() : engine::ObjectRef();
    if (vehicle != nullptr) {
        // The camera is put in place at once, along the vehicle's own axes, so the chase does not
        // start from where the last one ended. With distanceUp 3 and distanceAway 8 it sits 3
        // above and 8 behind.
        follow->Object().SetPosition(vehicle->Position() + vehicle->Up() * follow->distanceUp -
                                     vehicle->Forward() * follow->distanceAway);
        follow->Object().FaceTowards(vehicle->Position());
    }
    // Done last, so the camera has its target and pose before it becomes active.
    follow->Object().SetActive(vehicle != nullptr);
}

void GameCanvas::Event_Click(const std::string& name) {
    Event* event = EventNamed(name);
    if (event == nullptr) {
        engine::Log::Warning("GameCanvas: no vehicle event " + name);
        return;
    }
    // A known event without handlers is passed over silently; only an unknown name is logged.
    if (event->ListenerCount() > 0) event->Invoke();
}

void GameCanvas::ClearAllEvents() {
    for (Event* event :
         {&OnEnter, &OnExit, &OnShootDown, &OnShootUp, &OnRotateLeftDown, &OnRotateLeftUp,
          &OnRotateRightDown, &OnRotateRightUp, &OnNitroDown, &OnNitroUp}) {
        event->RemoveAllListeners();
    }
    // Cleared together with the handlers, so the flag does not claim a registration that is gone.
    AddedEvent = false;
}

void GameCanvas::UpdateHealth(bool player, float value) {
    // True picks the character's readout, false the ship's.
    engine::Text* text = (player ? health_Player : health_Ship).Get();
    if (text != nullptr) text->text = engine::numbers::Shortest(value);
}

void GameCanvas::UpdateNitro(float value) {
    // Values outside the range are cut: 1.2 fills the gauge, -0.1 empties it.
    if (engine::UiImage* gauge = nitro.Get()) gauge->SetFillAmount(std::clamp(value, 0.0f, 1.0f));
}

}  // namespace Classic

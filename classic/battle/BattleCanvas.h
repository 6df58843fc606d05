#pragma once
// BattleCanvas: the Battle screen: the team labels and the clock, the message line, the
// countdown number of the last ten seconds, the result and settings panels, the weapon, ammo and
// energy displays, the controls and the buttons. One per scene (Instance()); BattleMgr writes
// it, the buttons call Button_Click with their object names.
//
// Buttons: "Setting", "SettingClose", "Revive", "ReviveReward", "AmmoReward", "Retry", "Home",
// "ModeRun", "ModeStar" (both open the hub's STAR view), "ModeSandbox". The result panel's two
// side toggles set BattleTeamIndex (Set_TeamSelected). Notices: RESULT 3, SETTING 4.

#include <optional>
#include <string>
#include <vector>

#include "classic/battle/BattleTypes.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/TimerQueue.h"

namespace engine {
class AudioPlayerComponent;
class ClipPlayerComponent;
class Text;
class Toggle;
class UiImage;
}  // namespace engine

namespace Classic {

class BattleArmorItem;

class BattleCanvas final : public engine::ComponentOf<BattleCanvas> {
public:
    static constexpr double kMessageSeconds = 1.5;
    static constexpr int kCountdownFrom = 10;

    static BattleCanvas* Instance() { return instance.Get(); }

    std::vector<engine::ObjectRef> popups;  ///< by BATTLE_POPUPS
    engine::ObjectRef control;
    engine::Ref<engine::Text> text_LeftInfo;
    engine::Ref<engine::Text> text_RightInfo;
    engine::Ref<engine::Text> text_MiddleInfo;
    engine::Ref<engine::Text> text_MiddleTimer;
    engine::Ref<engine::Text> text_Message;
    engine::ObjectRef obj_Message;
    engine::Ref<engine::Text> text_Countdown;
    engine::Ref<engine::ClipPlayerComponent> ani_Countdown;
    engine::Ref<engine::AudioPlayerComponent> audio_Countdown;
    std::optional<engine::AudioClip> clip_Countdown;
    engine::Ref<engine::Text> text_ResultTitle;
    engine::Ref<engine::Text> text_ResultLeft;
    engine::Ref<engine::Text> text_ResultRight;
    engine::ObjectRef obj_ResultBtns;
    engine::ObjectRef obj_DeadBtns;
    engine::ObjectRef obj_Damage;
    engine::ObjectRef obj_Teams;
    std::vector<engine::Ref<engine::Toggle>> teams;
    engine::ObjectRef obj_Weapon;
    engine::Ref<engine::UiImage> img_WeaponIcon;
    engine::Ref<engine::Text> text_WeaponAmmo;
    engine::Ref<engine::UiImage> img_EnergyFill;
    engine::ObjectRef obj_Energy;
    engine::ObjectRef obj_Shoot;
    engine::ObjectRef obj_Jump;
    engine::ObjectRef obj_Ammo;
    engine::ObjectRef obj_Aim;
    engine::ObjectRef obj_AmmoReward;
    engine::Ref<BattleArmorItem> armor;
    std::optional<engine::AudioClip> clip_Click;
    engine::Ref<engine::AudioPlayerComponent> audio_Click;
    int lastSec = -1;

    BATTLE_POPUPS popup = BATTLE_POPUPS::NONE;
    /// The message shown, empty while hidden.
    std::string message;
    /// Times the last-seconds countdown was shown (for scripts).
    int countdownShown = 0;

    void Button_Click(const std::string& name);
    void Open_Popup(BATTLE_POPUPS which);
    void Set_TeamSelected();
    void Set_ResultInfo(bool over, bool win);
    void Set_WeaponInfo(bool show, const std::string& icon, int ammo);
    void Show_Message(const std::string& msg);
    void Update_TeamInfo(int num1, int num2);
    /// `time` whole seconds left; the fight shows mm:ss, the countdown the seconds.
    void Update_Timer(int time, bool started, const std::string& info);
    void Update_PaperEnergy(float amount);
    /// The ammunition label.
    void SetAmmoText(int ammo);

    void OnCreated() override;
    void OnStart() override;
    void OnDestroyed() override;

private:
    void PlayClick();
    void Load(const std::string& scene);
    engine::TimerHandle messageTimer_{};

    static inline engine::Ref<BattleCanvas> instance;
};

}  // namespace Classic

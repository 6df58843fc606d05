#pragma once
// RunCanvas: the Run screen: the progress bar, the controls, the four panels (settings, win,
// fail with its revive offer, tips), the weapon offer and the two reward buttons. One per scene
// (Instance()); RunMgr and the character's death call it, the buttons call Button_Click with
// their object names.
//
// Buttons: "Setting" (the course runs on), "SettingClose", "Continue", "ReviveFree",
// "RevivoCoin", "ReviveReward", "Retry", "Next", "Home", "ModeStar", "ModeGame"; the rewards
// "EnergyReward" (GetReward(0)) and "WeaponReward" (GetReward(1)). Notices: SETTING 4, WIN and
// FAIL 3.

#include <optional>
#include <string>
#include <vector>

#include "classic/run/RunTypes.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class AudioPlayerComponent;
class Text;
class UiImage;
}  // namespace engine

namespace Classic {

class RunCanvas final : public engine::ComponentOf<RunCanvas> {
public:
    static constexpr double kToastSeconds = 2.0;
    static constexpr float kFullEnergy = 10.0f;

    static RunCanvas* Instance() { return instance.Get(); }

    std::vector<engine::ObjectRef> popups;  ///< by RUN_POPUPS
    engine::ObjectRef control;
    engine::Ref<engine::UiImage> progressFill;
    engine::ObjectRef btn_Reward;
    engine::ObjectRef btn_Free;
    engine::ObjectRef btn_Revive;
    engine::Ref<engine::Text> text_ReviveCount;
    engine::Ref<engine::Text> text_ReviveCoin;
    std::vector<std::string> weaponIcons;  ///< by weapon number, 0..5
    engine::Ref<engine::UiImage> weaponImg;
    int weaponIndex = 1;
    std::optional<engine::AudioClip> clip_Click;
    engine::Ref<engine::AudioPlayerComponent> audio_Click;

    RUN_POPUPS popup = RUN_POPUPS::NONE;

    void Button_Click(const std::string& name);
    void Open_Popup(RUN_POPUPS which);
    void UpdateProgress();
    void ShowLevelFail();
    void ShowLevelWin();
    void GetReward(int index);
    void SetWeaponReward();
    void Revive();

    void OnCreated() override;
    void OnStart() override;
    void OnDestroyed() override;

private:
    void PlayClick();
    void Load(const std::string& scene);
    void Grant(int index);

    static inline engine::Ref<RunCanvas> instance;
};

}  // namespace Classic

#pragma once
// StarCanvas: the screens of a Star match: score, timer and health labels, the start tip and
// the pause, buff, revive and result panels, the in-match rewards for an advert, the weapon
// offer and the weapon-progress animation of a challenge result. The shared result panel is
// switched between the variants through Mode_Rank, Mode_Endless and Mode_Challenge. One per
// Star scene (Instance()); StarMgr and the player's link call it, every button calls
// Button_Click with its object's name, the cards Get_Buff(1..3), the rewards Get_Reward(0..3).
//
// Publishes for scripted sessions: popup, message (the toast), notice, level (the endless level
// label), tip, grade, weaponOffer, progressFill, rankClip, view (NONE: not the hub).
//
// A popup opened while a boss intro runs keeps the match paused when the intro ends (StarItem
// asks CurrentPopup()).

#include <optional>
#include <string>
#include <vector>

#include "classic/star/BuffInfo.h"
#include "classic/star/Mode_Challenge.h"
#include "classic/star/Mode_Endless.h"
#include "classic/star/Mode_Rank.h"
#include "classic/star/StarTypes.h"
#include "engine/audio/AudioClip.h"
#include "engine/base/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/ScenarioState.h"
#include "engine/core/Ticker.h"

namespace engine {
class AudioPlayerComponent;
class Text;
class UiImage;
}  // namespace engine

namespace Classic {

class StarCanvas final : public engine::ComponentOf<StarCanvas> {
public:
    static constexpr double kProgressTick = 0.01;

    std::vector<engine::ObjectRef> popups;  // STAR_POPUPS order
    engine::ObjectRef control;
    engine::ObjectRef characterLooked;
    engine::Ref<engine::Text> text_Tip;
    engine::Ref<engine::Text> text_Score;
    engine::Ref<engine::Text> text_Health;
    engine::ObjectRef tool_Score;
    engine::Ref<engine::Text> tool_ScoreText;
    Mode_Rank rank;
    Mode_Endless endless;
    Mode_Challenge challenge;
    engine::Ref<engine::Text> text_ReviveCoin;
    engine::ObjectRef btn_Revive;
    engine::ObjectRef btn_Reward;
    engine::Ref<engine::Text> text_Result1;
    engine::Ref<engine::Text> text_Result2;
    engine::Ref<engine::Text> text_ResultScore;
    engine::ObjectRef obj_ScoreContent;
    engine::ObjectRef obj_RankingContent;
    /// Per weapon number 0..12: silhouette and picture (content paths).
    std::vector<std::string> weapon_Masks;
    std::vector<std::string> weapon_Icons;
    engine::Ref<engine::UiImage> weaponImg;
    /// Row colours of the ranked result: [0], [1] alternate, [2] the player's.
    std::vector<engine::Color> colors;
    std::optional<engine::AudioClip> clip_Click;
    engine::Ref<engine::AudioPlayerComponent> audio_Click;

    /// The weapon offered during the match, -1 for none.
    int weaponIndex = -1;

    static StarCanvas* Instance() { return instance.Get(); }

    void Show_StartTip();
    void Open_Popup(STAR_POPUPS popup);
    void Update_Score();
    void Update_Timer();
    void Update_Health(float health);
    void Set_BuffInfo(std::vector<BuffInfo> infos);
    void Set_Result(const std::string& score, int coins);
    void Set_Ranking(int score);
    void Set_ReviveView();
    void Set_WeaponReward();
    void Button_Click(const std::string& name);
    void Get_Buff(int index);
    void Get_Reward(int index);
    void PlaySound();
    /// "+" and the points over the kill.
    void ShowScore(int points);
    /// Shows or hides the on-screen controls (a popup keeps them hidden).
    void ShowControls(bool shown);

    STAR_POPUPS CurrentPopup() const { return popup_; }
    bool ProgressRunning() const { return progressRunning_; }
    /// The bar of the weapon-progress animation, 0..1.
    float ProgressFill() const;
    /// The last screen notice sent (0 for none).
    int LastNotice() const { return lastNotice_; }

    void OnCreated() override;
    void OnStart() override;
    void OnFrame() override;
    void OnDestroyed() override;

private:
    void SetVariant();
    void StartProgress();
    void StepProgress();
    void LoadScene(const char* scene);
    void Notice(int state);

    STAR_POPUPS popup_ = STAR_POPUPS::NONE;
    int lastNotice_ = 0;
    bool progressRunning_ = false;
    int progressWeapon_ = -1;
    engine::Ticker progressTicker_{kProgressTick, engine::ClockKind::Real};
    engine::StepCounter progressFill_{0.0, 0.01};
    engine::StepCounter progressTarget_{0.0, 0.01};
    double scoreShownAt_ = -1.0;
    engine::ScenarioState::Token token_;
    static inline engine::Ref<StarCanvas> instance;
};

}  // namespace Classic

/*
 * Runs the Star screens: it fills the labels, shows one popup at a time and turns button names
 * into StarMgr calls, DataMgr writes and scene loads. The Set_ methods for buffs, revival and
 * results fill their elements first and then go through Open_Popup, which also decides whether the
 * controls show. The player's choices come back through Get_Buff, Get_Reward and Button_Click.
 * OnStart reads the current mode to choose the visible elements, so the mode has to be set by
 * then. OnFrame moves the weapon bar that Set_Result starts in challenge mode and hides the score
 * label when its time is up.
 */
#include "classic/star/StarCanvas.h"

#include <algorithm>
#include <cstdio>

#include "classic/DataMgr.h"
#include "classic/MessageMgr.h"
#include "classic/RankMgr.h"
#include "classic/RankUIItem.h"
#include "classic/star/StarItem.h"
#include "classic/star/StarMgr.h"
#include "classic/star/StarRules.h"
#include "engine/anim/ClipPlayerComponent.h"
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

// An empty handle is skipped here and in the helpers below, so a screen may leave elements unset.
void SetActive(const engine::ObjectRef& ref, bool on) {
    if (engine::GameObject* object = ref.Get()) object->SetActive(on);
}

void SetText(const engine::Ref<engine::Text>& ref, const std::string& text) {
    if (engine::Text* label = ref.Get()) label->text = text;
}

// An index outside the list leaves the picture as it was, so -1 is harmless.
void SetPicture(const engine::Ref<engine::UiImage>& ref, const std::vector<std::string>& pictures,
                int index) {
    engine::UiImage* image = ref.Get();
    if (image == nullptr || index < 0 || index >= static_cast<int>(pictures.size())) return;
    image->picture = pictures[static_cast<std::size_t>(index)];
}

void Toast(const char* text) {
    if (MessageMgr* messages = MessageMgr::Instance()) messages->Show(text, 2.0);
}

}  // namespace

void StarCanvas::OnCreated() {
    instance = this;
    // The callback captures this and reads the labels when asked, so the state reports what is on
    // screen; OnDestroyed gives up its token.
    token_ = engine::ScenarioState::Of(OwnerEngine()).Add([this](engine::ScenarioState& state) {
        const auto text = [](const engine::Ref<engine::Text>& ref) {
            const engine::Text* label = ref.Get();
            return label != nullptr ? label->text : std::string();
        };
        state.Set("popup", StarPopupName(popup_));
        const MessageMgr* messages = MessageMgr::Instance();
        state.Set("message", messages != nullptr ? messages->ToastText() : std::string());
        state.Set("notice", lastNotice_);
        state.Set("level", text(endless.text_LvInfo));
        state.Set("tip", text(text_Tip));
        state.Set("grade", text(text_ResultScore));
        state.Set("weaponOffer", weaponIndex);
        state.Set("progressFill", static_cast<double>(ProgressFill()));
        state.Set("rankClip", rank.playedClip);
        state.Set("NewWeaponIndex", DataMgr::NewWeaponIndex);
        state.Set("weapon1Unlocked", DataMgr::WeaponUnlocked(1));
        state.Set("view", "NONE");
    });
}

void StarCanvas::OnDestroyed() {
    token_ = {};
}

void StarCanvas::OnStart() {
    Set_WeaponReward();
    SetVariant();
}

// Shows the elements of the current mode and hides the others. The three modes share one set of
// screens, so each element is set explicitly, on or off, whatever the scene started with.
void StarCanvas::SetVariant() {
    const bool ranked = StarMgr::CurrentMode(STAR_MODES::RANK);
    const bool isEndless = StarMgr::CurrentMode(STAR_MODES::ENDLESS);
    const bool isChallenge = StarMgr::CurrentMode(STAR_MODES::CHALLENGE);
    SetActive(rank.obj_Timer, ranked);
    SetActive(obj_RankingContent, ranked);
    SetActive(obj_ScoreContent, !ranked);
    SetActive(endless.btn_Result, isEndless);
    SetActive(endless.obj_ResultDesc, isEndless);
    SetActive(endless.obj_Reward, isEndless);
    SetActive(endless.obj_Ranking, isEndless);
    if (engine::Text* level = endless.text_LvInfo.Get()) level->Object().SetActive(isEndless);
    SetActive(endless.btn_Home, !isEndless);
    SetActive(endless.btn_Endless, !isEndless);
    // Hidden in every mode at first; StepProgress shows it once a weapon has been unlocked.
    SetActive(challenge.weapon_New, false);
    SetActive(challenge.obj_ResultDesc, isChallenge);
    SetActive(challenge.weapon_Reward, isChallenge);
    SetActive(challenge.btn_Challenge, !isChallenge);
}

void StarCanvas::Notice(int state) {
    lastNotice_ = state;
    Tarnok::Constant::changeState(state);
}

// The order of popups has to match the numbers of STAR_POPUPS, because the entry at that index is
// shown and the others are hidden. The controls come back only with NONE. TIPS and NONE send no
// notice, so lastNotice_ keeps the earlier value.
void StarCanvas::Open_Popup(STAR_POPUPS popup) {
    popup_ = popup;
    const int index = static_cast<int>(popup);
    for (std::size_t i = 0; i < popups.size(); ++i)
        SetActive(popups[i], static_cast<int>(i) == index);
    SetActive(control, popup == STAR_POPUPS::NONE);
    switch (popup) {
        case STAR_POPUPS::SETTING:
            Notice(4);
            break;
        case STAR_POPUPS::RESULT:
            Notice(3);
            break;
        case STAR_POPUPS::REVIVE:
        case STAR_POPUPS::BUFF:
            Notice(10);
            break;
        case STAR_POPUPS::TIPS:
        case STAR_POPUPS::NONE:
            break;
    }
}

// An open popup wins: a request to show the controls then leaves them hidden, and Open_Popup(NONE)
// brings them back.
void StarCanvas::ShowControls(bool shown) {
    SetActive(control, shown && popup_ == STAR_POPUPS::NONE);
}

void StarCanvas::Show_StartTip() {
    if (StarMgr::CurrentMode(STAR_MODES::RANK)) {
        SetText(text_Tip, "在规定时间内获得更高的分数");
    } else if (StarMgr::CurrentMode(STAR_MODES::ENDLESS)) {
        SetText(text_Tip, "在敌人的攻势下存活下去!");
        SetText(endless.text_LvInfo, "等级：" + std::to_string(StarMgr::EnemyWave));
    } else {
        SetText(text_Tip, "达到指定分数并击败Boss!");
    }
    Open_Popup(STAR_POPUPS::TIPS);
}

// Ranked play has no target, so it shows the bare score and skips the goal check. Otherwise the
// label reads like 30/100 and StarMgr checks the goals after each update, which makes this call
// part of the game flow and not just display.
void StarCanvas::Update_Score() {
    if (StarMgr::CurrentMode(STAR_MODES::RANK)) {
        SetText(text_Score, std::to_string(DataMgr::StarScore));
        return;
    }
    SetText(text_Score,
            std::to_string(DataMgr::StarScore) + "/" + std::to_string(StarMgr::TotalScores));
    if (StarMgr* mgr = StarMgr::Instance()) mgr->CheckGoals();
}

void StarCanvas::Update_Timer() {
    StarMgr* mgr = StarMgr::Instance();
    if (mgr == nullptr) return;
    SetText(rank.text_Timer, StarRules::TimerLabel(mgr->timer_Current.Value()));
}

void StarCanvas::Update_Health(float health) {
    SetText(text_Health, engine::numbers::DefaultText(health));
}

void StarCanvas::ShowScore(int points) {
    std::string text = "+";
    text += std::to_string(points);
    SetText(tool_ScoreText, text);
    SetActive(tool_Score, true);
    // A second kill within the second replaces the text and starts the time anew, so the points
    // are not added up.
    scoreShownAt_ = OwnerEngine().Time().RealTime();
}

// Fills up to three cards and opens the popup. At wave 3 the heading shows 3 >> 4. With fewer than
// three infos, the remaining actions are cleared first, so pressing such a card can't run one from
// an earlier level.
void StarCanvas::Set_BuffInfo(std::vector<BuffInfo> infos) {
    SetText(endless.text_BuffInfo, "等级提升 " + std::to_string(StarMgr::EnemyWave) + " >> " +
                                       std::to_string(StarMgr::EnemyWave + 1));
    std::function<void()>* actions[3] = {&endless.act_Buff1, &endless.act_Buff2,
                                         &endless.act_Buff3};
    for (std::size_t k = 0; k < 3; ++k) {
        *actions[k] = nullptr;
        if (k >= infos.size()) continue;
        // The list was taken by value, so the action can be moved out of it into the card's slot
        // below.
        BuffInfo& info = infos[k];
        if (k < endless.img_Buffs.size()) {
            if (info.icon > 0) {
                SetPicture(endless.img_Buffs[k], weapon_Icons, info.icon);
            } else {
                SetPicture(endless.img_Buffs[k], endless.buff_Icons, info.index);
            }
        }
        if (k < endless.text_Buffs.size()) SetText(endless.text_Buffs[k], info.desc);
        *actions[k] = std::move(info.action);
    }
    Open_Popup(STAR_POPUPS::BUFF);
}

// Runs the action of card 1 to 3 and lets the level go on. Another index finds no action but still
// continues the game.
void StarCanvas::Get_Buff(int index) {
    PlaySound();
    std::function<void()> action;
    if (index == 1) action = endless.act_Buff1;
    if (index == 2) action = endless.act_Buff2;
    if (index == 3) action = endless.act_Buff3;
    if (StarMgr* mgr = StarMgr::Instance(); mgr != nullptr && mgr->Phase() != STAR_PHASE::BUFF) {
        return;  // a card pressed twice: the level already moved on
    }
    // The buff is applied before Game_Continue, so the level goes on with it already in effect.
    if (action) action();
    if (StarMgr* mgr = StarMgr::Instance()) mgr->Game_Continue();
}

// Exactly one of the two buttons shows: with 0 coins the one for a video, with 1 or more the one
// that spends a coin.
void StarCanvas::Set_ReviveView() {
    const int coins = DataMgr::ReviveCoinCount();
    SetText(text_ReviveCoin, std::to_string(coins));
    SetActive(btn_Reward, coins <= 0);
    SetActive(btn_Revive, coins > 0);
    Open_Popup(STAR_POPUPS::REVIVE);
}

// Fills the result popup. The three common labels are set in any mode, the challenge and endless
// blocks just in their own, and coins reaches the screen only in endless mode. Rows of a ranking
// are filled by Set_Ranking instead.
void StarCanvas::Set_Result(const std::string& score, int coins) {
    SetText(text_ResultScore, score);
    SetText(text_Result1, std::to_string(StarMgr::BossCount));
    SetText(text_Result2, std::to_string(StarMgr::EnemyCount));
    if (StarMgr::CurrentMode(STAR_MODES::CHALLENGE)) {
        StarMgr* mgr = StarMgr::Instance();
        float health = 0.0f;
        if (mgr != nullptr && mgr->player) {
            // Keeps the label within 0 and the maximum: a health of -15 shows as 0.
            health = std::clamp(mgr->player->Health(), 0.0f, mgr->player->HealthMax());
        }
        SetText(challenge.text_ResultScore, engine::numbers::DefaultText(health));
        // Looks for a locked weapon among 1 to 12. Without one, the parent that holds the bar is
        // hidden and no progress is started.
        bool anyLocked = false;
        for (int w = 1; w <= 12; ++w)
            anyLocked = anyLocked || !DataMgr::WeaponUnlocked(w);
        if (engine::UiImage* fill = challenge.weapon_Fill.Get()) {
            if (engine::GameObject* parent = fill->Object().Parent()) parent->SetActive(anyLocked);
        }
        if (anyLocked) StartProgress();
    }
    if (StarMgr::CurrentMode(STAR_MODES::ENDLESS)) {
        const int r = StarRules::EndlessRankEstimate(DataMgr::HighScores_Endless());
        SetText(endless.text_Ranking, "历史最高排名：" + std::to_string(r));
        SetText(endless.text_ResultScore, std::to_string(DataMgr::StarScore));
        std::string reward = "x";
        reward += std::to_string(coins);
        SetText(endless.text_Reward, reward);
    }
    Open_Popup(STAR_POPUPS::RESULT);
}

// Starts the bar from empty towards the stored progress for the next locked weapon. A negative
// index means there is none, so the reward block is hidden and nothing runs.
void StarCanvas::StartProgress() {
    progressWeapon_ = DataMgr::LockWeaponIndex();
    if (progressWeapon_ < 0) {
        SetActive(challenge.weapon_Reward, false);
        progressRunning_ = false;
        return;
    }
    progressFill_.Set(0.0);
    if (engine::UiImage* fill = challenge.weapon_Fill.Get()) fill->SetFillAmount(0.0f);
    SetPicture(challenge.weapon_Lock, weapon_Masks, progressWeapon_);
    SetPicture(challenge.weapon_Icon, weapon_Icons, progressWeapon_);
    // Capped at a full bar: 45 gives 0.45 and 130 gives 1.0. The surplus stays in DataMgr for
    // StepProgress to carry over.
    progressTarget_.Set(std::clamp(DataMgr::WeaponProgress(), 0, 100) / 100.0);
    progressRunning_ = true;
    progressTicker_.Start(OwnerEngine().Time());
}

float StarCanvas::ProgressFill() const {
    return static_cast<float>(progressFill_.Value());
}

// Advances the bar by the ticks that are due, which can be none or several in a frame. Once the
// target is reached, progressRunning_ turns false and ends the loop, and full progress is then
// turned into weapons.
void StarCanvas::StepProgress() {
    for (int n = progressTicker_.Due(OwnerEngine().Time()); n > 0 && progressRunning_; --n) {
        if (progressFill_.Value() < progressTarget_.Value()) {
            progressFill_.Step(1);
            if (engine::UiImage* fill = challenge.weapon_Fill.Get())
                fill->SetFillAmount(ProgressFill());
            // Still short of the target, so the next due tick goes on; otherwise the code falls
            // through to the finish.
            if (progressFill_.Value() < progressTarget_.Value()) continue;
        }
        // The bar reached the stored progress.
        progressRunning_ = false;
        progressTicker_.Stop();
        if (DataMgr::WeaponProgress() < 100) return;
        int w = progressWeapon_;
        // Each 100 points unlock one weapon: stored progress of 230 unlocks two and leaves 30,
        // with the bar at 0.3. The loop also ends when no weapon is left to unlock, and any
        // remaining points stay stored.
        while (DataMgr::WeaponProgress() >= 100 && w >= 0) {
            DataMgr::SetWeaponProgress(DataMgr::WeaponProgress() - 100);
            progressFill_.Set(DataMgr::WeaponProgress() / 100.0);
            if (engine::UiImage* fill = challenge.weapon_Fill.Get())
                fill->SetFillAmount(ProgressFill());
            DataMgr::WeaponUnlock(w);
            DataMgr::NewWeaponIndex = w;
            // Looked up after WeaponUnlock, so the search runs with w already unlocked and can
            // move on to the next weapon.
            w = DataMgr::LockWeaponIndex();
            if (w < 0) {
                SetActive(challenge.weapon_Reward, false);
            } else {
                SetPicture(challenge.weapon_Lock, weapon_Masks, w);
                SetPicture(challenge.weapon_Icon, weapon_Icons, w);
            }
        }
        progressWeapon_ = w;
        // Shown once however many weapons were unlocked; NewWeaponIndex then holds the last of
        // them.
        SetActive(challenge.weapon_New, true);
    }
}

void StarCanvas::OnFrame() {
    if (progressRunning_) StepProgress();
    // The "+" label over a kill shows for one second.
    if (scoreShownAt_ >= 0.0 && OwnerEngine().Time().RealTime() - scoreShownAt_ >= 1.0) {
        // A negative time means no label is showing, which keeps the check above from hiding it
        // again on later frames.
        scoreShownAt_ = -1.0;
        SetActive(tool_Score, false);
    }
}

// Fills the ranking rows, then opens the result and plays the clip for the player's place. Without
// a RankMgr the list is empty, yet the popup still opens and the fallback clip plays.
void StarCanvas::Set_Ranking(int score) {
    RankMgr* ranks = RankMgr::Instance();
    std::vector<RankingInfo> list;
    if (ranks != nullptr) {
        list = ranks->GetRankingList(score);
    } else {
        engine::Log::Warning("StarCanvas: no ranking in this scene; the result shows no rows");
    }
    if (engine::ClipPlayerComponent* clips = rank.com_Animation.Get()) clips->Player().Stop();
    // Colours 0 and 1 alternate over the rows and 2 marks the player's own; a missing entry falls
    // back to white.
    const auto colour = [this](std::size_t i) {
        return i < colors.size() ? colors[i] : engine::Color{1, 1, 1, 1};
    };
    int row = 0;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const bool own = list[i].player;
        if (own) row = static_cast<int>(i) + 1;
        // Entries beyond the available rows are not drawn, but the player's own entry still
        // reaches rank.item below, whatever its place.
        if (i < rank.items.size()) {
            if (RankUIItem* item = rank.items[i].Get())
                item->Set(list[i], own ? colour(2) : colour(i % 2));
        }
        if (own) {
            if (RankUIItem* item = rank.item.Get()) item->Set(list[i], colour(2));
        }
    }
    Open_Popup(STAR_POPUPS::RESULT);
    // Places 1 to 3 have their own clips. Place 4 or lower, and row 0 for a player not in the
    // list, use clip 5.
    const int clip = row >= 1 && row <= 3 ? row : 5;
    rank.playedClip = "RankingNo" + std::to_string(clip);
    if (engine::ClipPlayerComponent* clips = rank.com_Animation.Get()) clips->Play(rank.playedClip);
}

// Draws the weapon offered for a video. Unlocked weapons, numbers 4, 8 and 12 and the weapon in
// use are left out. Without a Random service the first candidate is taken.
void StarCanvas::Set_WeaponReward() {
    std::vector<int> candidates;
    for (int w = 0; w < static_cast<int>(weapon_Icons.size()); ++w) {
        if (DataMgr::WeaponUnlocked(w) || w == 4 || w == 8 || w == 12) continue;
        if (w == DataMgr::WeaponIndex) continue;
        candidates.push_back(w);
    }
    if (!candidates.empty()) {
        engine::Random* rng = OwnerEngine().Service<engine::Random>();
        const int pick = rng != nullptr ? rng->Range(0, static_cast<int>(candidates.size())) : 0;
        weaponIndex = candidates[static_cast<std::size_t>(pick)];
        if (engine::UiImage* image = weaponImg.Get()) {
            image->picture = weapon_Icons[static_cast<std::size_t>(weaponIndex)];
        }
    } else {
        // Marks that there is nothing to offer; Get_Reward turns down reward 1 on it, and the
        // picture's parent is hidden below.
        weaponIndex = -1;
    }
    if (engine::UiImage* image = weaponImg.Get()) {
        if (engine::GameObject* parent = image->Object().Parent())
            parent->SetActive(!candidates.empty());
    }
}

// Gives reward 0 to 3 after a video: energy, the offered weapon, full health or allies. Requests
// that can't be met are turned down before the video starts, so nobody watches one for nothing.
void StarCanvas::Get_Reward(int index) {
    PlaySound();
    StarMgr* mgr = StarMgr::Instance();
    if (index == 3 && (mgr == nullptr || !mgr->PlayerOnWalkable())) {
        Toast("无法在该状态/位置召唤友军");
        return;
    }
    if (index < 0 || index > 3) return;
    if (index == 1 && weaponIndex < 0) return;
    // The canvas may be gone by the time the video ends, so the callback holds a handle instead of
    // this and looks up the manager and player again.
    const engine::Ref<StarCanvas> self(this);
    Tarnok::Constant::openVideo([self, index] {
        StarCanvas* canvas = self.Get();
        StarMgr* m = StarMgr::Instance();
        if (canvas == nullptr || m == nullptr || !m->player) return;
        StarPlayer& p = *m->player;
        switch (index) {
            case 0:
                p.SetEnergy(10.0f);
                Toast("喷气背包能量已充满");
                break;
            case 1:
                // Checked again, because the offer may have changed since the button was pressed.
                if (canvas->weaponIndex < 0) return;
                p.EquipMainWeapon(canvas->weaponIndex);
                DataMgr::WeaponIndex = canvas->weaponIndex;
                // Drawn after WeaponIndex is updated, so the weapon just equipped can't be offered
                // again.
                canvas->Set_WeaponReward();
                break;
            case 2:
                p.SetHealth(p.HealthMax());
                canvas->Update_Health(p.Health());
                Toast("生命值已恢复");
                break;
            case 3:
                m->CreateAllies(true, 2);
                Toast("已成功召唤友军");
                break;
            default:
                break;
        }
    });
}

void StarCanvas::PlaySound() {
    const int volume = DataMgr::Volume();
    engine::AudioPlayerComponent* audio = audio_Click.Get();
    if (volume <= 0 || audio == nullptr || !clip_Click) return;
    // The stored volume is a percentage: 40 plays at 0.4. Zero has already returned above.
    audio->Player().SetVolume(static_cast<float>(volume) / 100.0f);
    audio->Player().PlayOneShot(*clip_Click);
}

void StarCanvas::LoadScene(const char* scene) {
    // Set before the load, so the target is in place when the Loading scene starts.
    DataMgr::NextScene = scene;
    OwnerEngine().Scenes().Load("Loading");
}

// Maps a button's name to its action. The click sounds for any name, and an unknown one is just
// logged. The names are plain strings, so they must match what the buttons pass exactly.
void StarCanvas::Button_Click(const std::string& name) {
    PlaySound();
    StarMgr* mgr = StarMgr::Instance();
    if (name == "Setting") {
        Open_Popup(STAR_POPUPS::SETTING);
        // The pause is a DataMgr flag that StarAutoAim also reads; SettingClose has to clear it
        // again.
        DataMgr::paused = true;
    } else if (name == "SettingClose") {
        Open_Popup(STAR_POPUPS::NONE);
        DataMgr::paused = false;
    } else if (name == "Continue") {
        // Closed before the call, since a popup that Game_Star opened would otherwise be hidden at
        // once. The same order holds for Game_Over below.
        Open_Popup(STAR_POPUPS::NONE);
        if (mgr != nullptr) mgr->Game_Star();
    } else if (name == "Revive") {
        if (DataMgr::ReviveCoinCount() <= 0) return;  // the button is hidden without coins
        DataMgr::SetReviveCoinCount(DataMgr::ReviveCoinCount() - 1);
        if (mgr != nullptr) mgr->Game_Revive();
    } else if (name == "ReviveReward") {
        // Captures nothing and finds StarMgr when the video ends, so a scene left in the meantime
        // does no harm.
        Tarnok::Constant::openVideo([] {
            if (StarMgr* m = StarMgr::Instance()) m->Game_Revive();
        });
    } else if (name == "Cancel" || name == "Result") {
        Open_Popup(STAR_POPUPS::NONE);
        if (mgr != nullptr) mgr->Game_Over(true);
    } else if (name == "Retry") {
        // An endless retry reloads the arena directly; the other modes go back to the weapon
        // choice first.
        if (StarMgr::CurrentMode(STAR_MODES::ENDLESS)) {
            LoadScene("Star");
        } else {
            DataMgr::MainView = MAIN_VIEW::WEAPON;
            LoadScene("ChooseScene");
        }
    } else if (name == "Home") {
        LoadScene("ChooseScene");
    } else if (name == "Rank" || name == "Challenge") {
        // Map index 0 is the ranked mode, 1 endless and 2 challenge.
        DataMgr::StarMapIndex = name == "Rank" ? 0 : 2;
        DataMgr::MainView = MAIN_VIEW::WEAPON;
        LoadScene("ChooseScene");
    } else if (name == "Endless") {
        DataMgr::StarMapIndex = 1;
        LoadScene("Star");
    } else if (name == "ModeGame") {
        DataMgr::MainView = MAIN_VIEW::MAP;
        LoadScene("ChooseScene");
    } else if (name == "ModeRun") {
        DataMgr::RunMapIndex = 0;
        LoadScene("Run");
    } else if (name == "Rank2") {
        if (RankMgr* ranks = RankMgr::Instance()) ranks->ShowRanking(2);
        Notice(11);
    } else {
        engine::Log::Warning("StarCanvas: no button '" + name + "'");
    }
}

}  // namespace Classic

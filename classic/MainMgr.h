#pragma once
// MainMgr: the classic hub. It shows one of nine views (MAIN_VIEW), the revive-coin balance,
// the weapon choice with its stat bars, the Battle map and team choice, the ninety Invade levels
// on ten pages with their two star chests, the settings, the daily rewards and the ranking. Every
// hub button calls Button_Click with its object's name; a script presses them by that name.
//
// The hub sits hidden in the menu scene. Open() shows it and runs its start rules (weapon view,
// Invade pages, music, the first-entry daily panel or the hand-over view MainView); the menu's
// "ClassicBtn" calls it, and so does the hub itself when Loading handed a classic scene back.
//
// Mends over the rules it was written from: the Invade start page is the page of the newest
// unlocked level, (unlocks - 1) / 9 at most 9; a chest's action checks its stored flag again at
// claim time and is forgotten once run; an unknown button name only plays the click and logs.
//
// Publishes for scripted sessions (while open): mode (HUB), view, coins, popup (STAR_REWARD,
// RANKING, DIALOG or NONE), message, paused, notice (the last screen notice the hub sent),
// weapon_Index, invadePage, invadeStars, dailyDays, dailyReceived, rankTab, lang.

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "classic/ClassicTypes.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/ScenarioState.h"

namespace engine {
class AudioPlayerComponent;
class Button;
class ScrollList;
class Text;
class Toggle;
class UiImage;
}  // namespace engine

namespace Classic {

class DailyMgr;
class InvadeLevelItem;
class MessageMgr;
class RankMgr;

class MainMgr final : public engine::ComponentOf<MainMgr> {
public:
    static constexpr int kLevelsPerPage = 9;
    static constexpr int kPages = 10;

    std::vector<engine::ObjectRef> views;
    engine::Ref<engine::Text> text_Coin;
    std::optional<engine::AudioClip> clip_Click;
    engine::Ref<engine::AudioPlayerComponent> audio_BGM;
    engine::Ref<engine::AudioPlayerComponent> audio_Click;
    std::vector<engine::ObjectRef> weapons;
    std::vector<engine::ObjectRef> weaponLocks;
    engine::Ref<engine::ScrollList> weaponScroll;
    engine::Ref<engine::UiImage> statsImg_1;
    engine::Ref<engine::UiImage> statsImg_2;
    engine::Ref<engine::UiImage> statsImg_3;
    engine::ObjectRef btn_Next;
    engine::ObjectRef btn_Buy;
    std::vector<engine::Ref<engine::Toggle>> battle_Maps;
    std::vector<engine::Ref<engine::Toggle>> battle_Teams;
    engine::Ref<engine::Text> text_InvadePage;
    engine::Ref<engine::Text> text_InvadeStars;
    engine::Ref<engine::UiImage> img_InvadeFill;
    engine::Ref<engine::Text> text_StarReward;
    engine::ObjectRef obj_StarReward;
    std::vector<engine::ObjectRef> obj_Lights;
    std::vector<engine::Ref<engine::Button>> btn_Rewards;
    std::vector<engine::Ref<engine::UiImage>> img_InvadeBox;
    /// Content paths: 0 closed chest, 1 opened chest.
    std::vector<std::string> icons_Box;
    std::vector<engine::Ref<InvadeLevelItem>> invade_Levels;

    /// The stat bars of the weapons, from the weapon table.
    std::vector<float> stats_1;
    std::vector<float> stats_2;
    std::vector<float> stats_3;

    // Neighbours in the hub scene.
    engine::ObjectRef hubRoot;
    engine::Ref<DailyMgr> dailyMgr;
    engine::Ref<RankMgr> rankMgr;
    engine::Ref<MessageMgr> messageMgr;
    /// Runs when the player leaves the hub for the menu ("HubBack").
    std::function<void()> onLeave;

    int weapon_Index = 0;
    int invadePageIndex = 0;
    /// The chest chosen with "Stars30" / "Stars60" (30 or 60), 0 for none.
    int invadeReward = 0;

    static MainMgr* Instance() { return instance.Get(); }

    /// Shows the hub and runs its start rules.
    void Open();
    /// Hides the hub (the menu shows again).
    void Close();
    bool IsOpen() const;

    void Button_Click(const std::string& name);
    void Switch_View(MAIN_VIEW view);
    void SelectWeapon(int index);
    void CheckSelected();
    void UpdateVolume();
    void ChangeState(int state);
    void SetWeapon(bool init);
    void SetInvadeLevels(bool init);
    void UpdateCoins();

    MAIN_VIEW CurrentView() const { return current_; }
    /// The page the Invade view opens on for `unlocks` unlocked levels.
    static int StartPage(int unlocks);
    /// The open popup's name: STAR_REWARD, RANKING, DIALOG or NONE.
    std::string Popup() const;

    void OnCreated() override;

private:
    void PlayClick();
    void LoadScene(const char* scene);
    void ClaimChest(int num);
    int Count() const;

    MAIN_VIEW current_ = MAIN_VIEW::NONE;
    int lastNotice_ = 0;
    engine::ScenarioState::Token token_;
    static inline engine::Ref<MainMgr> instance;
};

}  // namespace Classic

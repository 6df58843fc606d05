/*
 * Drives the hub's screens from button names: Button_Click either switches the view, stores a
 * choice in DataMgr and loads a scene, or changes the weapon, Invade page, chest or coins shown.
 * Choices that must survive a scene change live in DataMgr, while weapon_Index, invadePageIndex
 * and invadeReward hold what is being browsed here. Open must run before the hub is used, since it
 * fills the weapon and Invade widgets from the stored data. Later changes refresh only the
 * affected part, and scene loads pass through LoadScene.
 */
#include "classic/MainMgr.h"

#include <algorithm>

#include "classic/DailyMgr.h"
#include "classic/DataMgr.h"
#include "classic/InvadeLevelItem.h"
#include "classic/LocalizationManager.h"
#include "classic/MessageMgr.h"
#include "classic/RankMgr.h"
#include "engine/audio/AudioPlayerComponent.h"
#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiImage.h"
#include "shell/Constant.h"

namespace Classic {

namespace {

void SetActive(const engine::ObjectRef& ref, bool active) {
    if (engine::GameObject* object = ref.Get()) object->SetActive(active);
}

// An index outside the table gives 0, so a weapon without a stat entry shows an empty bar.
float At(const std::vector<float>& table, int i) {
    return i >= 0 && i < static_cast<int>(table.size()) ? table[static_cast<std::size_t>(i)] : 0.0f;
}

void Fill(const engine::Ref<engine::UiImage>& image, float amount) {
    if (engine::UiImage* bar = image.Get()) bar->SetFillAmount(amount);
}

}  // namespace

void MainMgr::OnCreated() {
    instance = this;
    // The callback holds a raw this, so the registration must not outlive the hub; token_ keeps
    // its handle.
    token_ = engine::ScenarioState::Of(OwnerEngine()).Add([this](engine::ScenarioState& state) {
        if (!IsOpen()) return;
        state.Set("mode", "HUB");
        state.Set("view", MainViewName(current_));
        state.Set("coins", DataMgr::ReviveCoinCount());
        state.Set("popup", Popup());
        const MessageMgr* messages = messageMgr.Get();
        state.Set("message", messages != nullptr ? messages->ToastText() : std::string());
        state.Set("paused", DataMgr::paused);
        state.Set("notice", lastNotice_);
        state.Set("weapon_Index", weapon_Index);
        // Published from 1, to match the page number on screen.
        state.Set("invadePage", invadePageIndex + 1);
        state.Set("invadeStars", DataMgr::InvadeLevelStars());
        if (const DailyMgr* daily = dailyMgr.Get()) {
            state.Set("dailyDays", daily->days);
            state.Set("dailyReceived", DailyMgr::Received());
        }
        if (const RankMgr* rank = rankMgr.Get()) state.Set("rankTab", rank->OpenTab());
        state.Set("lang", LocalizationManager::GetInstance().language);
    });
}

bool MainMgr::IsOpen() const {
    const engine::GameObject* root = hubRoot.Get();
    // Without a root object the hub counts as open while this component itself is active.
    return root != nullptr ? root->ActiveSelf() : IsActiveAndEnabled();
}

void MainMgr::Open() {
    SetActive(hubRoot, true);
    if (DailyMgr* daily = dailyMgr.Get()) daily->DailyUpdateTest();
    SetWeapon(true);
    SetInvadeLevels(true);
    UpdateVolume();
    if (DataMgr::FirstEnter) {
        DataMgr::FirstEnter = false;
        // The first entry ignores DataMgr::MainView and leaves it set for the next Open.
        Switch_View(DailyMgr::Received() ? MAIN_VIEW::MAIN : MAIN_VIEW::DAILY);
    } else {
        Switch_View(DataMgr::MainView);
        // The hand-over view is used once; the next Open falls back to MAIN unless someone sets it
        // again.
        DataMgr::MainView = MAIN_VIEW::MAIN;
    }
    DataMgr::BattleMapIndex = 0;
    DataMgr::BattleTeamIndex = 0;
    if (!views.empty()) {
        // Switch_View has just hidden every view but the chosen one. The first view is turned back
        // on here, so it can be active together with another until the next switch.
        if (engine::GameObject* main = views[0].Get()) {
            main->SetActive(true);
            // Found by child order, so rearranging the children of this view in the scene changes
            // what gets hidden.
            if (engine::GameObject* hint = main->Child(2)) hint->SetActive(false);
        }
    }
}

void MainMgr::Close() {
    // Open starts the music again through UpdateVolume.
    if (engine::AudioPlayerComponent* bgm = audio_BGM.Get()) bgm->Player().Stop();
    SetActive(hubRoot, false);
}

int MainMgr::Count() const {
    // At least 1 even with no weapons, which keeps the clamps valid and the division in SetWeapon
    // away from zero.
    return static_cast<int>(std::max<std::size_t>(weapons.size(), 1));
}

int MainMgr::StartPage(int unlocks) {
    // Nine unlocks give 8 / 9 = page 0, ten give 9 / 9 = page 1. Zero unlocks give -1 / 9, which
    // truncates to 0, and anything above ninety stays on page 9.
    return std::clamp((unlocks - 1) / kLevelsPerPage, 0, kPages - 1);
}

std::string MainMgr::Popup() const {
    // Only one name is returned, so the order is a priority: the dialog hides the ranking, and the
    // ranking hides the chest popup.
    if (const MessageMgr* messages = messageMgr.Get();
        messages != nullptr && messages->DialogOpen())
        return "DIALOG";
    if (const RankMgr* rank = rankMgr.Get(); rank != nullptr && rank->OpenTab() != 0)
        return "RANKING";
    if (const engine::GameObject* reward = obj_StarReward.Get();
        reward != nullptr && reward->ActiveSelf())
        return "STAR_REWARD";
    return "NONE";
}

void MainMgr::PlayClick() {
    // Read on every click, so a changed setting applies at once. The stored volume is in percent
    // and the player takes a fraction: 40 becomes 0.4.
    const int volume = DataMgr::Volume();
    engine::AudioPlayerComponent* audio = audio_Click.Get();
    if (volume <= 0 || audio == nullptr || !clip_Click) return;
    audio->Player().SetVolume(static_cast<float>(volume) / 100.0f);
    audio->Player().PlayOneShot(*clip_Click);
}

void MainMgr::LoadScene(const char* scene) {
    // The scene loaded is always "Loading", so the real target has to be stored before it starts.
    DataMgr::NextScene = scene;
    OwnerEngine().Scenes().Load("Loading");
}

// The enum value doubles as the index into views, so the scene's list must keep the order of
// MAIN_VIEW. A value with no entry hides them all.
void MainMgr::Switch_View(MAIN_VIEW view) {
    const int index = static_cast<int>(view);
    current_ = view;
    for (std::size_t i = 0; i < views.size(); ++i)
        SetActive(views[i], static_cast<int>(i) == index);
    switch (view) {
        case MAIN_VIEW::MAIN:
            // The balance may have changed while another view was open.
            UpdateCoins();
            ChangeState(1);
            break;
        case MAIN_VIEW::WEAPON:
            ChangeState(8);
            break;
        case MAIN_VIEW::SETTING:
            ChangeState(4);
            break;
        case MAIN_VIEW::DAILY:
            ChangeState(9);
            break;
        case MAIN_VIEW::MAP:
        case MAIN_VIEW::RUN:
        case MAIN_VIEW::STAR:
        case MAIN_VIEW::BATTLE:
        case MAIN_VIEW::INVADE:
            ChangeState(5);
            break;
        // No notice is sent, so lastNotice_ keeps its earlier value.
        case MAIN_VIEW::NONE:
            break;
    }
}

void MainMgr::ChangeState(int state) {
    lastNotice_ = state;
    Tarnok::Constant::changeState(state);
}

// Names are matched exactly in three stages: plain view switches from a table, then the map
// buttons, then the buttons with effects of their own. The first match ends the search, so a name
// placed in the table never reaches the chain below.
void MainMgr::Button_Click(const std::string& name) {
    PlayClick();
    struct Open {
        const char* name;
        MAIN_VIEW view;
    };
    // Close buttons lead to MAIN except WeaponClose, which returns to STAR, where Star1 and Star3
    // opened the weapon view.
    static constexpr Open kOpens[] = {
        {"Sandbox", MAIN_VIEW::MAP},      {"Run", MAIN_VIEW::RUN},
        {"Star", MAIN_VIEW::STAR},        {"Battle", MAIN_VIEW::BATTLE},
        {"Setting", MAIN_VIEW::SETTING},  {"Daily", MAIN_VIEW::DAILY},
        {"MapClose", MAIN_VIEW::MAIN},    {"RunClose", MAIN_VIEW::MAIN},
        {"StarClose", MAIN_VIEW::MAIN},   {"BattleClose", MAIN_VIEW::MAIN},
        {"InvadeClose", MAIN_VIEW::MAIN}, {"SettingClose", MAIN_VIEW::MAIN},
        {"DailyClose", MAIN_VIEW::MAIN},  {"ModelClose", MAIN_VIEW::MAIN},
        {"WeaponClose", MAIN_VIEW::STAR},
    };
    for (const Open& entry : kOpens) {
        if (name == entry.name) {
            Switch_View(entry.view);
            return;
        }
    }
    static constexpr const char* kMaps[] = {"Map1", "Map2", "Map3"};
    static constexpr const char* kRuns[] = {"Run1", "Run2", "Run3"};
    for (int i = 0; i < 3; ++i) {
        // The position in the array is the stored index: "Map2" sets GameMapIndex to 1.
        if (name == kMaps[i]) {
            DataMgr::GameMapIndex = i;
            LoadScene("Game");
            return;
        }
        if (name == kRuns[i]) {
            DataMgr::RunMapIndex = i;
            LoadScene("Run");
            return;
        }
    }
    const int count = Count();
    if (name == "Invade") {
        // Clears a chest popup left open from an earlier visit.
        SetActive(obj_StarReward, false);
        Switch_View(MAIN_VIEW::INVADE);
    } else if (name == "Star1") {
        DataMgr::StarMapIndex = 0;
        Switch_View(MAIN_VIEW::WEAPON);
    } else if (name == "Star3") {
        DataMgr::StarMapIndex = 2;
        Switch_View(MAIN_VIEW::WEAPON);
    } else if (name == "Star2") {
        // This map skips the weapon view and starts with weapon 0.
        DataMgr::WeaponIndex = 0;
        DataMgr::StarMapIndex = 1;
        LoadScene("Star");
    } else if (name == "Prev") {
        // Browsing wraps around: with five weapons, Prev at 0 goes to 4 and Next at 4 goes to 0.
        weapon_Index = weapon_Index <= 0 ? count - 1 : weapon_Index - 1;
        SetWeapon(false);
        ChangeState(12);
    } else if (name == "Next") {
        weapon_Index = weapon_Index >= count - 1 ? 0 : weapon_Index + 1;
        SetWeapon(false);
        ChangeState(12);
    } else if (name == "Selected") {
        // WeaponIndex is the weapon to play with; NewWeaponIndex is the one SetWeapon(true) shows
        // again at the next Open.
        DataMgr::WeaponIndex = DataMgr::NewWeaponIndex = weapon_Index;
        LoadScene("Star");
    } else if (name == "Buy") {
        // The hub may be gone when the callback runs, so it is held by Ref and looked up again.
        // weapon_Index is read at that moment, not at the press.
        Tarnok::Constant::openVideo([self = engine::Ref<MainMgr>(this)] {
            if (MainMgr* hub = self.Get()) {
                DataMgr::WeaponIndex = DataMgr::NewWeaponIndex = hub->weapon_Index;
                hub->LoadScene("Star");
            }
        });
    } else if (name == "CoinReward") {
        Tarnok::Constant::openVideo([self = engine::Ref<MainMgr>(this)] {
            // The coins are stored before the hub is looked up, so they are paid even if it no
            // longer exists; only the label needs it.
            DataMgr::SetReviveCoinCount(DataMgr::ReviveCoinCount() + 5);
            if (MainMgr* hub = self.Get()) hub->UpdateCoins();
        });
    } else if (name == "BattleStart") {
        LoadScene("Battle");
    } else if (name == "InvadeLeft") {
        // Invade pages stop at both ends, unlike the weapons.
        if (invadePageIndex > 0) {
            --invadePageIndex;
            SetInvadeLevels(false);
        }
    } else if (name == "InvadeRight") {
        if (invadePageIndex < kPages - 1) {
            ++invadePageIndex;
            SetInvadeLevels(false);
        }
    } else if (name == "Stars30" || name == "Stars60") {
        const bool first = name == "Stars30";
        // These amounts are only text; ClaimChest holds the paid ones, 5 and 15, and both must
        // change together.
        if (engine::Text* text = text_StarReward.Get()) text->text = first ? "x 5" : "x 15";
        SetActive(obj_StarReward, true);
        invadeReward = first ? 30 : 60;
    } else if (name == "InvadeReward") {
        // Taken and cleared before the claim, so a second press finds 0 and pays nothing.
        const int chest = invadeReward;
        invadeReward = 0;
        if (chest != 0) ClaimChest(chest);
        SetActive(obj_StarReward, false);
    } else if (name == "GetDaily") {
        if (DailyMgr* daily = dailyMgr.Get()) daily->GetDailyReward();
    } else if (name == "Rank1" || name == "Rank2") {
        if (RankMgr* rank = rankMgr.Get()) rank->ShowRanking(name == "Rank1" ? 1 : 2);
        ChangeState(11);
    } else if (name == "RankClose") {
        if (RankMgr* rank = rankMgr.Get()) rank->Close();
    } else if (name == "HubBack") {
        // The hub is already hidden when onLeave runs.
        Close();
        if (onLeave) onLeave();
    } else {
        engine::Log::Warning("MainMgr: no hub button '" + name + "'");
    }
}

void MainMgr::ClaimChest(int num) {
    // The flag is read again here: a chest chosen twice before its claim still pays once.
    if (DataMgr::InvadeStarReward(num)) {
        engine::Log::Warning("MainMgr: the " + std::to_string(num) +
                             "-star chest was already claimed");
        return;
    }
    // 30 is slot 0 and pays 5 coins; any other number is treated as the second chest, slot 1, and
    // pays 15.
    const std::size_t k = num == 30 ? 0 : 1;
    if (k < obj_Lights.size()) SetActive(obj_Lights[k], false);
    if (k < btn_Rewards.size()) {
        if (engine::Button* button = btn_Rewards[k].Get()) button->interactable = false;
    }
    if (k < img_InvadeBox.size() && icons_Box.size() > 1) {
        if (engine::UiImage* box = img_InvadeBox[k].Get()) box->picture = icons_Box[1];
    }
    // With a second argument the call stores the flag; with one it reads it, as in the check
    // above.
    DataMgr::InvadeStarReward(num, true);
    DataMgr::SetReviveCoinCount(DataMgr::ReviveCoinCount() + (num == 30 ? 5 : 15));
    UpdateCoins();
}

void MainMgr::SelectWeapon(int index) {
    PlayClick();
    // An index from outside is clamped rather than wrapped: 7 of five weapons selects 4.
    weapon_Index = std::clamp(index, 0, Count() - 1);
    SetWeapon(false);
}

// Only a toggle that is on writes its index. With none on, the stored choice stays; with both on,
// the second wins.
void MainMgr::CheckSelected() {
    for (std::size_t i = 0; i < 2; ++i) {
        if (i < battle_Maps.size()) {
            if (engine::Toggle* t = battle_Maps[i].Get(); t != nullptr && t->IsOn())
                DataMgr::BattleMapIndex = static_cast<int>(i);
        }
        if (i < battle_Teams.size()) {
            if (engine::Toggle* t = battle_Teams[i].Get(); t != nullptr && t->IsOn())
                DataMgr::BattleTeamIndex = static_cast<int>(i);
        }
    }
}

void MainMgr::UpdateVolume() {
    engine::AudioPlayerComponent* bgm = audio_BGM.Get();
    if (bgm == nullptr) return;
    const int volume = DataMgr::Volume();
    if (volume <= 0) {
        // The player is disabled at zero volume, so raising the volume has to enable it again
        // before playing.
        bgm->Player().SetEnabled(false);
        return;
    }
    bgm->Player().SetEnabled(true);
    bgm->Player().SetVolume(static_cast<float>(volume) / 100.0f);
    // Checked so that a volume change does not restart a running track.
    if (!bgm->Player().IsPlaying()) bgm->Player().Play();
}

void MainMgr::SetWeapon(bool init) {
    const int count = Count();
    if (init) {
        // The stored index may lie outside the present weapon list, hence the clamp.
        weapon_Index = std::clamp(DataMgr::NewWeaponIndex, 0, count - 1);
        if (engine::ScrollList* scroll = weaponScroll.Get()) {
            // Weapon 2 of 5 scrolls to 0.4.
            scroll->SetHorizontalPosition(std::clamp(
                static_cast<float>(weapon_Index) / static_cast<float>(count), 0.0f, 1.0f));
        }
    }
    // WeaponIndex, the weapon to play with, falls back to 0 when locked. weapon_Index is only
    // browsed and may point at a locked weapon.
    if (!DataMgr::WeaponUnlocked(DataMgr::WeaponIndex)) DataMgr::WeaponIndex = 0;
    for (std::size_t i = 0; i < weapons.size(); ++i) {
        SetActive(weapons[i], static_cast<int>(i) == weapon_Index);
        if (i < weaponLocks.size())
            SetActive(weaponLocks[i], !DataMgr::WeaponUnlocked(static_cast<int>(i)));
    }
    Fill(statsImg_1, At(stats_1, weapon_Index));
    Fill(statsImg_2, At(stats_2, weapon_Index));
    Fill(statsImg_3, At(stats_3, weapon_Index));
    const bool unlocked = DataMgr::WeaponUnlocked(weapon_Index);
    // Exactly one of the two buttons shows, depending on the browsed weapon's lock.
    SetActive(btn_Next, unlocked);
    SetActive(btn_Buy, !unlocked);
}

// With init the page, star total and chests are read from the stored data; turning a page passes
// false and refills only the level slots and page number.
void MainMgr::SetInvadeLevels(bool init) {
    if (init) {
        invadePageIndex = StartPage(DataMgr::InvadeLevelUnlocks());
        const int stars = DataMgr::InvadeLevelStars();
        // The total of 90 is written out here and in the fill below, so both must follow a change
        // in the number of levels or stars.
        if (engine::Text* text = text_InvadeStars.Get()) text->text = std::to_string(stars) + "/90";
        Fill(img_InvadeFill, static_cast<float>(stars) / 90.0f);
        const int needs[2] = {30, 60};
        for (std::size_t k = 0; k < 2; ++k) {
            const bool claimed = DataMgr::InvadeStarReward(needs[k]);
            // With 45 stars the first chest can be taken if unclaimed, while the second stays
            // dark.
            const bool available = stars >= needs[k] && !claimed;
            if (k < obj_Lights.size()) SetActive(obj_Lights[k], available);
            if (k < btn_Rewards.size()) {
                if (engine::Button* button = btn_Rewards[k].Get()) button->interactable = available;
            }
            if (k < img_InvadeBox.size() && icons_Box.size() > 1) {
                if (engine::UiImage* box = img_InvadeBox[k].Get()) {
                    const bool open = stars >= needs[k] && claimed;
                    box->picture = icons_Box[open ? 1 : 0];
                }
            }
        }
    }
    for (std::size_t i = 0; i < invade_Levels.size(); ++i) {
        InvadeLevelItem* item = invade_Levels[i].Get();
        if (item == nullptr) continue;
        // Levels count from 0: slot 4 on page index 3 is 4 + 9 * 3 = 31.
        const int level = static_cast<int>(i) + kLevelsPerPage * invadePageIndex;
        const bool shown = level < DataMgr::kInvadeLevels;
        item->Object().SetActive(shown);
        // Slots past the last level are hidden and never initialised with an invalid number.
        if (shown) item->Init(level);
    }
    // The "/10" is literal text and does not follow kPages.
    if (engine::Text* text = text_InvadePage.Get())
        text->text = std::to_string(invadePageIndex + 1) + "/10";
}

// The label does not track the balance by itself, so code that changes the coins while the hub is
// open calls this.
void MainMgr::UpdateCoins() {
    if (engine::Text* text = text_Coin.Get())
        text->text = std::to_string(DataMgr::ReviveCoinCount());
}

}  // namespace Classic

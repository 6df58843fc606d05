// The seven-day rewards over fixed dates: a first cycle with its weapons, the cycle after it,
// one claim a day, a change of date format and a corrupt claim count.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ClassicFixture.h"
#include "classic/DailyItem.h"
#include "classic/DailyMgr.h"
#include "engine/ui/Button.h"

namespace Classic::testing {
namespace {

class Daily : public ClassicFixture {
protected:
    DailyMgr& Panel() {
        DailyMgr* daily = DailyMgr::Instance();
        if (daily == nullptr) std::abort();
        return *daily;
    }
    /// The hub as a new app run opens it on `today`.
    void StartRun(const std::string& today) {
        date->Set(today);
        DataMgr::ResetHandOver();
        engine.Destroy(&DataMgr::Instance().Object());
        OpenHub();
    }
    bool ButtonReady() {
        engine::GameObject* object = Find("GetDaily");
        const engine::Button* button = object != nullptr ? object->Get<engine::Button>() : nullptr;
        return button != nullptr && button->interactable;
    }
    std::vector<bool> Claimed() {
        std::vector<bool> claimed;
        for (const auto& item : Panel().items) {
            const DailyItem* card = item.Get();
            claimed.push_back(card != nullptr && card->Claimed());
        }
        return claimed;
    }
};

TEST_F(Daily, SevenClaimsOverEightDatesThenTheNextCycleWithCoinsOnly) {
    struct Day {
        const char* date;
        int coins;     // after the claim
        int unlocked;  // weapon unlocked by it, -1 none
    };
    const Day days[] = {{"2026/12/23", 3, -1}, {"2026/12/24", 3, 4},   {"2026/12/25", 6, -1},
                        {"2026/12/26", 6, 8},  {"2026/12/27", 11, -1}, {"2026/12/28", 16, -1},
                        {"2026/12/29", 21, 12}};
    for (std::size_t i = 0; i < std::size(days); ++i) {
        SCOPED_TRACE(days[i].date);
        StartRun(days[i].date);
        EXPECT_EQ(State("view"), "DAILY");  // a reward is waiting: the panel opens by itself
        EXPECT_TRUE(ButtonReady());
        Press("GetDaily");
        EXPECT_EQ(DataMgr::ReviveCoinCount(), days[i].coins);
        if (days[i].unlocked >= 0) {
            EXPECT_TRUE(DataMgr::WeaponUnlocked(days[i].unlocked));
        }
        EXPECT_FALSE(ButtonReady());
        EXPECT_EQ(TextOf("GetDaily_Text"), "已领取");
        EXPECT_FALSE(Shown("DailyDot"));
        frames.RunRealFor(0.6);  // the panel closes itself after 0.5 s
        EXPECT_EQ(State("view"), "MAIN");
    }
    // The same day again: every card claimed, nothing waiting, the hub opens on MAIN.
    StartRun("2026/12/29");
    EXPECT_EQ(State("view"), "MAIN");
    EXPECT_EQ(Claimed(), std::vector<bool>(7, true));
    EXPECT_EQ(settings->GetInt("DailyMore"), 0);

    // The eighth date: a new cycle, coins on the weapon cards.
    StartRun("2026/12/30");
    EXPECT_EQ(State("view"), "DAILY");
    EXPECT_EQ(Claimed(), std::vector<bool>(7, false));
    EXPECT_EQ(settings->GetInt("DailyMore"), 1);
    EXPECT_EQ(TextOf("DailyCard2_Desc"), "复活币 x3");
    EXPECT_EQ(TextOf("DailyCard4_Desc"), "复活币 x3");
    EXPECT_EQ(TextOf("DailyCard7_Desc"), "复活币 x5");
    EXPECT_FALSE(Shown("DailyCard7_Weapon"));
    for (int claim = 0; claim < 7; ++claim) {
        date->Set("2027/01/0" + std::to_string(claim + 1));
        Panel().DailyUpdateTest();
        Hub().Button_Click("GetDaily");
    }
    EXPECT_EQ(DataMgr::ReviveCoinCount(), 21 + 3 + 3 + 3 + 3 + 5 + 5 + 5);
}

TEST_F(Daily, TheFirstCycleShowsItsWeaponCardsAndAWeaponRefreshesTheWeaponView) {
    StartRun("2026/12/23");
    EXPECT_EQ(TextOf("DailyCard2_Desc"), "武器解锁");
    EXPECT_EQ(TextOf("DailyCard7_Desc"), "武器解锁\n复活币 x5");
    EXPECT_TRUE(Shown("DailyCard7_Weapon"));
    EXPECT_TRUE(Shown("DailyCard7_Coin"));
    EXPECT_FALSE(Shown("DailyCard2_Coin"));
    Press("GetDaily");
    date->Set("2026/12/24");
    Panel().DailyUpdateTest();
    Press("GetDaily");  // weapon 4
    Hub().Switch_View(MAIN_VIEW::WEAPON);
    frames.Step();
    EXPECT_FALSE(Shown("Weapon4_Lock"));
    EXPECT_TRUE(Shown("Weapon5_Lock"));
}

TEST_F(Daily, NoTwoClaimsInOneDay) {
    StartRun("2026/12/23");
    Press("GetDaily");
    Hub().Button_Click("GetDaily");  // the button is grey; a call from code is refused
    Panel().GetDailyReward();
    EXPECT_EQ(DataMgr::ReviveCoinCount(), 3);
    EXPECT_EQ(Panel().days, 1);
    EXPECT_TRUE(LogHas(log, engine::LogLevel::Warning, "already claimed"));
}

TEST_F(Daily, AChangedDateFormatMakesTheStoredDayDiffer) {
    StartRun("2026/12/23");
    Press("GetDaily");
    StartRun("23.12.2026");  // the same day in the device's new format
    EXPECT_TRUE(ButtonReady());
    Press("GetDaily");
    EXPECT_EQ(DataMgr::ReviveCoinCount(), 3);  // the second card holds a weapon
    EXPECT_TRUE(DataMgr::WeaponUnlocked(4));
    // The test entry writes a day and redraws.
    Panel().DailyNextTest("23.12.2026");
    EXPECT_FALSE(ButtonReady());
}

TEST_F(Daily, ACorruptClaimCountIsClampedAndAFullCycleStillRecordsTheDay) {
    settings->SetInt("DailyDays", 9);
    settings->SetString("DailyDay", "2026/12/23");
    StartRun("2026/12/23");
    EXPECT_EQ(Panel().days, 7);
    EXPECT_EQ(Claimed(), std::vector<bool>(7, true));
    // Seven claimed, same day: Received, MAIN. A claim at 7 (from code, a new date without the
    // layout) gives nothing but advances.
    settings->SetInt("DailyDays", 7);
    Panel().DailyUpdateTest();
    Panel().date = "2026/12/24";
    Panel().GetDailyReward();
    EXPECT_EQ(Panel().days, 8);
    EXPECT_EQ(DataMgr::ReviveCoinCount(), 0);
    EXPECT_EQ(settings->GetString("DailyDay"), "2026/12/24");
    settings->SetInt("DailyDays", -4);
    Panel().DailyUpdateTest();
    EXPECT_EQ(Panel().days, 0);
}

}  // namespace
}  // namespace Classic::testing

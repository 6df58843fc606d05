// The Star screens through their buttons: where every way out leads, the notices the panels
// send, the revive panel's two buttons, the in-match rewards (granted, refused, summoning off
// the mesh), the weapon offer that never shows the gun in hand, the challenge's weapon-progress
// animation at 130 and 250 points, and the endless result's best-rank line.
#include <gtest/gtest.h>

#include "StarFixture.h"
#include "engine/ui/UiImage.h"

namespace Classic::testing {
namespace {

using Screens = StarFixture;

// This only unlocks; it does not lock the listed weapons again, so they must still be locked when
// it is called.
void UnlockAllBut(std::initializer_list<int> locked) {
    for (int w = 1; w <= 12; ++w) {
        if (std::find(locked.begin(), locked.end(), w) == locked.end()) DataMgr::WeaponUnlock(w);
    }
}

TEST_F(Screens, TheWaysOutLeadWhereTheySay) {
    struct Case {
        int mapIndex;
        const char* button;
        const char* next;
        MAIN_VIEW view;  // NONE: left as it was
        int starMap;     // -1: left as it was
    };
    const Case cases[] = {
        {1, "Retry", "Star", MAIN_VIEW::MAIN, -1},
        {0, "Retry", "ChooseScene", MAIN_VIEW::WEAPON, -1},
        {2, "Home", "ChooseScene", MAIN_VIEW::MAIN, -1},
        {1, "Rank", "ChooseScene", MAIN_VIEW::WEAPON, 0},
        {0, "Challenge", "ChooseScene", MAIN_VIEW::WEAPON, 2},
        {0, "Endless", "Star", MAIN_VIEW::MAIN, 1},
        {2, "ModeGame", "ChooseScene", MAIN_VIEW::MAP, -1},
        {2, "ModeRun", "Run", MAIN_VIEW::MAIN, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.button) + " from variant " + std::to_string(c.mapIndex));
        // DataMgr's values are static and outlive a row. Without the reset a row could pass on
        // what the button before it had left behind.
        DataMgr::ResetHandOver();
        StarMgr& mgr = Fight(c.mapIndex);
        mgr.Game_Over(true);
        frames.RunRealFor(1.1);
        ASSERT_EQ(State("popup"), "RESULT");
        // Scene loads are held from before the press until the checks are done, so the hand-over
        // values are read as the button left them. They are released before the next row starts
        // its own fight.
        frames.HoldSceneLoads();
        Press(c.button);
        EXPECT_EQ(DataMgr::NextScene, c.next);
        EXPECT_EQ(DataMgr::MainView, c.view);
        if (c.starMap >= 0) {
            EXPECT_EQ(DataMgr::StarMapIndex, c.starMap);
        }
        frames.ReleaseSceneLoads();
    }
}

// Each variant is checked against the full list of names, so a button that shows where it does not
// belong fails just as a missing one does. A variant does not offer itself: Endless is hidden in 1
// and Challenge in 2.
TEST_F(Screens, TheResultShowsEachVariantsOwnButtons) {
    const std::pair<int, std::vector<const char*>> cases[] = {
        {0, {"Endless", "Challenge", "RankingContent"}},
        {1, {"Challenge", "ScoreContent", "EndlessReward", "EndlessRanking"}},
        {2, {"Endless", "ScoreContent", "WeaponProgress"}},
    };
    const char* all[] = {"Endless",       "Challenge",      "RankingContent", "ScoreContent",
                         "EndlessReward", "EndlessRanking", "WeaponProgress"};
    for (const auto& [index, shown] : cases) {
        SCOPED_TRACE(index);
        StarMgr& mgr = Fight(index);
        mgr.Game_Over(true);
        frames.RunRealFor(1.1);
        for (const char* name : all) {
            // The names are compared as std::string because comparing two const char* values would
            // compare addresses, not text.
            const bool expected = std::find_if(shown.begin(), shown.end(), [name](const char* s) {
                                      return std::string(s) == name;
                                  }) != shown.end();
            EXPECT_EQ(Shown(name), expected) << name;
        }
    }
}

TEST_F(Screens, PanelsSendTheirNoticesAndHideTheControls) {
    Fight(1);
    // Reading the notices also empties the list, as the last check shows by seeing 11 alone. This
    // call drops whatever the start of the fight sent.
    Notices();
    Press("Setting");
    EXPECT_TRUE(DataMgr::paused);
    EXPECT_FALSE(Shown("Controls"));
    Press("SettingClose");
    EXPECT_FALSE(DataMgr::paused);
    EXPECT_TRUE(Shown("Controls"));
    // 500 is the target StarRules gives for endless level 1, so the buff cards are reached by
    // score before Buff3 is pressed.
    ScoreTo(500);
    Press("Buff3");
    Die();
    frames.RunRealFor(1.6);
    Press("Cancel");
    // The order matters as well as the values: the vector covers the setting panel, the buff card
    // and the cancelled revive in the order they were pressed.
    EXPECT_EQ(Notices(), std::vector<int>({4, 10, 10, 3}));
    Press("Rank2");
    EXPECT_EQ(Notices(), std::vector<int>({11}));
}

TEST_F(Screens, RewardsRunOnlyWhenTheAdvertIsGranted) {
    StarMgr& mgr = Fight(0);
    player->energy = 2;
    player->health = 40;
    // The refused presses come first, while energy and health are still low, so a reward paid
    // without a grant would show at once. The same two buttons then pay out once the answer is
    // Grant.
    side->answer = Tarnok::FakeNativeSide::Answer::Refuse;
    Press("Reward0");
    Press("Reward2");
    EXPECT_EQ(player->energy, 2);
    EXPECT_EQ(player->health, 40);
    side->answer = Tarnok::FakeNativeSide::Answer::Grant;
    Press("Reward0");
    EXPECT_EQ(player->energy, 10);
    EXPECT_EQ(State("message"), "喷气背包能量已充满");
    Press("Reward2");
    EXPECT_EQ(player->health, 100);
    EXPECT_EQ(TextOf("HealthText"), "100");
    EXPECT_EQ(State("message"), "生命值已恢复");
    const std::size_t allies = Live(mgr.allieItems).size();
    Press("Reward3");
    EXPECT_EQ(Live(mgr.allieItems).size(), allies + 2);
    EXPECT_EQ(State("message"), "已成功召唤友军");
    // Off the mesh no advert is asked for.
    player->Object()->SetPosition({0, 30, 0});
    // The answer is still Grant here, so an unchanged request count shows that the position is
    // checked before the advert is requested, not after it.
    const int asked = side->videoRequests;
    Press("Reward3");
    EXPECT_EQ(side->videoRequests, asked);
    EXPECT_EQ(State("message"), "无法在该状态/位置召唤友军");
    EXPECT_EQ(Live(mgr.allieItems).size(), allies + 2);
}

TEST_F(Screens, TheWeaponOfferNeverShowsTheGunInHand) {
    // With just 3 and 7 locked and 3 in hand, a single candidate is left, so the expected offer is
    // fixed however it is picked. The weapon in hand must be set before the fight starts, because
    // the offer is read right after.
    UnlockAllBut({3, 7});
    DataMgr::WeaponIndex = 3;
    Fight(0);
    EXPECT_EQ(Canvas().weaponIndex, 7);
    EXPECT_TRUE(Shown("Reward1"));
    engine::GameObject* offer = Find("WeaponOffer");
    ASSERT_NE(offer, nullptr);
    const engine::UiImage* picture = offer->Get<engine::UiImage>();
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->picture, "UI/classic/weapon_7.png");
    Press("Reward1");
    EXPECT_EQ(player->weapon, 7);
    EXPECT_EQ(DataMgr::WeaponIndex, 7);
    // Now only the carried gun... is 7, and 3 is the one left to offer.
    EXPECT_EQ(Canvas().weaponIndex, 3);
    // Only the carried weapon locked: no offer at all.
    DataMgr::WeaponUnlock(7);
    // Writing WeaponIndex directly does not refresh the offer, so Set_WeaponReward is called by
    // hand. Weapon 3 is now both the one locked and the one carried, which leaves -1 and a hidden
    // button.
    DataMgr::WeaponIndex = 3;
    Canvas().Set_WeaponReward();
    EXPECT_EQ(Canvas().weaponIndex, -1);
    EXPECT_FALSE(Shown("Reward1"));
}

// Each full 100 points unlocks one weapon and the rest is kept, with the bar showing rest / 100. A
// stored 220 plus 30 makes 250: weapons 1 and 2 are unlocked, 50 stays and the bar ends at 0.5.
TEST_F(Screens, ChallengeProgressUnlocksWeaponsInTheStoresOrder) {
    struct Case {
        int stored;
        std::vector<int> unlocked;
        int left;
        float bar;
    };
    const Case cases[] = {
        {130 - 30, {1}, 30, 0.3f},     // +30 of a D: 130 in all
        {250 - 30, {1, 2}, 50, 0.5f},  // 250: two weapons in LockWeaponIndex order
        {40 - 30, {}, 40, 0.4f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        // Unlocks and progress live in the settings, so they are wiped for each row; otherwise
        // weapon 1 from the first row would still be unlocked in the third.
        settings->DeleteAll();
        DataMgr::ResetHandOver();
        DataMgr::SetWeaponProgress(c.stored);
        StarMgr& mgr = Fight(2);
        // Health 10 is below the 60 that ChallengeGrade asks for, so the grade is D and adds 30
        // whatever the boss count.
        player->health = 10;  // D: +30
        mgr.Game_Over(true);
        frames.RunRealFor(0.1);
        EXPECT_EQ(State("popup"), "RESULT");
        // The result is already up while the bar is still moving. Unlocks, rest and fill are
        // checked only after the animation has stopped.
        EXPECT_TRUE(Canvas().ProgressRunning());
        frames.RunRealFor(1.2);
        EXPECT_FALSE(Canvas().ProgressRunning());
        // Weapon 3 is in no row's list; checking it too catches an unlock too many.
        for (int w = 1; w <= 3; ++w) {
            const bool expected =
                std::find(c.unlocked.begin(), c.unlocked.end(), w) != c.unlocked.end();
            EXPECT_EQ(DataMgr::WeaponUnlocked(w), expected) << w;
        }
        EXPECT_EQ(DataMgr::WeaponProgress(), c.left);
        EXPECT_NEAR(Canvas().ProgressFill(), c.bar, 1e-6f);
        EXPECT_EQ(Shown("NewWeapon"), !c.unlocked.empty());
        if (!c.unlocked.empty()) {
            EXPECT_EQ(DataMgr::NewWeaponIndex, c.unlocked.back());
        }
    }
}

// The new best must be stored before the rank text is made: the old best of 0 would give 99999,
// while 400 gives 499600 / 9 = 55511, plus 1.
TEST_F(Screens, TheEndlessResultShowsGradeCoinsAndTheBestRank) {
    DataMgr::SetHighScores_Endless(0);
    StarMgr& mgr = Fight(1);
    ScoreTo(400);
    mgr.Game_Over(true);
    frames.Step();
    EXPECT_EQ(TextOf("ResultGrade"), "D");
    EXPECT_EQ(TextOf("RewardText"), "x2");
    // The best was 0 before; now 400 is stored and the estimate is made from it.
    EXPECT_EQ(TextOf("RankingText"), "历史最高排名：" + std::to_string((500000 - 400) / 9 + 1));
    EXPECT_EQ(TextOf("ResultEnemies"), "4");
}

}  // namespace
}  // namespace Classic::testing

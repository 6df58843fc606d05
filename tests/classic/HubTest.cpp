// The classic hub as a player works it: the first entry, the views and their screen notices,
// the weapon choice, the Invade pages and chests, the hand-overs to the modes and bad names.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ClassicFixture.h"
#include "classic/DailyMgr.h"
#include "classic/InvadeLevelItem.h"
#include "engine/audio/AudioPlayerComponent.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiImage.h"

namespace Classic::testing {
namespace {

// Drives the hub through its buttons, sliders and toggles, then reads the outcome from the state
// strings, the shown texts and pictures, the stored settings and DataMgr's static fields. The
// tests after the first two clear DataMgr::FirstEnter before OpenHub, because a first entry opens
// on the daily panel instead of the main view. Unlocks and stars are likewise stored before the
// hub opens. Notices() returns what was sent since its last call and empties the list, so a bare
// call discards earlier notices.
class HubScreen : public ClassicFixture {
protected:
    // A missing object or image answers -1, which no expected fill equals, so it cannot pass for
    // an empty bar.
    float FillOf(std::string_view name) const {
        engine::GameObject* object = Find(name);
        const engine::UiImage* image = object != nullptr ? object->Get<engine::UiImage>() : nullptr;
        return image != nullptr ? image->FillAmount() : -1.0f;
    }
    // False also stands for a missing object or a missing Button, so only a true answer proves
    // that the button exists.
    bool Interactable(std::string_view name) const {
        engine::GameObject* object = Find(name);
        const engine::Button* button = object != nullptr ? object->Get<engine::Button>() : nullptr;
        return button != nullptr && button->interactable;
    }
    // The fallback text can never equal a picture path, so a comparison with a path fails when the
    // object or its image is missing.
    std::string Picture(std::string_view name) const {
        engine::GameObject* object = Find(name);
        const engine::UiImage* image = object != nullptr ? object->Get<engine::UiImage>() : nullptr;
        return image != nullptr ? image->picture : std::string("<hidden>");
    }
};

// The hub's state strings are empty until it opens, and opening it takes the place of ModeView.
TEST_F(HubScreen, IsHiddenInTheMenuUntilTheClassicButtonOpensIt) {
    MenuScene();
    EXPECT_FALSE(Shown("ClassicHub"));
    EXPECT_EQ(State("view"), "");
    OpenHub();
    EXPECT_TRUE(Shown("ClassicHub"));
    EXPECT_FALSE(Shown("ModeView"));
}

// Nothing is stored and FirstEnter keeps its starting value, so the hub itself chooses the daily
// panel here.
TEST_F(HubScreen, AFreshInstallOpensOnTheDailyPanelWithNothingEarned) {
    MainMgr& hub = OpenHub();
    EXPECT_EQ(State("view"), "DAILY");
    EXPECT_EQ(State("coins"), "0");
    EXPECT_EQ(State("popup"), "NONE");
    EXPECT_EQ(TextOf("GetDaily_Text"), "领 取");
    EXPECT_TRUE(Shown("DailyDot"));
    EXPECT_FALSE(Shown("MainHint"));  // the main panel's third child, hidden at every start
    // Underneath: page 1/10 with level 1 open, 0/90 stars, both chests closed and unavailable.
    EXPECT_EQ(hub.invadePageIndex, 0);
    // Switch_View goes straight from the daily panel to another view without a button press. A
    // frame runs before the view is read.
    hub.Switch_View(MAIN_VIEW::INVADE);
    frames.Step();
    EXPECT_EQ(TextOf("InvadePage"), "1/10");
    EXPECT_EQ(TextOf("InvadeStars"), "0/90");
    EXPECT_TRUE(Interactable("Level1"));
    EXPECT_FALSE(Interactable("Level2"));
    // A locked level hides its number as well as being greyed out; PagesStopAtTheirEnds relies on
    // the same rule.
    EXPECT_FALSE(Shown("Level2_Text"));
    EXPECT_FALSE(Shown("Stars30_Light"));
    EXPECT_FALSE(Interactable("Stars30"));
    EXPECT_EQ(Picture("Stars30_Box"), "UI/classic/chest_closed.png");
    // Only weapon 0 is free.
    hub.Switch_View(MAIN_VIEW::WEAPON);
    frames.Step();
    EXPECT_FALSE(Shown("Weapon0_Lock"));
    for (int i = 1; i < 13; ++i)
        EXPECT_TRUE(Shown("Weapon" + std::to_string(i) + "_Lock")) << i;
}

// Each row opens a view from MAIN and closes it again, so every row starts from the same place.
// Because Notices() empties the list, each comparison sees only the notices of the one press
// before it.
TEST_F(HubScreen, EveryViewSendsItsScreenNotice) {
    DataMgr::FirstEnter = false;
    OpenHub();
    const std::vector<int> opening = Notices();  // the menu's panels, then the hub's MAIN
    // Stops the test before back() is called on an empty vector, which is undefined.
    ASSERT_FALSE(opening.empty());
    EXPECT_EQ(opening.back(), 1);
    struct Case {
        const char* open;
        const char* view;
        std::vector<int> notices;
        const char* close;
    };
    const Case cases[] = {
        {"Sandbox", "MAP", {5}, "MapClose"},      {"Run", "RUN", {5}, "RunClose"},
        {"Star", "STAR", {5}, "StarClose"},       {"Battle", "BATTLE", {5}, "BattleClose"},
        {"Invade", "INVADE", {5}, "InvadeClose"}, {"Setting", "SETTING", {4}, "SettingClose"},
        {"Daily", "DAILY", {9}, "DailyClose"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.open);
        Press(c.open);
        EXPECT_EQ(State("view"), c.view);
        EXPECT_EQ(Notices(), c.notices);
        Press(c.close);
        EXPECT_EQ(State("view"), "MAIN");
        EXPECT_EQ(Notices(), (std::vector<int>{1}));
    }
    // The weapon view opened from a star map closes back to STAR, not to MAIN. The notices are
    // read once after all three presses, so they add up to 5 for STAR, 8 for WEAPON and 5 for STAR
    // again.
    Press("Star");
    Press("Star1");
    EXPECT_EQ(State("view"), "WEAPON");
    EXPECT_EQ(DataMgr::StarMapIndex, 0);
    Press("WeaponClose");
    EXPECT_EQ(State("view"), "STAR");
    EXPECT_EQ(Notices(), (std::vector<int>{5, 8, 5}));
    // NONE is a view without a notice, so the list stays empty after the switch.
    Hub().Switch_View(MAIN_VIEW::NONE);
    EXPECT_TRUE(Notices().empty());
}

// Weapon indices run from 0 to 12. Prev from 0 must give 12 and Next from 12 must give 0, each
// with one notice 12, so the list below holds exactly two.
TEST_F(HubScreen, PrevAndNextWrapRoundTheThirteenWeaponsWithNotice12) {
    DataMgr::FirstEnter = false;
    MainMgr& hub = OpenHub();
    Press("Star");
    Press("Star3");
    // Button names count from 1 and the stored index from 0, so Star3 stores 2.
    EXPECT_EQ(DataMgr::StarMapIndex, 2);
    // Drops the notices of opening the hub and its views, so that only those of Prev and Next are
    // compared.
    Notices();
    Press("Prev");
    EXPECT_EQ(hub.weapon_Index, 12);
    EXPECT_TRUE(Shown("Display12"));
    EXPECT_FALSE(Shown("Display0"));
    Press("Next");
    EXPECT_EQ(hub.weapon_Index, 0);
    EXPECT_EQ(Notices(), (std::vector<int>{12, 12}));
    // The stat bars of weapon 0 and a locked weapon shows Buy in place of Selected.
    EXPECT_FLOAT_EQ(FillOf("statsImg_1_Fill"), 0.3f);
    EXPECT_FLOAT_EQ(FillOf("statsImg_2_Fill"), 0.5f);
    EXPECT_FLOAT_EQ(FillOf("statsImg_3_Fill"), 0.6f);
    EXPECT_TRUE(Shown("Selected"));
    EXPECT_FALSE(Shown("Buy"));
    Hub().SelectWeapon(11);  // off the list's visible part
    frames.Step();
    EXPECT_FLOAT_EQ(FillOf("statsImg_3_Fill"), 0.35f);
    // Weapon 11 is still locked, so the two buttons swap: Selected disappears and Buy takes its
    // place.
    EXPECT_FALSE(Shown("Selected"));
    EXPECT_TRUE(Shown("Buy"));
}

// The fake native side answers the advert request as its answer field says, so the field is set
// before each press of Buy. The refused press comes first and must leave the hub open, which lets
// the same weapon be tried again with a grant.
TEST_F(HubScreen, BuyCarriesALockedWeaponIntoOneMatchOnlyWhenTheAdvertIsGranted) {
    DataMgr::FirstEnter = false;
    OpenHub();
    Press("Star");
    Press("Star1");
    Press("Weapon7");
    side->answer = Tarnok::FakeNativeSide::Answer::Refuse;
    Press("Buy");
    EXPECT_EQ(engine.Scenes().ActiveName(), "ChooseScene");
    // A refusal must not leave weapon 7 in the hand-over field.
    EXPECT_EQ(DataMgr::WeaponIndex, 0);
    side->answer = Tarnok::FakeNativeSide::Answer::Grant;
    Press("Buy");
    EXPECT_EQ(engine.Scenes().ActiveName(), "Loading");
    EXPECT_EQ(DataMgr::NextScene, "Star");
    EXPECT_EQ(DataMgr::WeaponIndex, 7);
    EXPECT_EQ(DataMgr::NewWeaponIndex, 7);
    // The grant only lends the weapon: both index fields carry 7 into the match, yet the weapon
    // stays locked afterwards.
    EXPECT_FALSE(DataMgr::WeaponUnlocked(7));
}

// Each row lists the presses that lead to a mode, the scene expected in NextScene, and a pointer
// to the DataMgr field the presses must fill. Map3, for example, must leave 2 in GameMapIndex.
TEST_F(HubScreen, ModeButtonsHandOverTheirFieldsAndLoadLoading) {
    struct Row {
        std::vector<const char*> path;
        const char* scene;
        int* field;
        int value;
    };
    const Row rows[] = {
        {{"Sandbox", "Map1"}, "Game", &DataMgr::GameMapIndex, 0},
        {{"Sandbox", "Map3"}, "Game", &DataMgr::GameMapIndex, 2},
        {{"Run", "Run2"}, "Run", &DataMgr::RunMapIndex, 1},
        {{"Star", "Star2"}, "Star", &DataMgr::StarMapIndex, 1},
        {{"Star", "Star1", "Selected"}, "Star", &DataMgr::StarMapIndex, 0},
        {{"Battle", "BattleStart"}, "Battle", &DataMgr::BattleMapIndex, 0},
        {{"Invade", "Level1"}, "Invade", &DataMgr::InvadeLevelIndex, 0},
    };
    // The field is set to 99, which no row expects, before the hub opens. A match therefore proves
    // that the presses wrote it, even in rows whose expected value is 0.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.path.back());
        DataMgr::ResetHandOver();
        // Cleared after the reset, so the hub opens on its main view whatever the reset leaves in
        // this flag.
        DataMgr::FirstEnter = false;
        *row.field = 99;
        OpenHub();
        // The press's frame ends in Loading; the next would start its load of the mode.
        for (const char* name : row.path)
            Press(name);
        EXPECT_EQ(engine.Scenes().ActiveName(), "Loading");
        EXPECT_EQ(DataMgr::NextScene, row.scene);
        EXPECT_EQ(*row.field, row.value);
    }
}

// A toggle writes its index as soon as it is switched on, without waiting for BattleStart. The
// number in its name is one more than the index, so BattleMap2 stores 1 and BattleMap1 stores 0.
TEST_F(HubScreen, TheBattleTogglesChooseMapAndTeam) {
    DataMgr::FirstEnter = false;
    OpenHub();
    Press("Battle");
    EXPECT_TRUE(ui.SetToggle("BattleMap2", true)) << ui.LastProblem();
    EXPECT_TRUE(ui.SetToggle("BattleTeam2", true)) << ui.LastProblem();
    EXPECT_EQ(DataMgr::BattleMapIndex, 1);
    EXPECT_EQ(DataMgr::BattleTeamIndex, 1);
    EXPECT_TRUE(ui.SetToggle("BattleMap1", true));
    EXPECT_EQ(DataMgr::BattleMapIndex, 0);
}

// A page holds nine levels, and the newest unlocked one decides the page. With 10 unlocked its
// index is 9, and 9 / 9 = 1 is the second page, which starts at level 10 and has one open button.
// With 9 unlocked the index is 8, still the first page. A count of 1000 gives the same result as
// 90, the last level.
TEST_F(HubScreen, TheInvadeViewOpensOnThePageOfTheNewestUnlockedLevel) {
    struct Case {
        int unlocks;
        const char* page;
        const char* first;  // number on the page's first button
        int openLevels;     // unlocked buttons on that page
    };
    const Case cases[] = {{1, "1/10", "1", 1},   {9, "1/10", "1", 9},    {10, "2/10", "10", 1},
                          {19, "3/10", "19", 1}, {90, "10/10", "82", 9}, {1000, "10/10", "82", 9}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.unlocks);
        DataMgr::ResetHandOver();
        DataMgr::FirstEnter = false;
        settings->SetInt("InvadeLevelUnlocks", c.unlocks);
        // The data manager is rebuilt on its next use, so nothing it kept from the previous case
        // can decide the page.
        engine.Destroy(&DataMgr::Instance().Object());
        OpenHub();
        Press("Invade");
        EXPECT_EQ(TextOf("InvadePage"), c.page);
        // The names Level1 to Level9 belong to the nine places on a page, not to the levels: on
        // page 2 the place Level1 shows the number 10.
        EXPECT_EQ(TextOf("Level1_Text"), c.first);
        int open = 0;
        for (int i = 1; i <= 9; ++i)
            open += Interactable("Level" + std::to_string(i)) ? 1 : 0;
        EXPECT_EQ(open, c.openLevels);
    }
}

TEST_F(HubScreen, PagesStopAtTheirEnds) {
    DataMgr::FirstEnter = false;
    MainMgr& hub = OpenHub();
    Press("Invade");
    Press("InvadeLeft");
    EXPECT_EQ(TextOf("InvadePage"), "1/10");
    // Nine presses reach the last page from the first, so the other three of the twelve must
    // change nothing.
    for (int i = 0; i < 12; ++i)
        Press("InvadeRight");
    EXPECT_EQ(TextOf("InvadePage"), "10/10");
    EXPECT_EQ(TextOf("Level1_Text"), "<hidden>");  // locked: no number
    EXPECT_EQ(hub.invadePageIndex, 9);
    // The ninth place on the tenth page holds level index 9 * 9 + 8 = 89, the last of the ninety.
    EXPECT_EQ(hub.invade_Levels[8]->Index, 89);
}

// Twenty levels with 3 stars each give 60, which makes both chests ready at once. A chest that is
// ready but not yet claimed is lit and can be pressed, while its picture stays closed until the
// reward is paid.
TEST_F(HubScreen, ChestsOpenAtThirtyAndSixtyStarsAndPayOnce) {
    settings->SetInt("InvadeLevelUnlocks", 20);
    for (int level = 0; level < 20; ++level)
        settings->SetInt("InvadeLevel_" + std::to_string(level) + "_Stars", 3);
    DataMgr::FirstEnter = false;
    OpenHub();
    Press("Invade");
    EXPECT_EQ(TextOf("InvadeStars"), "60/90");
    EXPECT_NEAR(FillOf("InvadeFill_Fill"), 60.0f / 90.0f, 1e-5f);
    for (const char* chest : {"Stars30", "Stars60"}) {
        EXPECT_TRUE(Shown(std::string(chest) + "_Light"));
        EXPECT_TRUE(Interactable(chest));
        EXPECT_EQ(Picture(std::string(chest) + "_Box"), "UI/classic/chest_closed.png");
    }
    // Pressing the chest only opens the popup with the amount; InvadeReward is what pays the coins
    // and closes it.
    Press("Stars30");
    EXPECT_EQ(TextOf("StarRewardText"), "x 5");
    EXPECT_EQ(State("popup"), "STAR_REWARD");
    Press("InvadeReward");
    EXPECT_EQ(State("popup"), "NONE");
    EXPECT_EQ(State("coins"), "5");
    EXPECT_FALSE(Shown("Stars30_Light"));
    EXPECT_FALSE(Interactable("Stars30"));
    EXPECT_EQ(Picture("Stars30_Box"), "UI/classic/chest_open.png");
    // The claim is stored in the settings, and it is this flag that refuses a second payment
    // below.
    EXPECT_EQ(settings->GetInt("InvadeStarReward_1"), 1);

    // The chest is chosen again from code (a double tap before the button went grey): the stored
    // flag is read again and nothing more is paid; the action is forgotten once run.
    Hub().Button_Click("Stars30");
    Hub().Button_Click("InvadeReward");
    Hub().Button_Click("InvadeReward");
    EXPECT_EQ(DataMgr::ReviveCoinCount(), 5);
    EXPECT_TRUE(LogHas(log, engine::LogLevel::Warning, "30-star chest was already claimed"));

    Press("Stars60");
    EXPECT_EQ(TextOf("StarRewardText"), "x 15");
    Press("InvadeReward");
    // The total is the 5 coins of the first chest plus these 15; the repeated claims above added
    // nothing.
    EXPECT_EQ(DataMgr::ReviveCoinCount(), 20);
    EXPECT_EQ(Picture("Stars60_Box"), "UI/classic/chest_open.png");
}

// One level with 2 stars and nine with 3 make 2 + 27 = 29, one star short of the first chest,
// which must stay dark and greyed out.
TEST_F(HubScreen, AtTwentyNineStarsNoChestIsReady) {
    settings->SetInt("InvadeLevelUnlocks", 10);
    for (int level = 0; level < 10; ++level)
        settings->SetInt("InvadeLevel_" + std::to_string(level) + "_Stars", level == 0 ? 2 : 3);
    DataMgr::FirstEnter = false;
    OpenHub();
    Press("Invade");
    EXPECT_EQ(TextOf("InvadeStars"), "29/90");
    EXPECT_FALSE(Shown("Stars30_Light"));
    EXPECT_FALSE(Interactable("Stars30"));
}

// Pending leaves the advert request open after the press, so the balance can be checked before any
// answer has come. The 5 coins may appear only once GrantPending answers it.
TEST_F(HubScreen, CoinRewardPaysFiveOnlyOnAGrant) {
    DataMgr::FirstEnter = false;
    OpenHub();
    side->answer = Tarnok::FakeNativeSide::Answer::Pending;
    Press("CoinReward");
    EXPECT_EQ(State("coins"), "0");
    side->GrantPending();
    frames.Step();
    EXPECT_EQ(State("coins"), "5");
    EXPECT_EQ(TextOf("CoinText"), "5");
}

// A name without a button still makes the click sound, but it changes no view and sends no notice.
// The two calls below therefore add exactly two one-shot sounds.
TEST_F(HubScreen, UnknownButtonNamesOnlyClickAndLog) {
    DataMgr::FirstEnter = false;
    MainMgr& hub = OpenHub();
    Notices();
    // Opening the hub may already have played sounds, so the counts below are compared with this
    // starting value and not with zero.
    const std::size_t before = audio->Count(engine::AudioEventKind::OneShot);
    hub.Button_Click("NoSuchButton");
    hub.Button_Click("");
    EXPECT_EQ(audio->Count(engine::AudioEventKind::OneShot), before + 2);
    EXPECT_EQ(State("view"), "MAIN");
    EXPECT_TRUE(Notices().empty());
    EXPECT_TRUE(LogHas(log, engine::LogLevel::Warning, "no hub button 'NoSuchButton'"));
    // With the volume at 0 nothing plays.
    DataMgr::SetVolume(0);
    // Star is a real button, so the unchanged count is due to the volume and not to an unknown
    // name.
    hub.Button_Click("Star");
    EXPECT_EQ(audio->Count(engine::AudioEventKind::OneShot), before + 2);
}

TEST_F(HubScreen, RankButtonsOpenTheirTabWithNotice11AndASecondOpenRefreshes) {
    DataMgr::FirstEnter = false;
    OpenHub();
    Press("Star");
    Notices();
    Press("Rank1");
    EXPECT_EQ(State("popup"), "RANKING");
    EXPECT_EQ(State("rankTab"), "1");
    EXPECT_EQ(TextOf("RankRow6_Rank"), "9999");
    EXPECT_EQ(TextOf("RankRow6_Name"), "我");
    EXPECT_EQ(Notices(), (std::vector<int>{11}));
    // A new best: the same tab opened again shows the rebuilt list.
    DataMgr::SetHighScores_Rank(9998);
    Press("RankClose");
    Press("Rank1");
    // The player moves from row 6 to row 2 with the new best. That shows the list is built again
    // on opening, even though the tab has not changed.
    EXPECT_EQ(TextOf("RankRow1_Score"), "10598");
    EXPECT_EQ(TextOf("RankRow2_Name"), "我");
    Press("RankClose");
    Press("Rank2");
    EXPECT_EQ(State("rankTab"), "2");
    // The second tab has its own placeholder rank, 99999 where the first shows 9999, so this also
    // proves that the rows changed with the tab.
    EXPECT_EQ(TextOf("RankRow6_Rank"), "99999");
}

TEST_F(HubScreen, TheSettingsControlsStoreWholeNumbersAndTheVolumeReachesTheMusic) {
    DataMgr::FirstEnter = false;
    OpenHub();
    EXPECT_GE(audio->Count(engine::AudioEventKind::Play, "hub_bgm"), 1u);
    Press("Setting");
    EXPECT_EQ(TextOf("ViewSlider_Value"), "0.5");
    EXPECT_EQ(TextOf("SoundSlider_Value"), "100");
    EXPECT_EQ(TextOf("SensitivitySlider_Value"), "1");
    EXPECT_TRUE(ui.SetSlider("ViewSlider", 7));
    EXPECT_TRUE(ui.SetSlider("SensitivitySlider", 25));
    EXPECT_TRUE(ui.SetSlider("SoundSlider", 40));
    EXPECT_EQ(settings->GetInt("View"), 7);
    EXPECT_EQ(settings->GetInt("Sensitivity"), 25);
    EXPECT_EQ(settings->GetInt("Sound"), 40);
    EXPECT_EQ(TextOf("ViewSlider_Value"), "0.7");
    EXPECT_EQ(TextOf("SensitivitySlider_Value"), "2.5");
    EXPECT_EQ(TextOf("SoundSlider_Value"), "40");
    const engine::AudioPlayerComponent* bgm = Hub().audio_BGM.Get();
    ASSERT_NE(bgm, nullptr);
    EXPECT_FLOAT_EQ(bgm->Player().Volume(), 0.4f);
    EXPECT_TRUE(bgm->Player().IsPlaying());
    // At 0 the music player is disabled, not merely turned down to silence.
    EXPECT_TRUE(ui.SetSlider("SoundSlider", 0));
    EXPECT_FALSE(bgm->Player().Enabled());
    EXPECT_TRUE(ui.SetToggle("VibrationToggle", false));
    EXPECT_FALSE(DataMgr::Vibration());
}

}  // namespace
}  // namespace Classic::testing

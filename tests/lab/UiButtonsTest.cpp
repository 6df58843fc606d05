// The button table: every name with its click (and the uiClick before it), the host notices, the
// rewarded offers granted and refused, and which names advance the guide from which step.

#include <gtest/gtest.h>

#include <functional>

#include "lab/DNAMgr.h"
#include "lab/GameMgr.h"
#include "lab/GuideMgr.h"
#include "lab/MissionMgr.h"
#include "lab/SoundMgr.h"
#include "lab/SuitMgr.h"
#include "lab/UIMgr.h"
#include "tests/lab/LabTestRig.h"

namespace Vesko {
namespace {

using engine::AudioEventKind;

// Presses the lab's buttons by name and checks what follows in the popups, game state, sounds,
// host notices and guide. Presses normally go through rig.ui->Click, which can fail and give a
// reason; Button_Clicked is called directly where the name itself is under test, such as a locked
// or unknown button. SetUp brings the game to the console in GAME and then empties the recorded
// notices and audio events, so a test sees only its own. Tests that need other options or a fresh
// game build their own rig.
class UiButtons : public ::testing::Test {
protected:
    void SetUp() override {
        rig.Build();
        rig.ToConsole();
        ASSERT_EQ(rig.Game().state, GAMESTATE::GAME);
        rig.native->states.clear();
        rig.audio->ClearEvents();
    }
    // A failed click is recorded with the UI's reason but does not stop the test; the result is
    // returned so that a caller can wrap it in ASSERT_TRUE where the next steps depend on it.
    bool Click(const std::string& name) {
        const bool hit = rig.ui->Click(name);
        EXPECT_TRUE(hit) << name << ": " << rig.ui->LastProblem();
        return hit;
    }
    POPUPS Popup() const { return rig.Ui().CurrentPopup(); }
    LabTestRig rig;
};

TEST_F(UiButtons, EveryClickPlaysUiClickFirst) {
    // The order is a walk through the screens: a name is pressed while its button is showing, so
    // Monster2 has to come after MonsterList, and each hide button after what it closes.
    for (const char* name : {"Tablet", "MonsterList", "Monster2", "MonsterHide", "MonsterListHide",
                             "TabletHide", "Adjust", "AdjustHide", "Setting", "SettingHide"}) {
        // Emptied before each press, so that front() below is the first sound of this press and
        // not of an earlier one.
        rig.audio->ClearEvents();
        ASSERT_TRUE(Click(name));
        const std::vector<std::string> started = rig.audio->Started();
        ASSERT_FALSE(started.empty()) << name;
        EXPECT_EQ(started.front(), "uiClick") << name;
    }
}

TEST_F(UiButtons, TabletPagesSendTheirNoticesInOrder) {
    Click("Tablet");
    EXPECT_EQ(Popup(), POPUPS::TABLET);
    Click("MonsterList");
    Click("Monster3");
    // One notice for each page opened: 5 for the tablet's first page, 6 for the monster list, 7
    // for the monster's own page.
    EXPECT_EQ(rig.native->states, (std::vector<int>{5, 6, 7})) << "no popup notice for TABLET";
    EXPECT_EQ(rig.Ui().TabletPage(), 2);
    EXPECT_EQ(rig.Ui().tablet.text_Desc->text, rig.Monsters().Get_MonsterDesc(3));
    EXPECT_EQ(rig.Ui().monsterID, 3);
    EXPECT_TRUE(rig.Ui().tablet.suit_Button->interactable) << "in GAME";
    EXPECT_FALSE(rig.Ui().tablet.suit_Text->Enabled()) << "the label's button is off in GAME";
    // The way back goes one page at a time, 2 to 1 to 0, and only then does TabletHide close the
    // popup itself.
    Click("MonsterHide");
    EXPECT_EQ(rig.Ui().TabletPage(), 1);
    Click("MonsterListHide");
    EXPECT_EQ(rig.Ui().TabletPage(), 0);
    Click("TabletHide");
    EXPECT_EQ(Popup(), POPUPS::NONE);
}

TEST_F(UiButtons, PopupNotices) {
    struct Case {
        const char* open;
        POPUPS popup;
        std::vector<int> notices;
        const char* close;
    };
    const Case cases[] = {
        {"Setting", POPUPS::SETTING, {4}, "SettingHide"},
        {"Adjust", POPUPS::ADJUST, {8}, "AdjustHide"},
        {"TipsReward", POPUPS::REWARDED, {9}, "RewardCancel"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.open);
        // Cleared for each row, or the notices of the rows before it would be compared as well.
        rig.native->states.clear();
        Click(c.open);
        EXPECT_EQ(Popup(), c.popup);
        // The popups are stored by their POPUPS number, so exactly the one at c.popup may be
        // active and a popup left open by an earlier row would fail here.
        for (int i = 0; i < kPopupCount; ++i)
            EXPECT_EQ(rig.Ui().popups[static_cast<std::size_t>(i)]->ActiveSelf(),
                      i == static_cast<int>(c.popup));
        EXPECT_EQ(rig.native->states, c.notices);
        Click(c.close);
        EXPECT_EQ(Popup(), POPUPS::NONE);
    }
}

TEST_F(UiButtons, SettingShowsHomeOnlyDuringAGame) {
    Click("Setting");
    EXPECT_TRUE(rig.Ui().setting.home->ActiveSelf());
    Click("Home");
    EXPECT_EQ(rig.Game().state, GAMESTATE::MENU);
    EXPECT_EQ(Popup(), POPUPS::NONE);
    rig.frames.RunRealFor(0.6);  // the fade
    // Switched on by hand so that the click can reach the button from the menu; home must then be
    // hidden, because no game is running.
    rig.Ui().hud.obj_Setting->SetActive(true);
    Click("Setting");
    EXPECT_FALSE(rig.Ui().setting.home->ActiveSelf());
    EXPECT_EQ(Popup(), POPUPS::SETTING);
}

TEST_F(UiButtons, MusicAndSoundTogglesStoreTheirSwitches) {
    Click("Setting");
    ASSERT_TRUE(rig.Ui().setting.music->IsOn()) << "the stored switch (default on)";
    ASSERT_TRUE(rig.ui->SetToggle("Music", false));
    // The fallback -1 is neither 0 nor 1, so a switch that was never stored cannot pass as off or
    // on.
    EXPECT_EQ(rig.settings->GetInt("Music", -1), 0);
    EXPECT_FALSE(rig.Sound().source_Bgm->Enabled()) << "music off stops it";
    ASSERT_TRUE(rig.ui->SetToggle("Sound", false));
    EXPECT_EQ(rig.settings->GetInt("Sound", -1), 0);
    // Empties the events once both switches are off; the bgm count further down therefore covers
    // only what starts after this line.
    rig.audio->ClearEvents();
    Click("SettingHide");
    EXPECT_EQ(rig.audio->Count(AudioEventKind::OneShot), 0u) << "sound off: no clicks";
    ASSERT_TRUE(Click("Setting"));
    ASSERT_TRUE(rig.ui->SetToggle("Music", true));
    EXPECT_EQ(rig.settings->GetInt("Music", -1), 1);
    // Switching the music back on must start the track once, not once for each change made to the
    // switches.
    EXPECT_EQ(rig.audio->Count(AudioEventKind::Play, "bgm"), 1u);
}

TEST_F(UiButtons, MonsterSuitPutsTheMonsterOnTheStageOnlyInGame) {
    Click("Tablet");
    Click("MonsterList");
    Click("Monster4");
    Click("MonsterSuit");
    EXPECT_EQ(Popup(), POPUPS::NONE);
    rig.frames.RunFor(1.6);
    ASSERT_GE(rig.Suit().monsterItem, 0);
    // monsterItem is a position in monster_Items, not a monster's id, so the id is read from the
    // entry; the assert above keeps a negative position from being used as an index.
    EXPECT_EQ(rig.Suit().monster_Items[static_cast<std::size_t>(rig.Suit().monsterItem)].id, 4);
    rig.frames.RunFor(1.6);
    // Outside GAME the stage button is locked and the name is refused.
    rig.Place(DNA::Red);
    rig.Place(DNA::Blue);
    rig.TapFusion();
    rig.frames.RunFor(6.05);
    ASSERT_EQ(rig.Game().state, GAMESTATE::TESTING);
    // Fills the monster page again now that the state is TESTING, which is what locks the stage
    // button and shows its label.
    rig.Ui().Set_MonsterInfo(2);
    EXPECT_FALSE(rig.Ui().tablet.suit_Button->interactable);
    EXPECT_TRUE(rig.Ui().tablet.suit_Text->Enabled());
    // Sent by name, past the locked control, to show that the button table refuses it by the
    // game's state and does not rely on the lock.
    rig.Ui().Button_Clicked("MonsterSuit");
    EXPECT_TRUE(rig.log.Contains(engine::LogLevel::Warning,
                                 "UIMgr: MonsterSuit outside a game's console is ignored"));
    EXPECT_NE(rig.Suit().CurrentFusion(), nullptr) << "the fused monster stays";
}

TEST_F(UiButtons, ClearMonsterClearsAndLocksTheSliders) {
    rig.Place(DNA::Red);
    rig.Place(DNA::Blue);
    rig.TapFusion();
    rig.frames.RunFor(6.05);
    Click("Adjust");
    EXPECT_TRUE(rig.Ui().adjust.slider_1->interactable);
    EXPECT_FALSE(rig.Ui().adjust.clear_Text->Enabled());
    // A running force test is needed here: it shows that the clear stops a test in progress as
    // well as locking its slider.
    ASSERT_TRUE(rig.ui->SetSlider("Slider_Force", 60));
    EXPECT_TRUE(rig.Projector().ForceRunning());
    Click("ClearMonster");
    EXPECT_EQ(Popup(), POPUPS::NONE);
    EXPECT_FALSE(rig.Projector().ForceRunning()) << "locking the sliders sets them to 0";
    EXPECT_EQ(rig.Ui().adjust.slider_1->Value(), 0.0f);
    EXPECT_FALSE(rig.Ui().adjust.slider_1->interactable);
    EXPECT_FALSE(rig.Ui().adjust.clear_Button->interactable);
    EXPECT_TRUE(rig.Ui().adjust.clear_Text->Enabled());
    // Covers the whole clear, 1.5 + 0.5 + 1.5 = 3.5 s, with 0.1 s to spare.
    rig.frames.RunFor(3.6);
    EXPECT_EQ(rig.Game().state, GAMESTATE::GAME);
}

TEST_F(UiButtons, OffersGrantedAndRefused) {
    // One offer: the button that opens it, the question shown, the fusions left beforehand, and
    // the check to run after the grant.
    struct Case {
        const char* offer;
        const char* question;
        int fusionsBefore;
        std::function<void(LabTestRig&)> check;
    };
    const Case cases[] = {
        {"TipsReward", "是否获得任务提示?", 7,
         [](LabTestRig& r) {
             EXPECT_EQ(r.Ui().CurrentPopup(), POPUPS::TIPS);
             EXPECT_EQ(r.Ui().rewarded.text_Tips->text, r.Missions().GetMissionTips());
         }},
        {"RefreshReward", "是否刷新当前任务?", 7,
         [](LabTestRig& r) {
             EXPECT_EQ(r.Ui().LastMessage(), "已刷新当前任务列表");
             EXPECT_EQ(r.Ui().CurrentPopup(), POPUPS::NONE);
         }},
        {"CombinReward", "是否增加3次试验合成次数?", 7,
         [](LabTestRig& r) {
             // A grant adds 3 but the count stops at 10: 7 + 3 = 10 here, while the rows below
             // start at 9 and 10 and would otherwise reach 12 and 13.
             EXPECT_EQ(r.Dna().combinCount, 10);
             EXPECT_EQ(r.Ui().LastMessage(), "获得额外3次合成次数");
         }},
        {"CombinReward", "是否增加3次试验合成次数?", 9,
         [](LabTestRig& r) { EXPECT_EQ(r.Dna().combinCount, 10); }},
        {"CombinReward", "是否增加3次试验合成次数?", 10,
         [](LabTestRig& r) { EXPECT_EQ(r.Dna().combinCount, 10); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.offer) + " at " + std::to_string(c.fusionsBefore));
        // A fresh game for each row, since a grant changes the missions, the fusion count or the
        // open popup.
        LabTestRig local;
        local.Build();
        local.ToConsole();
        local.Dna().combinCount = c.fusionsBefore;
        ASSERT_TRUE(local.ui->Click(c.offer));
        EXPECT_EQ(local.Ui().rewarded.text_Titles->text, c.question);
        EXPECT_EQ(local.Ui().CurrentPopup(), POPUPS::REWARDED);

        // A refused advert runs nothing; the offer waits.
        local.native->answer = Tarnok::FakeNativeSide::Answer::Refuse;
        ASSERT_TRUE(local.ui->Click("RewardConfirm"));
        // A refusal must leave the count untouched, and with the popup still open the same offer
        // can be confirmed again below without pressing its button.
        EXPECT_EQ(local.Dna().combinCount, c.fusionsBefore);
        EXPECT_EQ(local.Ui().CurrentPopup(), POPUPS::REWARDED);

        local.native->answer = Tarnok::FakeNativeSide::Answer::Grant;
        ASSERT_TRUE(local.ui->Click("RewardConfirm"));
        c.check(local);
    }
}

TEST_F(UiButtons, DoubleRewardConfirmGrantsOnce) {
    // Pending leaves the requests unanswered, so the second confirm is pressed before the first
    // has been granted.
    rig.native->answer = Tarnok::FakeNativeSide::Answer::Pending;
    // Starting at 2 keeps clear of the limit of 10, so a double grant would show as 2 + 3 + 3 = 8
    // instead of 5.
    rig.Dna().combinCount = 2;
    Click("CombinReward");
    Click("RewardConfirm");
    Click("RewardConfirm");
    // Both requests reach the host and both are answered, but only the first answer may pay out.
    EXPECT_EQ(rig.native->GrantPending(), 2);
    EXPECT_EQ(rig.Dna().combinCount, 5) << "one grant";
    // Granted at once, twice: the second finds the offer answered.
    rig.native->answer = Tarnok::FakeNativeSide::Answer::Grant;
    Click("CombinReward");
    Click("RewardConfirm");
    // The grant has already come back during the click above, so this confirm goes by name to
    // reach the table with no offer open: 5 + 3 = 8 and no more.
    rig.Ui().Button_Clicked("RewardConfirm");
    EXPECT_EQ(rig.Dna().combinCount, 8);
    EXPECT_TRUE(rig.log.Contains(engine::LogLevel::Warning,
                                 "UIMgr: RewardConfirm without an open offer is ignored"));
}

TEST_F(UiButtons, RewardCancelClosesAndKeepsTheOffer) {
    Click("TipsReward");
    Click("RewardCancel");
    EXPECT_EQ(Popup(), POPUPS::NONE);
    // Only the popup closes; the offer's own data stays filled in after a cancel.
    EXPECT_EQ(rig.Ui().rewardedParam.titles, "是否获得任务提示?");
}

TEST_F(UiButtons, TipsOfCompletedMissionsReadTask) {
    // Loops over a copy of the list, because CheckMissions works on the original while the names
    // are being read.
    for (const MissionItem& item : std::vector<MissionItem>(rig.Missions().missionItems))
        rig.Missions().CheckMissions(item.name);
    Click("TipsReward");
    Click("RewardConfirm");
    EXPECT_EQ(rig.Ui().rewarded.text_Tips->text, "任务");
    Click("TipsHide");
    EXPECT_EQ(Popup(), POPUPS::NONE);
}

TEST_F(UiButtons, UnknownNamesAreLoggedAndChangeNothing) {
    const GAMESTATE before = rig.Game().state;
    // Monster0 and Monster6 lie just outside the valid 1 to 5, "monster1" shows that case matters,
    // and the empty name must be reported like any other.
    for (const char* name : {"", "Monster6", "Monster0", "monster1", "Nope"}) {
        rig.Ui().Button_Clicked(name);
        EXPECT_TRUE(rig.log.Contains(engine::LogLevel::Warning,
                                     std::string("UIMgr: unknown button '") + name + "'"))
            << name;
    }
    // Tablet_Button has a name table of its own, with its own warning text.
    rig.Ui().Tablet_Button("Nope");
    EXPECT_TRUE(rig.log.Contains(engine::LogLevel::Warning, "UIMgr: unknown tablet button 'Nope'"));
    EXPECT_EQ(rig.Game().state, before);
    EXPECT_EQ(Popup(), POPUPS::NONE);
}

TEST_F(UiButtons, HomeControlLoadsTheMenuScene) {
    // With no fusions left, the check after the clear ends the game, which is how RESULT and its
    // BackHome button are reached.
    rig.Dna().combinCount = 0;
    rig.FuseAndClear(DNA::Red, DNA::Blue);
    ASSERT_EQ(rig.Game().state, GAMESTATE::RESULT);
    Click("BackHome");
    // The new scene is active only after a frame has run, so the name is read after this step.
    rig.frames.Step();
    EXPECT_EQ(rig.engine.Scenes().ActiveName(), "ChooseScene");
}

// Which names advance the guide, and only from the step each one completes.
TEST(UiButtonsGuide, StarredNamesAdvanceOnlyFromTheirStep) {
    struct Case {
        const char* name;
        int step;  // -1: never advances
    };
    const Case cases[] = {
        {"Begin", -1},           {"Home", -1},         {"Setting", -1},
        {"SettingHide", -1},     {"Music", -1},        {"Sound", -1},
        {"Tablet", 1},           {"TabletHide", -1},   {"MonsterList", 2},
        {"MonsterListHide", -1}, {"Monster1", 3},      {"Monster2", -1},
        {"Monster3", -1},        {"Monster4", -1},     {"Monster5", -1},
        {"MonsterHide", -1},     {"MonsterSuit", 4},   {"Adjust", 13},
        {"AdjustHide", 15},      {"ClearMonster", -1}, {"StoryNext", -1},
        {"Retry", -1},           {"TipsReward", -1},   {"RefreshReward", -1},
        {"CombinReward", -1},    {"TipsHide", -1},     {"RewardConfirm", -1},
        {"RewardCancel", -1},    {"ReviveReward", -1}, {"TabletPos", 10},
    };
    for (const Case& c : cases) {
        // Each name is tried at each step on a new rig, because a press can change the popup, the
        // game state or the guide and so spoil the next try.
        for (int step = 0; step < GuideMgr::kSteps; ++step) {
            LabRigOptions guided;
            guided.guided = 1;
            LabTestRig rig(guided);
            rig.Build();
            rig.ToConsole();
            ASSERT_TRUE(rig.Guide().Guided());
            // Jumps straight to the step, without playing through the ones before it.
            rig.Guide().Show_Guide(step);
            if (std::string_view(c.name) == "TabletPos")
                rig.Ui().Tablet_Button(c.name);
            else
                rig.Ui().Button_Clicked(c.name);
            // Tablet at step 1 must lead to 2 and at any other step change nothing; a step of -1
            // matches none, because the steps count from 0.
            const int expected = step == c.step ? step + 1 : step;
            EXPECT_EQ(rig.Guide().GuideIndex(), expected) << c.name << " at step " << step;
        }
    }
}

}  // namespace
}  // namespace Vesko

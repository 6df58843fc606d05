// The guided first game: all eighteen steps through the real UI and the console taps, the step
// gating, the stored "Guided" switch, and the mask that lets touches through only at its hole.

#include <gtest/gtest.h>

#include "engine/ui/Canvas.h"
#include "engine/ui/HoleMask.h"
#include "engine/ui/UiSystem.h"
#include "lab/GuideMask.h"
#include "tests/lab/LabTestRig.h"

namespace Vesko {
namespace {

// With the default of 1 the guide runs. A caller passes 0 for a player who has finished it, or
// nullopt to seed nothing and store a value of its own before Build.
LabRigOptions Guided(std::optional<int> stored = 1) {
    LabRigOptions options;
    options.guided = stored;
    return options;
}

// Puts each test at the console with the guide running at step 0. A failed ASSERT in SetUp keeps
// the test body from running, so the bodies can rely on that start.
class Guide : public ::testing::Test {
protected:
    void SetUp() override {
        rig.Build();
        rig.ToConsole();
        ASSERT_TRUE(rig.Guide().Guided());
        ASSERT_EQ(rig.Guide().GuideIndex(), 0);
    }
    int Step() const { return rig.Guide().GuideIndex(); }
    // EXPECT rather than ASSERT, since ASSERT would only leave this helper. The check of Step()
    // that follows a click in the test is what stops the run, and LastProblem tells why the click
    // was refused.
    void Click(const std::string& name) {
        EXPECT_TRUE(rig.ui->Click(name))
            << "step " << Step() << ", " << name << ": " << rig.ui->LastProblem();
    }
    std::string Bubble() const { return rig.Guide().text_Tips->text; }
    LabTestRig rig{Guided()};
};

TEST_F(Guide, EighteenStepsThroughTheRealUi) {
    GuideMgr& guide = rig.Guide();
    EXPECT_TRUE(guide.content->ActiveSelf());
    EXPECT_FALSE(guide.hand->Object().ActiveSelf()) << "step 0 has no hand";
    // Step 0 waits for no tap: it gives way to step 1 by time alone.
    rig.frames.RunRealFor(2.8);
    ASSERT_EQ(Step(), 1);
    EXPECT_EQ(Bubble(), "点击查看合成任务");
    EXPECT_TRUE(guide.hand->Object().ActiveSelf());
    {
        // The hand at the tablet button's bottom-right corner plus (-70, 20) canvas units.
        const engine::UiRect& tablet = *guide.rects.tablet.Get();
        // The offset is in canvas units but the positions are in screen pixels, so it is
        // multiplied by the canvas's scale. At a scale of 2 the hand would stand 140 pixels left
        // of the corner and 40 above it.
        const float scale = guide.hand->Object().GetInParents<engine::Canvas>(true)->ScaleFactor();
        const glm::vec2 corner =
            tablet.ScreenRect().min + glm::vec2(tablet.ScreenRect().Size().x, 0);
        const glm::vec2 hand = guide.hand->ScreenPosition();
        EXPECT_NEAR(hand.x, corner.x - 70.0f * scale, 0.01f);
        EXPECT_NEAR(hand.y, corner.y + 20.0f * scale, 0.01f);
        EXPECT_EQ(guide.mask->Target(), guide.rects.tablet);
    }
    EXPECT_FALSE(rig.ui->Click("Adjust")) << "the mask takes a press outside its hole";
    Click("Tablet");
    ASSERT_EQ(Step(), 2);
    EXPECT_EQ(Bubble(), "点击查看怪物详情");
    Click("MonsterList");
    ASSERT_EQ(Step(), 3);
    // The step table has no hand offset for step 3, so showing that step must leave offset_Hand as
    // it was and not reset it to zero.
    EXPECT_EQ(guide.offset_Hand, glm::vec3(-50, 20, 0)) << "step 3 keeps step 2's offset";
    Click("Monster1");
    ASSERT_EQ(Step(), 4);
    EXPECT_EQ(Bubble(), "点击查看怪物形象");
    Click("MonsterSuit");
    ASSERT_EQ(Step(), 5);
    rig.frames.RunFor(3.15);  // the base monster's display
    ASSERT_EQ(Step(), 6);
    EXPECT_EQ(Bubble(), "点击查看DNA药剂");
    // One tap passes two steps: the tap itself ends step 6, and the camera's arrival at the shelf
    // ends step 7.
    rig.Tap("V_Right");
    ASSERT_EQ(Step(), 7);
    rig.frames.RunRealFor(0.4);  // the camera arrives at the shelf
    ASSERT_EQ(Step(), 8);
    // Steps 8 and 9 each end with one capsule put on the table. The kind does not matter: other
    // tests here pass the same steps with Red and Blue.
    rig.Place(DNA::LightBlue);
    ASSERT_EQ(Step(), 9);
    rig.Place(DNA::Green);
    ASSERT_EQ(Step(), 10);
    EXPECT_EQ(Bubble(), "点击返回操作台");
    Click("TabletPos");
    ASSERT_EQ(Step(), 11);
    EXPECT_EQ(Bubble(), "点击合成");
    // Step 11 shows as soon as the back button is pressed, while the camera is still on its way.
    // The wait lets it reach the table before the fusion is tapped.
    rig.frames.RunRealFor(0.4);
    rig.TapFusion();
    ASSERT_EQ(Step(), 12);
    EXPECT_EQ(rig.Dna().combinCount, 7) << "a guided fusion costs nothing";
    // The fusion runs for about six seconds, and its end moves the guide from step 12 to 13
    // without a tap.
    rig.frames.RunFor(6.05);
    ASSERT_EQ(Step(), 13);
    EXPECT_EQ(Bubble(), "点击查看惩罚面板");
    Click("Adjust");
    ASSERT_EQ(Step(), 14);
    EXPECT_EQ(Bubble(), "拉满毒气测试属性");
    ASSERT_TRUE(rig.ui->SetSlider("Slider_Gas", 100));
    ASSERT_EQ(Step(), 15);
    // The slider already stands at 100, yet two seconds pass without progress. Only hiding the
    // panel, which leads to step 16, lets the gas test run.
    rig.frames.RunRealFor(2.0);
    EXPECT_EQ(rig.Projector().gasProgress, 0.0f) << "no gas progress before step 16";
    Click("AdjustHide");
    ASSERT_EQ(Step(), 16);
    rig.frames.RunRealFor(3.05);  // the gas test at 100
    EXPECT_FALSE(rig.Projector().GasRunning());
    rig.frames.RunFor(1.05 + 3.55);  // the end routine, then the clear
    ASSERT_EQ(Step(), 17);
    EXPECT_EQ(Bubble(), "去完成你的合成任务吧");
    EXPECT_FALSE(guide.mask->Shown()) << "step 17 hides the mask";
    EXPECT_EQ(rig.Game().state, GAMESTATE::GAME);
    // The last step has nothing to tap either. After about two seconds the guide closes its layer
    // and stores 0, the value that keeps it from running on the next start.
    rig.frames.RunRealFor(2.05);
    EXPECT_FALSE(guide.Guided());
    EXPECT_FALSE(guide.content->ActiveSelf());
    // The fallback of -1 differs from both 0 and 1, so a value that was never written fails the
    // check.
    EXPECT_EQ(rig.settings->GetInt("Guided", -1), 0);
}

// A slider moved 100, 99, 100 at one step must not skip the next one.
TEST_F(Guide, AnAdvanceCountsOnlyFromItsOwnStep) {
    // Jumping straight to step 14 skips the click that opens the panel, so the popup and its state
    // are set by hand before the slider moves.
    rig.Guide().Show_Guide(14);
    rig.Ui().Show_Popup(POPUPS::ADJUST);
    rig.Ui().Set_AdjustState(true);
    ASSERT_TRUE(rig.ui->SetSlider("Slider_Gas", 100));
    ASSERT_EQ(Step(), 15);
    // Going to 99 and back makes the slider reach 100 a second time. That event belongs to step
    // 14, so at step 15 it must change nothing.
    rig.ui->SetSlider("Slider_Gas", 99);
    rig.ui->SetSlider("Slider_Gas", 100);
    EXPECT_EQ(Step(), 15);
    // A second trip to a pose, a second capsule of a full table: the same rule.
    rig.Guide().Show_Guide(8);
    // Red takes step 8 to 9 and Blue takes 9 to 10. Green is then a third capsule at a step that
    // waits for the back button, so the index stays at 10.
    rig.Place(DNA::Red);
    rig.Place(DNA::Blue);
    ASSERT_EQ(Step(), 10);
    rig.Place(DNA::Green);
    EXPECT_EQ(Step(), 10);
}

TEST_F(Guide, AFullTableStillAdvancesAShelfStep) {
    rig.Game().state = GAMESTATE::GAME;
    // Placed at step 0, these two fill the table without moving the guide.
    rig.Place(DNA::Red);
    rig.Place(DNA::Blue);
    rig.Guide().Show_Guide(8);
    // The third capsule is refused with a message, but the tap still counts. If it did not, the
    // guide would wait for a placement that a full table cannot accept.
    rig.Place(DNA::Green);
    EXPECT_EQ(rig.Ui().LastMessage(), "操作台已经放不下");
    EXPECT_EQ(Step(), 9);
}

TEST_F(Guide, StepsBeyondTheTableShowOnlyMaskAndLayer) {
    // The table's steps are 0 to 17, so 18 is the first index past its end. The wait is longer
    // than the time after which steps 0 and 17 move on by themselves, which shows that no timer is
    // running.
    rig.Guide().Show_Guide(18);
    EXPECT_EQ(Step(), 18);
    EXPECT_TRUE(rig.Guide().mask->Shown());
    EXPECT_TRUE(rig.Guide().content->ActiveSelf());
    rig.frames.RunRealFor(3.0);
    EXPECT_EQ(Step(), 18);
}

// Console taps pass only inside the mask's hole: the engine's hit test honours the ray filter.
TEST_F(Guide, PointerOverUiIsFalseOnlyInsideTheHole) {
    rig.Guide().Show_Guide(1);
    engine::UiSystem& ui = rig.ui->Ui();
    const engine::HoleMask& hole = *rig.Guide().mask->mask.Get();
    const auto bounds = hole.HoleOnScreen();
    ASSERT_TRUE(bounds);
    const glm::vec2 inside = (bounds->min + bounds->max) * 0.5f;
    const glm::vec2 outside{5.0f, 5.0f};
    // Makes sure that the fixed point really lies outside the hole. Otherwise the checks below
    // would prove nothing.
    EXPECT_FALSE(bounds->Contains(outside));
    EXPECT_EQ(ui.HitTest(outside), &hole.Object());
    // This only says that the mask itself is not hit. At step 1 the hole lies over the tablet
    // button, so some other control may well be found there.
    EXPECT_NE(ui.HitTest(inside), &hole.Object());
    // The two presses use different pointer ids, and each is released, so the first cannot affect
    // the answer for the second.
    rig.ui->PointerDown(outside, 3);
    EXPECT_TRUE(ui.IsPointerOverUi(3));
    rig.ui->PointerUp(3);
    // Step 6 points at a world target: inside its hole nothing of the UI is hit.
    rig.Guide().Show_Guide(6);
    // The hole is read again because it follows the step's target, and the bounds from step 1 no
    // longer apply.
    const auto shelf = hole.HoleOnScreen();
    ASSERT_TRUE(shelf);
    const glm::vec2 centre = (shelf->min + shelf->max) * 0.5f;
    EXPECT_EQ(ui.HitTest(centre), nullptr);
    rig.ui->PointerDown(centre, 4);
    EXPECT_FALSE(ui.IsPointerOverUi(4));
    rig.ui->PointerUp(4);
}

// The guide runs when the integer read is exactly 1 and skipGuide is off. A value of another type
// counts as missing and gives the default of 1, so even the string "0" leaves the guide on.
TEST(GuideSwitch, StoredGuidedDecidesOnlyWhenExactlyOne) {
    struct Case {
        const char* what;
        std::function<void(engine::Settings&)> store;
        bool skip;
        bool runs;
    };
    const Case cases[] = {
        {"nothing stored (default 1)", [](engine::Settings&) {}, false, true},
        {"1", [](engine::Settings& s) { s.SetInt("Guided", 1); }, false, true},
        {"0", [](engine::Settings& s) { s.SetInt("Guided", 0); }, false, false},
        {"2", [](engine::Settings& s) { s.SetInt("Guided", 2); }, false, false},
        {"-1", [](engine::Settings& s) { s.SetInt("Guided", -1); }, false, false},
        {"a string reads as missing", [](engine::Settings& s) { s.SetString("Guided", "0"); },
         false, true},
        {"a float reads as missing", [](engine::Settings& s) { s.SetFloat("Guided", 0.0f); }, false,
         true},
        {"skip wins", [](engine::Settings& s) { s.SetInt("Guided", 1); }, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The rig seeds no value of its own here, so what the case stores is all there is.
        LabRigOptions options = Guided(std::nullopt);
        options.skipGuide = c.skip;
        LabTestRig rig(options);
        // Has to come before Build and ToConsole, which bring up the guide that depends on this
        // value.
        c.store(*rig.settings);
        rig.Build();
        rig.ToConsole();
        EXPECT_EQ(rig.Guide().Guided(), c.runs);
        EXPECT_EQ(rig.Guide().content->ActiveSelf(), c.runs);
    }
}

TEST(GuideSwitch, NoGuideAfterItCompleted) {
    LabTestRig first(Guided());
    first.Build();
    first.ToConsole();
    first.Guide().Show_Guide(17);
    first.frames.RunRealFor(2.05);
    ASSERT_EQ(first.settings->GetInt("Guided", -1), 0);

    // The second rig does not share settings with the first. It is seeded with the 0 that the
    // first was just seen to leave behind.
    LabTestRig second(Guided(0));
    second.Build();
    second.ToConsole();
    EXPECT_FALSE(second.Guide().Guided());
    second.Place(DNA::Red);
    second.Place(DNA::Blue);
    second.TapFusion();
    EXPECT_EQ(second.Dna().combinCount, 6) << "fusions cost again";
}

// The same rule as for the guide: 1 is on, any other integer tried here is off, and a string
// counts as missing and gives the default, on. A volume of 100 therefore reads as off.
TEST(SoundSwitch, StoredMusicAndSoundAreOnOnlyWhenExactlyOne) {
    struct Case {
        const char* what;
        std::function<void(engine::Settings&)> store;
        bool on;
    };
    const Case cases[] = {
        {"default", [](engine::Settings&) {}, true},
        {"1", [](engine::Settings& s) { s.SetInt("Sound", 1), s.SetInt("Music", 1); }, true},
        {"0", [](engine::Settings& s) { s.SetInt("Sound", 0), s.SetInt("Music", 0); }, false},
        {"a classic volume of 100",
         [](engine::Settings& s) { s.SetInt("Sound", 100), s.SetInt("Music", 100); }, false},
        {"a string",
         [](engine::Settings& s) { s.SetString("Sound", "off"), s.SetString("Music", "off"); },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LabTestRig rig;
        c.store(*rig.settings);
        rig.Build();
        EXPECT_EQ(rig.Sound().Sound(), c.on);
        EXPECT_EQ(rig.Sound().Music(), c.on);
        EXPECT_EQ(rig.audio->Count(engine::AudioEventKind::Play, "bgm"), c.on ? 1u : 0u);
        EXPECT_EQ(rig.Ui().setting.music->IsOn(), c.on);
        // Drops the events from Build, so the count below covers only the click that follows.
        rig.audio->ClearEvents();
        rig.Ui().Button_Clicked("Tablet");
        EXPECT_EQ(rig.audio->Count(engine::AudioEventKind::OneShot, "uiClick"), c.on ? 1u : 0u);
    }
}

}  // namespace
}  // namespace Vesko

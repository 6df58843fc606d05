// The lab's course: menu, intro and story, the console, whole games to success and to failure,
// the revive and the restart.

#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "lab/BeginCamera.h"
#include "lab/DNAMgr.h"
#include "lab/GameMgr.h"
#include "lab/MissionMgr.h"
#include "lab/PlayerCamera.h"
#include "lab/ProjectorItem.h"
#include "lab/SuitMgr.h"
#include "lab/Transition.h"
#include "lab/UIMgr.h"
#include "tests/lab/LabTestRig.h"

namespace Vesko {
namespace {

std::string StoryText(const LabTestRig& rig) {
    return rig.Ui().hud.text_Story->text;
}

// Begin, the intro's waiting clip, a tap on the scientist: the story starts typing line 0.
void ToStory(LabTestRig& rig) {
    // A failed ASSERT leaves only this helper. The callers check the story step themselves before
    // they rely on it.
    ASSERT_TRUE(rig.ui->Click("Begin")) << rig.ui->LastProblem();
    EXPECT_EQ(rig.Game().state, GAMESTATE::BEGIN);
    // Covers the waiting clip. Once useRay is true the intro accepts a tap, and the hit turns it
    // off again, so a second tap cannot start the story twice.
    rig.frames.RunFor(1.05);
    ASSERT_TRUE(rig.Intro().useRay);
    // Hands the hit over directly, without physics or a ray. LabTaps covers the way through the
    // camera's ray.
    rig.Intro().HandleHit(rig.Tapped("Scientist"));
    EXPECT_FALSE(rig.Intro().useRay);
    rig.frames.RunFor(1.05);
    ASSERT_EQ(rig.Game().state, GAMESTATE::STORY);
}

TEST(LabFlow, LoadLeadsToTheMenuWithMusicAndMissions) {
    LabTestRig rig;
    rig.Build();
    EXPECT_EQ(rig.Game().state, GAMESTATE::MENU);
    // One game uses five missions, fewer than the table offers.
    EXPECT_EQ(rig.Missions().missionItems.size(), 5u);
    EXPECT_EQ(rig.audio->Count(engine::AudioEventKind::Play, "bgm"), 1u);
    EXPECT_EQ(rig.native->states.back(), 1) << "the menu view's notice";
    EXPECT_FALSE(rig.Ui().hud.obj_Setting->ActiveSelf());
    EXPECT_FALSE(rig.Console().Object().ActiveSelf());
}

TEST(LabFlow, StoryNextShowsTheLineWholeThenTypesTheNext) {
    LabTestRig rig;
    rig.Build();
    ToStory(rig);
    GameMgr& game = rig.Game();
    // Lines 0..2 run by themselves: typed, held 1 s, whole for 1 s.
    rig.frames.StepUntil([&] { return game.storyStep == 3 && game.StoryLine; }, 4000);
    ASSERT_EQ(game.storyStep, 3);
    // Characters appear at 0, 0.16, 0.32 and 0.48 s, so only four are shown by now and the line is
    // still partial.
    rig.frames.RunRealFor(0.5);
    const std::string partial = StoryText(rig);
    ASSERT_NE(partial, game.storyline[3]);
    // A press during typing completes the line and moves storyStep on, but the next line does not
    // start typing yet.
    ASSERT_TRUE(rig.ui->Click("StoryNext"));
    EXPECT_EQ(StoryText(rig), game.storyline[3]) << "shown whole at once";
    EXPECT_EQ(game.storyStep, 4);
    rig.frames.RunRealFor(0.5);
    ASSERT_TRUE(rig.ui->Click("StoryNext"));
    EXPECT_TRUE(game.StoryLine) << "line 4 types";
    EXPECT_EQ(StoryText(rig), "但") << "the first character of line 4";
    // The first character is there at once and six more follow by 0.96 s, which makes the seven
    // expected below.
    rig.frames.RunRealFor(1.0);
    EXPECT_EQ(StoryText(rig), "但在融合怪物，") << "one character every 0.16 s";
}

TEST(LabFlow, StoryEndsOneSecondAfterTheLastLineIsTyped) {
    LabTestRig rig;
    rig.Build();
    ToStory(rig);
    GameMgr& game = rig.Game();
    for (int i = 0; i < 12; ++i) {
        rig.ui->Click("StoryNext");
        if (game.storyStep == 6 && game.StoryLine) break;
    }
    ASSERT_EQ(game.storyStep, 6);
    ASSERT_TRUE(game.StoryLine);
    // Line 6 has 11 characters: whole after 10 x 0.16 s, handing over 1 s later.
    rig.frames.RunRealFor(1.6 + 0.95);
    EXPECT_TRUE(rig.Ui().hud.obj_Story->ActiveSelf());
    EXPECT_EQ(StoryText(rig), game.storyline[6]);
    // The line is whole at 1.6 s and hands over at 2.6 s. The check above was made at 2.55 s and
    // this one is made at 2.65 s, on either side of that moment.
    rig.frames.RunRealFor(0.1);
    EXPECT_FALSE(rig.Ui().hud.obj_Story->ActiveSelf()) << "no second showing of the last line";
    EXPECT_TRUE(rig.Intro().scientist->Control().GetBool("Point"));
    rig.ui->Click("StoryNext");  // hidden with its box: nothing
    rig.Game().Game_Story();     // a late call: nothing
    // storyStep comes to rest one past the last line's index, and late calls must not push it
    // further.
    EXPECT_EQ(game.storyStep, GameMgr::kStoryLines);
    rig.frames.RunFor(1.05);  // intro clip 3 fires BeginCamera_End
    EXPECT_EQ(game.state, GAMESTATE::GAME);
    EXPECT_TRUE(rig.Console().Object().ActiveSelf());
    EXPECT_EQ(rig.Dna().combinCount, 7);
    EXPECT_EQ(rig.native->states.back(), 2) << "the game view's notice";
}

TEST(LabFlow, RepeatedStepsAreIgnoredInTheStateTheyLeadTo) {
    LabTestRig rig;
    rig.Build();
    rig.ToConsole();
    // Differs from the 7 that a new game gives, so a second start that refilled the count would
    // show.
    rig.Dna().combinCount = 3;
    rig.Game().Game_Start();
    EXPECT_EQ(rig.Dna().combinCount, 3) << "Game_Start in GAME";
    rig.Game().Game_Result(true);
    // The game is already in RESULT, so this opposite result must not swap the success panel for
    // the failure one.
    rig.Game().Game_Result(false);
    EXPECT_TRUE(rig.Ui().result.obj_Succeed->ActiveSelf()) << "the second result is ignored";
    EXPECT_EQ(rig.Ui().CurrentPopup(), POPUPS::RESULT);
    rig.Tap("FusionButton");
    EXPECT_FALSE(rig.Dna().combining) << "the console refuses taps in RESULT";
}

// Five mission pairs fused, tested and cleared: success, even with fusions left.
TEST(LabFlow, FullGameToSuccess) {
    LabTestRig rig;
    rig.Build();
    rig.ToConsole();
    // FuseAndClear plays one pair through to the cleared stage, and by then its mission is
    // counted. The fifth completion ends the game.
    for (int i = 0; i < 5; ++i) {
        const auto [a, b] = rig.MissionPair(i);
        rig.FuseAndClear(a, b);
        EXPECT_EQ(rig.Missions().CompletedCount(), i + 1);
    }
    EXPECT_EQ(rig.Game().state, GAMESTATE::RESULT);
    EXPECT_TRUE(rig.Ui().result.obj_Succeed->ActiveSelf());
    EXPECT_FALSE(rig.Ui().result.obj_Failed->ActiveSelf());
    // Each fusion costs one, so 7 - 5 = 2 are left.
    EXPECT_EQ(rig.Dna().combinCount, 2);
    EXPECT_EQ(rig.native->states.back(), 3) << "the result popup's notice";
}

// Seven wrong fusions: failure; a revive gives five with the missions kept; then success.
TEST(LabFlow, SevenWrongFusionsFailThenReviveAndSucceed) {
    LabTestRig rig;
    rig.Build();
    rig.ToConsole();
    // A copy, not a reference, since it is compared with the live list after the revive.
    const std::vector<MissionItem> missions = rig.Missions().missionItems;
    for (int i = 0; i < 7; ++i) {
        // The game must go on until the seventh pair is cleared. Ending sooner would stop the loop
        // here and show which fusion did it.
        ASSERT_EQ(rig.Game().state, GAMESTATE::GAME) << i;
        const auto [a, b] = rig.WrongPair();
        rig.FuseAndClear(a, b);
    }
    EXPECT_EQ(rig.Dna().combinCount, 0);
    ASSERT_EQ(rig.Game().state, GAMESTATE::RESULT);
    EXPECT_TRUE(rig.Ui().result.obj_Failed->ActiveSelf());

    ASSERT_TRUE(rig.ui->Click("ReviveReward")) << rig.ui->LastProblem();
    // The revive returns to the game at once, without the fade that Retry goes through.
    EXPECT_EQ(rig.Game().state, GAMESTATE::GAME);
    EXPECT_EQ(rig.Dna().combinCount, 5);
    EXPECT_EQ(rig.Ui().CurrentPopup(), POPUPS::NONE);
    // The sizes must match before the loop indexes both lists.
    ASSERT_EQ(rig.Missions().missionItems.size(), missions.size());
    for (std::size_t i = 0; i < missions.size(); ++i)
        EXPECT_EQ(rig.Missions().missionItems[i].name, missions[i].name) << "missions kept";

    // The revive gives exactly as many fusions as there are missions, so each one has to hit. The
    // last brings the count to 0 and the missions to five at the same moment, and success must win
    // over failure.
    for (int i = 0; i < 5; ++i) {
        const auto [a, b] = rig.MissionPair(i);
        rig.FuseAndClear(a, b);
    }
    EXPECT_EQ(rig.Game().state, GAMESTATE::RESULT);
    EXPECT_TRUE(rig.Ui().result.obj_Succeed->ActiveSelf());
    EXPECT_EQ(rig.Dna().combinCount, 0) << "success on the last fusion";
}

TEST(LabFlow, RetryStartsAFreshGameBehindTheFade) {
    LabTestRig rig;
    rig.Build();
    rig.ToConsole();
    // With one fusion left, a single pair ends the game. Whichever pair it is, it cannot complete
    // five missions, so the result is a failure.
    rig.Dna().combinCount = 1;
    rig.FuseAndClear(DNA::Purple, DNA::Pink);
    ASSERT_EQ(rig.Game().state, GAMESTATE::RESULT);
    ASSERT_TRUE(rig.ui->Click("Retry"));
    EXPECT_EQ(rig.Game().state, GAMESTATE::RESULT) << "the fade first";
    // By 0.4 s the screen is covered and the new game has begun behind it. After another 0.6 s the
    // mask is gone.
    rig.frames.RunRealFor(0.4);
    EXPECT_EQ(rig.Game().state, GAMESTATE::GAME);
    EXPECT_EQ(rig.Dna().combinCount, 7);
    EXPECT_FALSE(rig.Rack(0).IsShow());
    rig.frames.RunRealFor(0.6);
    EXPECT_FALSE(rig.Ui().transition->mask->Object().ActiveSelf());
}

TEST(LabFlow, HomeDuringAFusionReturnsToTheMenuAndStopsIt) {
    LabTestRig rig;
    rig.Build();
    rig.ToConsole();
    rig.Place(DNA::Red);
    rig.Place(DNA::Blue);
    rig.TapFusion();
    // Stops partway through a fusion that takes about six seconds.
    rig.frames.RunFor(2.0);
    rig.Ui().Button_Clicked("Home");
    EXPECT_EQ(rig.Game().state, GAMESTATE::MENU);
    // Longer than the rest of the fusion, so a timer left running would have fired and changed the
    // state.
    rig.frames.RunFor(8.0);
    EXPECT_EQ(rig.Game().state, GAMESTATE::MENU) << "the fusion does not come back to TESTING";
    EXPECT_FALSE(rig.Slot(0).IsShow());
    // Going home also takes the capsules off the table and puts them back on the shelf.
    EXPECT_TRUE(rig.Shelf(DNA::Red).IsShow());
}

TEST(LabFlow, HomeDuringATestStopsTheTests) {
    LabTestRig rig;
    rig.Build();
    rig.ToConsole();
    rig.Place(DNA::Red);
    rig.Place(DNA::Blue);
    rig.TapFusion();
    // Runs the fusion to its end, so that there is a monster on the stage to test.
    rig.frames.RunFor(6.05);
    rig.Ui().Show_Popup(POPUPS::ADJUST);
    // Both sliders at 100 put two tests in progress at once, and Home has to stop each of them.
    ASSERT_TRUE(rig.ui->SetSlider("Slider_Rotation", 100));
    ASSERT_TRUE(rig.ui->SetSlider("Slider_Force", 100));
    rig.Ui().Button_Clicked("Home");
    EXPECT_FALSE(rig.Projector().RotationRunning());
    EXPECT_FALSE(rig.Projector().ForceRunning());
    // Time enough for a test's end routine to run. It must not pull the game out of the menu.
    rig.frames.RunFor(8.0);
    EXPECT_EQ(rig.Game().state, GAMESTATE::MENU);
    EXPECT_FALSE(rig.Suit().Occupied()) << "the stage cleared";
}

TEST(LabFlow, ConsoleTapsAreIgnoredWhileFusing) {
    LabTestRig rig;
    rig.Build();
    rig.ToConsole();
    rig.Place(DNA::Red);
    rig.Place(DNA::Blue);
    rig.TapFusion();
    ASSERT_EQ(rig.Game().state, GAMESTATE::COMBINING);
    // Remembered so that a refusal shown for any of the three taps below would be noticed.
    const std::string before = rig.Ui().LastMessage();
    rig.Tap("Slot_0");
    rig.Tap("FusionButton");
    rig.Tap("V_Left");
    EXPECT_TRUE(rig.Slot(0).IsShow());
    EXPECT_EQ(rig.Ui().LastMessage(), before) << "not even a refusal";
    // V_Left did not move the camera, and the count of 6 below shows that the second press of the
    // fusion button was not charged.
    EXPECT_EQ(rig.Console().Pose(), rig.Console().pos_Tablet);
    EXPECT_EQ(rig.Dna().combinCount, 6);
}

TEST(LabFlow, ConsoleTriggersMoveTheCameraAndShowTheBackButton) {
    LabTestRig rig;
    rig.Build();
    rig.ToConsole();
    PlayerCamera& console = rig.Console();
    rig.Tap("V_Left");
    // The count of fusions is hidden while the camera travels and comes back on arrival.
    EXPECT_FALSE(rig.Ui().hud.text_Combin->Object().ActiveSelf());
    rig.frames.RunRealFor(0.4);
    EXPECT_NEAR(console.Object().Position().x, -2.0f, 1e-4f);
    EXPECT_TRUE(rig.Ui().hud.obj_Tableted->ActiveSelf());
    EXPECT_TRUE(rig.Ui().hud.text_Combin->Object().ActiveSelf());
    EXPECT_EQ(rig.Ui().hud.text_Combin->text, "剩余试验次数：7");
    EXPECT_GE(rig.audio->Count(engine::AudioEventKind::OneShot, "swoosh"), 1u);
    ASSERT_TRUE(rig.ui->Click("TabletPos"));
    rig.frames.RunRealFor(0.4);
    EXPECT_NEAR(console.Object().Position().x, 0.0f, 1e-4f);
    EXPECT_FALSE(rig.Ui().hud.obj_Tableted->ActiveSelf());
    // The first tap switches the bars and starts their clip. Without the block the second would
    // switch them back at once.
    rig.Tap("MetalBars");
    EXPECT_TRUE(rig.Projector().BarState());
    rig.Tap("MetalBars");
    EXPECT_TRUE(rig.Projector().BarState()) << "ignored while the bars' clip plays";
}

}  // namespace
}  // namespace Vesko

namespace Vesko {
namespace {

// Taps at the screen points of the tapped objects reach them through the camera's ray, and a
// tap on a screen control does not reach the world behind it.
TEST(LabTaps, RayTapsReachTheSceneObjects) {
    LabRigOptions options;
    // The camera's ray needs physics to hit anything. The other tests do without it and hand the
    // tapped objects over directly.
    options.physics = true;
    LabTestRig rig(options);
    rig.Build();
    ASSERT_TRUE(rig.ui->Click("Begin"));
    rig.frames.RunFor(1.05);
    ASSERT_TRUE(rig.Intro().useRay);
    rig.TapWorld(rig.Tapped("Scientist").Position(), false);
    EXPECT_FALSE(rig.Intro().useRay) << "the scientist was hit";
    EXPECT_GE(rig.audio->Count(engine::AudioEventKind::OneShot, "hey"), 1u);

    rig.ToConsole();
    ASSERT_EQ(rig.Game().state, GAMESTATE::GAME);
    rig.frames.Step();
    // Taps fill the slots in order: the first capsule goes to slot 0 and the second to slot 1.
    rig.TapWorld(rig.Tapped("Shelf_3").Position());
    EXPECT_TRUE(rig.Slot(0).IsShow());
    EXPECT_EQ(rig.Slot(0).dna, DNA::Red);
    rig.TapWorld(rig.Tapped("Shelf_5").Position());
    EXPECT_TRUE(rig.Slot(1).IsShow());
    rig.TapWorld(rig.Tapped("V_Right").Position());
    // The pose changes with the tap itself, while the camera needs the wait below to get there.
    EXPECT_EQ(rig.Console().Pose(), rig.Console().pos_Right);
    rig.frames.RunRealFor(0.4);
    // The back button covers the glass's screen point: the press is the button's, not the ray's.
    engine::GameObject& back = *rig.Ui().hud.obj_Tableted.Get();
    ASSERT_TRUE(back.ActiveSelf());
    const glm::vec2 centre = *rig.ui->CentreOf("TabletPos");
    engine::Input& input = engine::Input::Of(rig.engine);
    // Sent through the engine's input and not through the click helper, so the screen controls and
    // the world's ray both get their chance at the same press.
    input.PushPointer(engine::PointerPhase::Down, 0, centre);
    input.PushPointer(engine::PointerPhase::Up, 0, centre);
    rig.frames.Step();
    EXPECT_EQ(rig.Console().Pose(), rig.Console().pos_Tablet) << "TabletPos took it";
}

}  // namespace
}  // namespace Vesko

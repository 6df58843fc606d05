// The projector stage: door and bars, the three tests on the monster, the long player, the end
// of a test, and the stage's status texts.

#include <gtest/gtest.h>

#include "engine/anim/AnimatorRecorder.h"
#include "engine/base/Random.h"
#include "tests/lab/LabTestRig.h"

namespace Vesko {
namespace {

// Drives the projector's force, rotation and gas tests on a fused monster and follows their effect
// on the animator, the sounds and the status text. SetUp reaches TESTING through the console, two
// capsules and the fusion, opens ADJUST for the sliders, and clears the recorder last so that only
// the test's own triggers count. The slider tests then move a slider with Slide and run frames,
// waiting slightly past each due time because events land on a frame.
class Stage : public ::testing::Test {
protected:
    void SetUp() override {
        rig.Build();
        rig.ToConsole();
        rig.Place(DNA::Red);
        rig.Place(DNA::Blue);
        rig.TapFusion();
        // The fusion's steps take 1.5 + 3 + 1.5 = 6 s; the extra 0.05 s leaves room for the frame
        // that enters TESTING.
        rig.frames.RunFor(6.05);
        ASSERT_EQ(rig.Game().state, GAMESTATE::TESTING);
        rig.Ui().Show_Popup(POPUPS::ADJUST);
        body = rig.Suit().CurrentFusion()->animation->Recorder();
        ASSERT_NE(body, nullptr);
        body->Clear();
    }
    void Slide(const char* name, float value) {
        ASSERT_TRUE(rig.ui->SetSlider(name, value)) << rig.ui->LastProblem();
    }
    LabTestRig rig;
    // Not owned here: it points into the monster fused by SetUp, so it can only be fetched once
    // that fusion is done.
    engine::AnimatorRecorder* body = nullptr;
};

TEST_F(Stage, ForceTwitchesEveryTwoMinusValueSeconds) {
    engine::Random& random = *rig.engine.Service<engine::Random>();
    // Fixes which twitch is played: 0 gives Twitch, 1 and 2 both give Twitch2.
    random.Script({0, 1, 2, 1});
    Slide("Slider_Force", 50);  // every 1.5 s
    EXPECT_TRUE(rig.Projector().gas_Hurt->ActiveSelf());
    EXPECT_TRUE(rig.log.Contains(engine::LogLevel::Info, "开始暴力测试"));
    rig.frames.RunRealFor(1.49);
    EXPECT_TRUE(body->Triggers().empty());
    // 1.49 + 4.52 = 6.01 s since the start, just past the twitches due at 1.5, 3, 4.5 and 6 s,
    // hence four triggers.
    rig.frames.RunRealFor(4.52);
    EXPECT_EQ(body->Triggers(),
              (std::vector<std::string>{"Twitch", "Twitch2", "Twitch2", "Twitch2"}));
    rig.frames.RunRealFor(30.0);
    EXPECT_TRUE(rig.Projector().ForceRunning()) << "the force test never ends by itself";
    Slide("Slider_Force", 0);
    EXPECT_FALSE(rig.Projector().ForceRunning());
    EXPECT_FALSE(rig.Projector().gas_Hurt->ActiveSelf());
    EXPECT_TRUE(rig.log.Contains(engine::LogLevel::Info, "结束暴力测试"));
}

TEST_F(Stage, RotationAtHalfOrBelowTurnsButNeverEnds) {
    Slide("Slider_Rotation", 50);
    const glm::quat before = rig.Projector().suit->Rotation();
    rig.frames.RunRealFor(20.0);
    EXPECT_TRUE(rig.Projector().RotationRunning());
    EXPECT_EQ(rig.Projector().rotationProgress, 0.0f);
    // The dot product of two equal unit rotations is 1, so a value below 0.9999 means the suit's
    // rotation has changed.
    EXPECT_LT(glm::dot(before, rig.Projector().suit->Rotation()), 0.9999f) << "it turned";
    Slide("Slider_Rotation", 70);  // +10 a second
    rig.frames.RunRealFor(2.01);
    // Exactly 20 after 2.01 s: progress grows in whole-second steps of 10, with nothing added for
    // the last 0.01 s.
    EXPECT_FLOAT_EQ(rig.Projector().rotationProgress, 20.0f);
    EXPECT_EQ(rig.Game().state, GAMESTATE::TESTING);
}

TEST_F(Stage, GasCoughsEveryTwoSecondsAndTheLongPlayerRunsWhileAnyGasTestDoes) {
    engine::Random& random = *rig.engine.Service<engine::Random>();
    random.Script({2});
    Slide("Slider_Gas", 30);  // +10 a second
    Slide("Slider_Force", 10);
    EXPECT_TRUE(rig.Projector().gas_Toxic->ActiveSelf());
    ASSERT_TRUE(rig.Sound().source_Long->Enabled());
    EXPECT_EQ(rig.audio->Count(engine::AudioEventKind::Play, "gas"), 1u)
        << "the clip already set is not restarted";
    rig.frames.RunRealFor(2.01);
    EXPECT_FLOAT_EQ(rig.Projector().gasProgress, 20.0f);
    EXPECT_EQ(body->TriggerCount("Cough3"), 1);
    Slide("Slider_Gas", 0);
    EXPECT_TRUE(rig.Sound().source_Long->Enabled()) << "the force test still runs";
    Slide("Slider_Force", 0);
    EXPECT_FALSE(rig.Sound().source_Long->Enabled());
    EXPECT_FALSE(rig.Sound().source_Long->Player().Clip().has_value());
}

TEST_F(Stage, EndOfATestKillsTheMonsterThenClears) {
    // Started only to show that the end of the gas test also stops a force test, which has no end
    // of its own.
    Slide("Slider_Force", 40);
    Slide("Slider_Gas", 100);
    rig.frames.RunRealFor(3.01);
    EXPECT_FALSE(rig.Projector().GasRunning());
    EXPECT_FALSE(rig.Projector().ForceRunning());
    EXPECT_EQ(rig.Projector().gasProgress, 0.0f);
    EXPECT_FALSE(rig.Ui().adjust.slider_3->interactable);
    EXPECT_EQ(rig.Ui().CurrentPopup(), POPUPS::NONE);
    EXPECT_GE(rig.audio->Count(engine::AudioEventKind::OneShot, "ga"), 1u);
    EXPECT_FALSE(body->GetBool("Death"));
    rig.frames.RunRealFor(0.51);
    EXPECT_TRUE(body->GetBool("Death"));
    rig.frames.RunRealFor(0.5);
    EXPECT_EQ(rig.Projector().CombinState(), "<color=#FF0000>正在清除怪物</color>");
    // The clear runs 1.5 s to its finished text, 0.5 s to the ready text and 1.5 s back to GAME;
    // the waits here add 0.05 s to both long steps, 3.6 s in all.
    rig.frames.RunFor(1.55);
    EXPECT_EQ(rig.Projector().CombinState(), "<color=#00FF00>怪物清除完成</color>");
    EXPECT_FALSE(rig.Projector().gas_Toxic->ActiveSelf());
    EXPECT_FALSE(body->GetBool("Death"));
    EXPECT_TRUE(body->GetBool("Idle"));
    rig.frames.RunFor(0.5);
    EXPECT_EQ(rig.Projector().CombinState(), "<color=#00FF00>准备就绪</color>");
    rig.frames.RunFor(1.55);
    EXPECT_EQ(rig.Game().state, GAMESTATE::GAME);
}

TEST_F(Stage, DoorCommandsAreIgnoredWhileItsClipPlays) {
    ProjectorItem& stage = rig.Projector();
    // A clip left over from the fusion would make the door ignore the first command below, so it
    // is finished and a frame is run first.
    rig.FinishClips();
    rig.frames.Step();
    const bool open = stage.DoorState();
    stage.Set_DoorState(true);
    EXPECT_NE(stage.DoorState(), open);
    stage.Set_DoorState(false);
    EXPECT_NE(stage.DoorState(), open) << "ignored: the clip still plays";
    rig.FinishClips();
    rig.frames.Step();
    stage.Set_DoorState(true);
    EXPECT_EQ(stage.DoorState(), open) << "the state flips whatever show says";
}

TEST_F(Stage, EmptyStageClearsAtOnceWithoutACheck) {
    rig.Ui().Button_Clicked("ClearMonster");
    rig.frames.RunFor(3.6);
    ASSERT_EQ(rig.Game().state, GAMESTATE::GAME);
    rig.Dna().combinCount = 0;  // a check now would end the game
    // The stage is already empty, so the call must be over when it returns: no frame is run before
    // the checks.
    rig.Suit().Clear_Suits();
    EXPECT_EQ(rig.Game().state, GAMESTATE::GAME);
    EXPECT_FALSE(rig.Suit().Busy());
}

}  // namespace
}  // namespace Vesko

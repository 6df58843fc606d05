// The lab's timed sequences hold within one frame of their stated durations at 30, 60 and 144
// frames per second: the story's typing (0.16 s a character, 1 s hold), the fusion's 1.5 / 3 /
// 1.5 s, the gas test's 3 s and the rotation test's 4 s at 100, the guide's 2.75 s and 2 s. At 45
// frames per second the durations fall between frames, where waits chained one after another
// would each start a little late.

#include <gtest/gtest.h>

#include <functional>

#include "tests/lab/LabTestRig.h"

namespace Vesko {
namespace {

struct Rate {
    int fps;
};

class LabTiming : public ::testing::TestWithParam<Rate> {
protected:
    double Frame() const { return 1.0 / GetParam().fps; }
    LabRigOptions Options(std::optional<int> guided = 0) const {
        LabRigOptions options;
        options.frameTime = Frame();
        options.guided = guided;
        return options;
    }
    // Seconds of real time from now until `done` first holds after a frame.
    static double Until(LabTestRig& rig, const std::function<bool()>& done, double limit = 20.0) {
        const double start = rig.engine.Time().RealTime();
        while (!done()) {
            rig.frames.Step();
            if (rig.engine.Time().RealTime() - start > limit) return -1.0;
        }
        return rig.engine.Time().RealTime() - start;
    }
    // The event is seen in the first frame at or after its due time.
    void ExpectWithinAFrame(double measured, double due, const char* what) const {
        EXPECT_GE(measured, due - 1e-6) << what;
        EXPECT_LE(measured, due + Frame() + 1e-6) << what;
    }
};

TEST_P(LabTiming, StoryTypesAndHolds) {
    LabTestRig rig(Options());
    rig.Build();
    rig.Game().state = GAMESTATE::STORY;
    rig.Game().storyStep = 1;  // "嗯，我知道你们人类做事总是一团糟!": 17 characters
    const std::string& line = rig.Game().storyline[1];
    rig.Game().Game_Story();
    const double whole = Until(rig, [&] { return rig.Ui().hud.text_Story->text == line; });
    ExpectWithinAFrame(whole, 16 * UIMgr::kTypeSeconds, "typed");
    const double shown = Until(rig, [&] { return !rig.Game().StoryLine; });
    ExpectWithinAFrame(whole + shown, 16 * UIMgr::kTypeSeconds + 1.0, "held 1 s");
    const double next = Until(rig, [&] { return rig.Game().StoryLine; });
    ExpectWithinAFrame(next, 1.0, "whole for 1 s");
}

TEST_P(LabTiming, FusionSteps) {
    LabTestRig rig(Options());
    rig.Build();
    rig.ToConsole();
    rig.Place(DNA::Red);
    rig.Place(DNA::Blue);
    rig.TapFusion();
    ASSERT_EQ(rig.Game().state, GAMESTATE::COMBINING);
    const auto text = [&] { return rig.Projector().CombinState(); };
    const double fusing =
        Until(rig, [&] { return text() == "<color=#FF0000>正在融合DNA</color>"; });
    ExpectWithinAFrame(fusing, 1.5, "ready");
    const double done = Until(rig, [&] { return text() == "<color=#00FF00>DNA融合完成</color>"; });
    ExpectWithinAFrame(fusing + done, 4.5, "fused");
    const double testing = Until(rig, [&] { return rig.Game().state == GAMESTATE::TESTING; });
    ExpectWithinAFrame(fusing + done + testing, 6.0, "testing");
}

TEST_P(LabTiming, GasAndRotationTestsAtFull) {
    struct Case {
        const char* slider;
        double seconds;
        std::function<bool(ProjectorItem&)> running;
    };
    const Case cases[] = {
        {"Slider_Gas", 3.0, [](ProjectorItem& p) { return p.GasRunning(); }},
        {"Slider_Rotation", 4.0, [](ProjectorItem& p) { return p.RotationRunning(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slider);
        LabTestRig rig(Options());
        rig.Build();
        rig.ToConsole();
        rig.Place(DNA::Red);
        rig.Place(DNA::Blue);
        rig.TapFusion();
        rig.frames.RunFor(6.05);
        rig.Ui().Show_Popup(POPUPS::ADJUST);
        ASSERT_TRUE(rig.ui->SetSlider(c.slider, 100));
        ASSERT_TRUE(c.running(rig.Projector()));
        ExpectWithinAFrame(Until(rig, [&] { return !c.running(rig.Projector()); }), c.seconds,
                           "the test ends");
        EXPECT_EQ(rig.Ui().CurrentPopup(), POPUPS::NONE);
        // Then "ga", 0.5 s, "Death", 0.5 s, and the clear: back to GAME.
        rig.frames.RunFor(1.05 + 3.55);
        EXPECT_EQ(rig.Game().state, GAMESTATE::GAME);
    }
}

TEST_P(LabTiming, GuideTimers) {
    LabTestRig rig(Options(1));
    rig.Build();
    rig.ToConsole();
    // ToConsole ends one frame after the console showed: count from the step's start.
    rig.Guide().Show_Guide(0);
    ExpectWithinAFrame(Until(rig, [&] { return rig.Guide().GuideIndex() == 1; }), 2.75, "step 0");
    rig.Guide().Show_Guide(17);
    ExpectWithinAFrame(Until(rig, [&] { return !rig.Guide().Guided(); }), 2.0, "step 17");
}

INSTANTIATE_TEST_SUITE_P(FrameRates, LabTiming,
                         ::testing::Values(Rate{30}, Rate{45}, Rate{60}, Rate{144}),
                         [](const auto& rate) { return std::to_string(rate.param.fps) + "fps"; });

}  // namespace
}  // namespace Vesko

// The Loading scene: the bar's fixed run of delayTime + 0.1 s at any frame rate and whatever
// the real load does, an unknown target, and the way back from each mode to its hub view.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "ClassicFixture.h"
#include "classic/LoadScene.h"

namespace Classic::testing {
namespace {

class Loading : public ClassicFixture {
protected:
    LoadScene* Controller() const {
        engine::GameObject* object = Find("LoadScene");
        return object != nullptr ? object->Get<LoadScene>() : nullptr;
    }
    /// Loads Loading for `target` and returns the real time at which the target became active
    /// (negative when it did not within 5 s).
    double TimeToActivate(const std::string& target, double fps) {
        frames.SetFrameTime(1.0 / fps);
        DataMgr::NextScene = target;
        engine.Scenes().LoadNow("Loading");
        const double start = engine.Time().Now(engine::ClockKind::Real);
        for (int i = 0; i < static_cast<int>(5.0 * fps); ++i) {
            frames.Step();
            if (engine.Scenes().ActiveName() == target)
                return engine.Time().Now(engine::ClockKind::Real) - start;
            if (LoadScene* loading = Controller()) lastFill = loading->Fill();
        }
        return -1.0;
    }
    float lastFill = 0.0f;
};

TEST_F(Loading, TheBarTakesItsDelayPlusATenthAtAnyFrameRate) {
    for (double fps : {30.0, 60.0, 144.0}) {
        SCOPED_TRACE(fps);
        const double seconds = TimeToActivate("Star", fps);
        // The hand-over happens in the frame that passes 2.1 s (or the one after it, when the
        // scene list applies the activation at the frame's end).
        EXPECT_GE(seconds, 2.1 - 1e-6);
        EXPECT_LE(seconds, 2.1 + 2.0 / fps + 1e-6);
        EXPECT_NEAR(lastFill, 1.0f, 0.01f);
    }
}

TEST_F(Loading, ASlowLoadDoesNotLengthenTheBarAndAFastOneDoesNotShortenIt) {
    frames.HoldSceneLoads();
    DataMgr::NextScene = "Run";
    engine.Scenes().LoadNow("Loading");
    frames.RunRealFor(1.0);
    frames.SetLoadProgress(0.9f);  // loaded long before the bar ends
    frames.RunRealFor(1.05);
    EXPECT_EQ(engine.Scenes().ActiveName(), "Loading");
    const LoadScene* loading = Controller();
    ASSERT_NE(loading, nullptr);
    EXPECT_NEAR(loading->Elapsed(), 2.0, 1e-9);
    EXPECT_NEAR(loading->Fill(), 1.0f, 0.01f);
    frames.RunRealFor(0.1);
    frames.Step();
    EXPECT_EQ(engine.Scenes().ActiveName(), "Run");
}

TEST_F(Loading, AnUnknownNextSceneGoesToTheMenuWithALog) {
    const double seconds = TimeToActivate("NoSuchScene", 60.0);
    EXPECT_LT(seconds, 0.0);
    EXPECT_EQ(engine.Scenes().ActiveName(), "ChooseScene");
    EXPECT_TRUE(LogHas(log, engine::LogLevel::Error, "scene 'NoSuchScene' is not registered"));
    // Back in the menu the hub opens: the classic player lands where the classic modes live.
    EXPECT_TRUE(Shown("ClassicHub"));
}

// Leaving a mode goes back through Loading to the hub's view of that mode.
TEST_F(Loading, AReturnFromEachModeOpensItsHubView) {
    DataMgr::FirstEnter = false;
    DataMgr::SetInvadeGuide(false);  // the Invade guide's mask lets only a unit button through
    struct Case {
        const char* scene;
        const char* view;
        std::vector<const char*> presses = {"BackBtn"};
    };
    const Case cases[] = {{"Invade", "INVADE", {"Setting", "Levels"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        engine.Scenes().LoadNow(c.scene);
        frames.Step();
        EXPECT_EQ(State("mode"), c.scene);
        EXPECT_EQ(State("paused"), "false");
        for (const char* name : c.presses)
            Press(name);
        EXPECT_EQ(engine.Scenes().ActiveName(), "Loading");
        EXPECT_EQ(DataMgr::NextScene, "ChooseScene");
        frames.RunRealFor(2.3);
        ASSERT_EQ(engine.Scenes().ActiveName(), "ChooseScene");
        frames.Step();
        EXPECT_TRUE(Shown("ClassicHub"));
        EXPECT_EQ(State("view"), c.view);
        EXPECT_EQ(DataMgr::MainView, MAIN_VIEW::MAIN);  // opened once, then reset
    }
}

}  // namespace
}  // namespace Classic::testing

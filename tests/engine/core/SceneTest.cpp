/*
 * Checks how scenes are registered, switched and loaded in the background. Registered builders
 * fill a scene when it loads; LoadNow applies at once, while Load and background loads take effect
 * as a frame is stepped. Tests follow the change through the active name, through object handles
 * that read false once their object is gone, and through the progress of a SceneLoad. The harness
 * can also take over that progress, which lets a loading screen be driven to exact values.
 */
#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/FrameStepper.h"
#include "tests/engine/core/Probe.h"

namespace engine::test {
namespace {

class Counter final : public ComponentOf<Counter> {
public:
    int frames = 0;
    void OnFrame() override { ++frames; }
};

class Scenes : public ::testing::Test {
protected:
    Scenes() {
        // Registration order sets the build index, so "Menu" is 0 and "City" is 1. The builders
        // run at each load, not here, and write to the log through this fixture.
        engine.Scenes().Register("Menu", [this](Engine& e) {
            AddProbe(e, log, "menu.a");
            AddProbe(e, log, "menu.b");
        });
        engine.Scenes().Register("City", [this](Engine& e) { AddProbe(e, log, "city"); });
    }
    HookLog log;  // outlives the engine, whose shutdown still writes to it
    Engine engine{{.jobMode = JobMode::NextFrame}};
    FrameStepper frames{engine};
};

TEST_F(Scenes, SurvivorsKeepTheirStateAcrossAChangeAndTheOldSceneReadsMissing) {
    engine.Scenes().LoadNow("Menu");
    GameObject* keeper = engine.CreateObject("DataMgr");
    GameObject* keeperChild = engine.CreateObject("Child", keeper);
    Counter* counter = keeper->Add<Counter>();
    // Called on the parent alone; the child is expected to survive along with it.
    keeper->KeepAcrossScenes();
    const ObjectRef old = engine.FindObject("menu.a");
    ASSERT_TRUE(old);
    frames.Step(5);

    engine.Scenes().Load("City");
    EXPECT_EQ(engine.Scenes().ActiveName(), "Menu") << "applied between frames";
    EXPECT_TRUE(old);
    frames.Step();
    EXPECT_EQ(engine.Scenes().ActiveName(), "City");
    EXPECT_FALSE(old);
    EXPECT_EQ(engine.FindObject("menu.b"), nullptr);
    ASSERT_NE(engine.FindObject("city"), nullptr);
    EXPECT_EQ(engine.FindObject("DataMgr"), keeper);
    EXPECT_EQ(engine.FindObject("Child"), keeperChild);
    // Five frames before the change plus the one that applied it: the survivor misses no frame and
    // its count is not reset.
    EXPECT_EQ(counter->frames, 6);
    frames.Step();
    EXPECT_EQ(counter->frames, 7);
    EXPECT_EQ(engine.Scenes().Requests(), (std::vector<std::string>{"Menu", "City"}));
}

TEST_F(Scenes, StartOrderIsTheOrderTheBuilderMadeTheObjects) {
    engine.Scenes().LoadNow("Menu");
    frames.Step();
    // Both objects are created and enabled during the load. The start, frame and after hooks then
    // come in the first step, each phase going through both objects before the next begins.
    const HookLog expected{"menu.a.created", "menu.a.enabled", "menu.b.created", "menu.b.enabled",
                           "menu.a.start",   "menu.b.start",   "menu.a.frame",   "menu.b.frame",
                           "menu.a.after",   "menu.b.after"};
    EXPECT_EQ(log, expected);
}

TEST_F(Scenes, AHeldBackgroundLoadReportsNineTenthsAndActivatesOnlyWhenAllowed) {
    engine.Scenes().LoadNow("Menu");
    const std::shared_ptr<SceneLoad> load = engine.Scenes().LoadInBackground("City");
    ASSERT_NE(load, nullptr);
    load->SetAllowActivation(false);
    EXPECT_FLOAT_EQ(load->Progress(), 0.0f);
    frames.Step(10);
    // Loading stops at 0.9 while activation is withheld, however many frames pass; the last tenth
    // stands for the activation.
    EXPECT_FLOAT_EQ(load->Progress(), 0.9f);
    EXPECT_FALSE(load->IsDone());
    EXPECT_EQ(engine.Scenes().ActiveName(), "Menu");

    load->SetAllowActivation(true);
    frames.Step();
    EXPECT_TRUE(load->IsDone());
    EXPECT_FLOAT_EQ(load->Progress(), 1.0f);
    EXPECT_EQ(engine.Scenes().ActiveName(), "City");
}

TEST_F(Scenes, ATestDrivesTheProgressOfBackgroundLoads) {
    frames.HoldSceneLoads();
    engine.Scenes().LoadNow("Menu");
    const std::shared_ptr<SceneLoad> load = engine.Scenes().LoadInBackground("City");
    frames.Step(10);
    EXPECT_FLOAT_EQ(load->Progress(), 0.0f) << "nothing moves while the test holds the load";
    frames.SetLoadProgress(0.5f);
    frames.Step();
    EXPECT_FLOAT_EQ(load->Progress(), 0.5f);
    frames.SetLoadProgress(1.0f);
    // Read without a step in between: the value set by the test is capped as soon as it is read,
    // and the next step activates the scene.
    EXPECT_FLOAT_EQ(load->Progress(), 0.9f) << "0.9 until the scene is active";
    frames.Step();
    EXPECT_EQ(engine.Scenes().ActiveName(), "City") << "activation was allowed all along";

    const std::shared_ptr<SceneLoad> back = engine.Scenes().LoadInBackground("Menu");
    back->SetAllowActivation(false);
    frames.Step(3);
    frames.ReleaseSceneLoads();
    // Releasing the harness's hold also lifts the block that the test itself put on this load, so
    // one more step activates the scene.
    EXPECT_TRUE(back->AllowActivation());
    frames.Step();
    EXPECT_EQ(engine.Scenes().ActiveName(), "Menu");
}

TEST_F(Scenes, LoadByIndexReloadAndUnknownNames) {
    LogCapture capture;
    EXPECT_EQ(engine.Scenes().IndexOf("City"), 1);
    engine.Scenes().Load(1);
    frames.Step();
    EXPECT_EQ(engine.Scenes().ActiveName(), "City");
    const ObjectRef first = engine.FindObject("city");

    engine.Scenes().ReloadActive();
    frames.Step();
    // The reload built a new object of the same name; the handle follows the old object, not the
    // name, and so reads false.
    EXPECT_FALSE(first);
    EXPECT_NE(engine.FindObject("city"), nullptr);

    engine.Scenes().Load("Nowhere");
    engine.Scenes().Load(7);
    frames.Step();
    // Both bad requests are logged and dropped, leaving the active scene as it was.
    EXPECT_EQ(engine.Scenes().ActiveName(), "City");
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "Scene 'Nowhere' is not registered"));
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "Scene build index 7 is out of range"));
}

TEST_F(Scenes, TheAfterFirstSceneHookRunsOnceAfterTheFirstScene) {
    std::vector<std::string> seen;
    engine.Scenes().AddAfterFirstSceneHook([&] {
        seen.push_back(engine.Scenes().ActiveName());
        engine.Scenes().Load("City");  // the start-up notice switches scenes from here
    });
    engine.Scenes().LoadNow("Menu");
    // The hook has already run when LoadNow returns. The Load it made is still pending, so "City"
    // becomes active with the next step.
    EXPECT_EQ(seen, (std::vector<std::string>{"Menu"}));
    frames.Step();
    EXPECT_EQ(engine.Scenes().ActiveName(), "City");
    engine.Scenes().Load("Menu");
    frames.Step();
    EXPECT_EQ(seen.size(), 1u);
}

// The shape of a loading screen: it survives scene changes, starts a held background load, polls
// the progress every 0.1 s of real time until it reaches 0.9, then lets the scene activate.
class LoadingScreen final : public ComponentOf<LoadingScreen> {
public:
    std::vector<float> seen;
    // The name is passed by value down into the coroutine, because the routine goes on running
    // after this call has returned.
    void Begin(std::string scene) { StartRoutine(Run(std::move(scene))); }

private:
    Routine Run(std::string scene) {
        std::shared_ptr<SceneLoad> load = OwnerEngine().Scenes().LoadInBackground(scene);
        // Must come before the first wait; otherwise the scene could activate while the loop is
        // still polling.
        load->SetAllowActivation(false);
        // The limit is 0.9 because progress goes no higher while activation is withheld; waiting
        // for 1.0 would never end.
        while (load->Progress() < 0.9f) {
            seen.push_back(load->Progress());
            co_await WaitRealSeconds{0.1};
        }
        seen.push_back(load->Progress());
        load->SetAllowActivation(true);
        co_await WaitUntil{[&load] { return load->IsDone(); }};
        seen.push_back(load->Progress());
    }
};

TEST_F(Scenes, ALoadingScreenDrivesAHeldLoadThroughTheHarness) {
    frames.HoldSceneLoads();
    engine.Scenes().LoadNow("Menu");
    GameObject* screen = engine.CreateObject("Loading");
    // Without this the change to "City" would destroy the screen and its routine before the final
    // reading of 1.0.
    screen->KeepAcrossScenes();
    LoadingScreen* loading = screen->Add<LoadingScreen>();
    loading->Begin("City");

    frames.RunRealFor(0.25);
    frames.SetLoadProgress(0.5f);
    frames.RunRealFor(0.1);
    EXPECT_EQ(engine.Scenes().ActiveName(), "Menu");
    frames.SetLoadProgress(0.9f);
    frames.RunRealFor(0.2);
    EXPECT_EQ(engine.Scenes().ActiveName(), "City");
    // Polls at 0, 0.1 and 0.2 s read 0. The one at 0.3 s reads 0.5 and the one at 0.4 s reads 0.9,
    // which ends the loop; 1.0 follows once the scene is active.
    EXPECT_EQ(loading->seen, (std::vector<float>{0.0f, 0.0f, 0.0f, 0.5f, 0.9f, 1.0f}));
    EXPECT_EQ(engine.Scenes().Requests(), (std::vector<std::string>{"Menu", "City"}));
}

}  // namespace
}  // namespace engine::test

// Several cameras in one scene: the priority rule, the director's explicit choice and timed
// shots, and that the frame and the screen-point ray both go through the active camera.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <string>

#include "engine/base/Log.h"
#include "engine/core/FrameStepper.h"
#include "engine/render/CameraDirector.h"
#include "engine/render/CameraView.h"
#include "engine/render/RenderService.h"

namespace engine {
namespace {

// Four cameras stand at different places in one engine, and each test changes their priorities,
// tags, enabled state or the director's choice, then asks which one the next frame was drawn
// through. The answer comes from comparing the rendered camera position with each object's
// position, so no two cameras may share a spot. Creation order matters as well, since it settles
// ties.
class Cameras : public ::testing::Test {
protected:
    void SetUp() override {
        render = &RenderService::Install(t.engine);
        // Makes {320, 240} the exact centre of the view, which the ray check in Drawn relies on.
        render->SetViewportSize({640, 480});
        intro = Make("Intro", {0, 20, -30});
        follow = Make("Follow", {0, 3, -8});
        console = Make("Console", {5, 1.5f, 2});
        boss = Make("Boss", {-12, 6, 10});
    }

    CameraView* Make(const std::string& name, glm::vec3 at) {
        GameObject* object = t.engine.CreateObject(name);
        object->SetPosition(at);
        object->FaceTowards({0, 1, 0});
        return object->Add<CameraView>();
    }

    // Which camera the last frame was drawn through, and that the centre ray agrees.
    std::string Drawn() {
        // Steps a frame first, so a changed setting shows up in LastFrame; the call is therefore
        // not a pure read.
        t.frames.Step();
        for (CameraView* camera : {intro, follow, console, boss}) {
            if (glm::distance(render->LastFrame().camera.position, camera->Object().Position()) >
                1e-4f)
                continue;
            const std::optional<Ray> ray = render->ScreenPointToRay({320, 240});
            EXPECT_TRUE(ray.has_value());
            if (ray) {
                EXPECT_NEAR(glm::dot(ray->direction, camera->Object().Forward()), 1.0f, 1e-4f);
                EXPECT_LT(glm::distance(ray->origin, camera->Object().Position()), 0.5f);
            }
            return camera->Object().Name();
        }
        // No camera matched by position: "none" when the renderer has no main camera, "other" when
        // it has one that is not among the four.
        return render->MainCamera() == nullptr ? "none" : "other";
    }

    TestEngine t;
    RenderService* render = nullptr;
    CameraView *intro = nullptr, *follow = nullptr, *console = nullptr, *boss = nullptr;
};

TEST_F(Cameras, HighestPriorityDrawsTiesGoToTheTaggedOneThenTheFirstMade) {
    struct Case {
        const char* what;
        int intro, follow, console, boss;
        bool tagFollow;
        const char* drawn;
    };
    const Case cases[] = {
        {"all equal: the first made", 0, 0, 0, 0, false, "Intro"},
        {"all equal: the tagged one", 0, 0, 0, 0, true, "Follow"},
        {"a higher priority beats the tag", 0, 0, 1, 0, true, "Console"},
        {"the highest of several", 10, 0, 5, 7, true, "Intro"},
        {"ties at the top: the first made", 0, -1, 3, 3, false, "Console"},
        {"ties at the top: the tagged one", 2, 2, 0, 0, true, "Follow"},
        {"negative priorities", -5, -2, -9, -3, false, "Follow"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        intro->priority = c.intro;
        follow->priority = c.follow;
        console->priority = c.console;
        boss->priority = c.boss;
        // The same cameras serve every row, so the tag has to be taken off again as well as put
        // on.
        follow->Object().SetTag(c.tagFollow ? CameraView::kMainTag : "Untagged");
        EXPECT_EQ(Drawn(), c.drawn);
    }
    // Switched off, the intro hands over to the next in line.
    intro->priority = 10;
    // Follow keeps -2 from the last row, so the order is now Intro 10, Console 5, Boss 3, Follow
    // -2.
    console->priority = 5;
    boss->priority = 3;
    EXPECT_EQ(Drawn(), "Intro");
    intro->SetEnabled(false);
    EXPECT_EQ(Drawn(), "Console");
    console->Object().SetActive(false);
    EXPECT_EQ(Drawn(), "Boss");
}

TEST_F(Cameras, TheDirectorsChoiceBeatsPriorityAndAShotHandsBack) {
    follow->Object().SetTag(CameraView::kMainTag);
    // Keeps Intro as the rule's answer throughout, so seeing Intro below means that no choice of
    // the director's is in force.
    intro->priority = 10;
    CameraDirector& director = CameraDirector::Of(t.engine);
    EXPECT_EQ(&CameraDirector::Of(t.engine), &director);
    EXPECT_EQ(Drawn(), "Intro");

    director.Activate(follow);
    EXPECT_EQ(Drawn(), "Follow");
    EXPECT_EQ(director.Active(), follow);
    director.Activate(console);
    EXPECT_EQ(Drawn(), "Console");

    // The shot lies over the activation of Console, which is what returns when it ends.
    director.Shot(boss, 1.0f);
    EXPECT_TRUE(director.InShot());
    EXPECT_EQ(Drawn(), "Boss");
    t.frames.RunFor(0.9);
    EXPECT_EQ(Drawn(), "Boss");
    // 0.9 s was still inside the one-second shot; 0.9 + 0.2 = 1.1 s is past its end.
    t.frames.RunFor(0.2);
    EXPECT_FALSE(director.InShot());
    EXPECT_EQ(Drawn(), "Console");

    // A named camera that cannot draw leaves the choice to the rule until it can again.
    director.Shot(boss, 5.0f);
    boss->SetEnabled(false);
    // Console rather than Intro: the standing activation comes before the priority rule, and the
    // shot stays pending underneath.
    EXPECT_EQ(Drawn(), "Console");
    boss->SetEnabled(true);
    EXPECT_EQ(Drawn(), "Boss");
    director.Activate(console);  // ends the shot
    EXPECT_EQ(Drawn(), "Console");
    console->Object().SetActive(false);
    EXPECT_EQ(Drawn(), "Intro");
    console->Object().SetActive(true);
    EXPECT_EQ(Drawn(), "Console");
    t.engine.Destroy(&console->Object());
    EXPECT_EQ(Drawn(), "Intro");

    director.Activate(follow);
    director.Release();
    EXPECT_EQ(Drawn(), "Intro");

    LogCapture log;
    // A null camera and a zero length are each refused with one warning, and neither starts a
    // shot.
    director.Shot(nullptr, 2.0f);
    director.Shot(boss, 0.0f);
    EXPECT_EQ(log.Count(LogLevel::Warning), 2u);
    EXPECT_FALSE(director.InShot());
    EXPECT_EQ(Drawn(), "Intro");
}

TEST_F(Cameras, AShotOnTheRealClockRunsWhileTheGameIsPaused) {
    follow->Object().SetTag(CameraView::kMainTag);
    CameraDirector& director = CameraDirector::Of(t.engine);
    director.Shot(boss, 0.5f, ClockKind::Real);
    // Set before the first frame, so game time can be compared with exactly zero at the end.
    t.engine.Time().SetTimeScale(0.0f);
    t.frames.RunRealFor(0.3);
    EXPECT_EQ(Drawn(), "Boss");
    // 0.3 + 0.3 = 0.6 s of real time outlasts the 0.5 s shot; with nothing activated, the tag then
    // picks Follow.
    t.frames.RunRealFor(0.3);
    EXPECT_EQ(Drawn(), "Follow");
    EXPECT_EQ(t.engine.Time().GameTime(), 0.0);
}

}  // namespace
}  // namespace engine

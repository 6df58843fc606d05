// The orbiting follow camera: distance to a moving target, turning at the axis speeds, pitch
// limits, and re-centring of heading and pitch after the input stops.
#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/norm.hpp>

#include "engine/core/FrameStepper.h"
#include "engine/render/OrbitCamera.h"

namespace engine {
namespace {

// The shorter way round between two headings in degrees, from 0 to 180. For 350 and 10 the plain
// difference is 340, so the result is 20. The fmod drops whole turns first.
float AngleBetween(float a, float b) {
    float d = std::fmod(std::abs(a - b), 360.0f);
    return d > 180.0f ? 360.0f - d : d;
}

// An orbit camera on its own object, following a separate target. The speeds, wait and distance
// are round numbers set here so that the tests can work out angles by hand and do not depend on
// the component's defaults.
class Orbit : public ::testing::Test {
protected:
    void SetUp() override {
        target = t.engine.CreateObject("Target");
        orbit = t.engine.CreateObject("Rig")->Add<OrbitCamera>();
        orbit->target = target;
        orbit->distance = 8.0f;
        orbit->pivotOffset = {0, 1, 0};
        orbit->maxHeadingSpeed = 90.0f;
        orbit->maxPitchSpeed = 30.0f;
        orbit->recenterSpeed = 60.0f;
        orbit->recenterWait = 0.5f;
    }
    TestEngine t;
    GameObject* target = nullptr;
    OrbitCamera* orbit = nullptr;
};

TEST_F(Orbit, KeepsItsDistanceAndLooksAtTheMovingTarget) {
    // Steady input keeps heading and pitch changing while the target moves, so the distance has to
    // hold under both at once.
    orbit->SetInput(0.7f, 0.4f);
    for (int i = 0; i < 90; ++i) {
        target->Translate({0.1f, 0.0f, 0.05f}, Space::World);
        // The target moves before the frame is stepped, and the camera is then measured against
        // its new position. A camera that trailed by a frame would fail.
        t.frames.Step();
        const glm::vec3 pivot = target->Position() + glm::vec3(0, 1, 0);
        const GameObject& rig = orbit->Object();
        ASSERT_NEAR(glm::distance(rig.Position(), pivot), 8.0f, 1e-3f) << "frame " << i;
        ASSERT_NEAR(glm::dot(rig.Forward(), glm::normalize(pivot - rig.Position())), 1.0f, 1e-4f);
    }
}

TEST_F(Orbit, FullInputTurnsAtTheMaximumSpeedsAndPitchStaysInItsLimits) {
    orbit->heading = 10.0f;
    orbit->pitch = 20.0f;
    orbit->SetInput(5.0f, 1.0f);  // clamped to 1
    EXPECT_EQ(orbit->Input(), glm::vec2(1.0f, 1.0f));
    // One second at full input: heading 10 + 90 = 100, pitch 20 + 30 = 50.
    t.frames.RunFor(1.0);
    EXPECT_NEAR(orbit->heading, 100.0f, 0.01f);
    EXPECT_NEAR(orbit->pitch, 50.0f, 0.01f);
    // Another 60 degrees would take the pitch to 110, so it must stop exactly at its limit.
    t.frames.RunFor(2.0);
    EXPECT_FLOAT_EQ(orbit->pitch, orbit->maxPitch);
    orbit->SetInput(-1.0f, -1.0f);
    // The heading turns back by 540 degrees here, well below zero, so the range check shows that
    // it wraps into 0 to 360.
    t.frames.RunFor(6.0);
    EXPECT_FLOAT_EQ(orbit->pitch, orbit->minPitch);
    EXPECT_GE(orbit->heading, 0.0f);
    EXPECT_LT(orbit->heading, 360.0f);
    // Positive pitch puts the camera above the pivot.
    orbit->SetInput(0.0f, 0.0f);
    orbit->pitch = 40.0f;
    // Apply places the camera from the current angles at once, without stepping a frame.
    orbit->Apply();
    EXPECT_GT(orbit->Object().Position().y, orbit->Pivot().y + 1.0f);
}

TEST_F(Orbit, RecentresOnlyTheAxesSwitchedOnAndOnlyAfterTheWait) {
    struct Case {
        bool heading;
        bool vertical;
    };
    // The four cases share one scene, so everything an earlier case may have changed is set again
    // at the top of the loop.
    for (const Case c :
         {Case{true, false}, Case{false, true}, Case{true, true}, Case{false, false}}) {
        SCOPED_TRACE(testing::Message() << "heading " << c.heading << ", vertical " << c.vertical);
        target->SetRotation(glm::angleAxis(glm::radians(120.0f), glm::vec3(0, 1, 0)));
        orbit->recenterHeading = c.heading;
        orbit->recenterVertical = c.vertical;
        orbit->recenterPitch = 15.0f;
        orbit->heading = 0.0f;
        orbit->pitch = 45.0f;
        orbit->SetInput(0.0f, 0.0f);
        // Input resets the wait; turning stops once it is released.
        orbit->SetInput(0.1f, 0.1f);
        t.frames.Step();
        orbit->SetInput(0.0f, 0.0f);
        // Read after the frame with input, which has already turned the camera a little. These are
        // the values it must hold during the wait.
        const float headingAfterInput = orbit->heading;
        const float pitchAfterInput = orbit->pitch;
        t.frames.RunFor(0.4);  // inside the wait: nothing moves
        EXPECT_FLOAT_EQ(orbit->heading, headingAfterInput);
        EXPECT_FLOAT_EQ(orbit->pitch, pitchAfterInput);
        t.frames.RunFor(0.6);  // 0.5 s past the wait at 60 degrees per second: about 30 degrees
        // Both axes move at 60 degrees per second. The pitch starts near 45 and aims for 15, so
        // its 30 degrees are just used up in this half second, while the heading still has most of
        // its way to 120 to go.
        EXPECT_NEAR(AngleBetween(orbit->heading, headingAfterInput), c.heading ? 30.0f : 0.0f,
                    1.5f);
        EXPECT_NEAR(orbit->pitch, c.vertical ? pitchAfterInput - 30.0f : pitchAfterInput, 1.5f);
        t.frames.RunFor(3.0);  // long enough to arrive, and it stays there
        // An axis that is switched off must stay where the input left it, so its distance from 120
        // is what it was after the input.
        EXPECT_NEAR(AngleBetween(orbit->heading, 120.0f),
                    c.heading ? 0.0f : 120.0f - headingAfterInput, 0.01f);
        EXPECT_NEAR(orbit->pitch, c.vertical ? 15.0f : pitchAfterInput, 0.01f);
        if (c.heading) {  // behind the target: the camera looks the way the target faces
            const glm::vec3 look = orbit->Object().Forward();
            const glm::vec3 faces = target->Forward();
            // Compared on the ground plane only, since the camera may look down while the target
            // looks level. The target's forward needs no normalizing because it has been turned
            // about the vertical axis alone.
            EXPECT_GT(
                glm::dot(glm::normalize(glm::vec2(look.x, look.z)), glm::vec2(faces.x, faces.z)),
                0.999f);
        }
    }
}

TEST_F(Orbit, OnceTheTargetIsGoneItKeepsOrbitingTheLastPivot) {
    target->SetPosition({4, 0, 4});
    // This frame lets the camera take in the pivot at (4, 1, 4) before the target goes. The target
    // pointer must not be used after Destroy.
    t.frames.Step();
    t.engine.Destroy(target);
    orbit->SetInput(1.0f, 0.0f);
    t.frames.Step(30);
    EXPECT_NEAR(glm::distance(orbit->Object().Position(), glm::vec3(4, 1, 4)), 8.0f, 1e-3f);
    EXPECT_NEAR(glm::distance(orbit->Pivot(), glm::vec3(4, 1, 4)), 0.0f, 1e-5f);
}

}  // namespace
}  // namespace engine

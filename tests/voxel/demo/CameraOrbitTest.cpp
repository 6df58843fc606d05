// The orbit camera: right-button and two-finger drags turn it about the target (rotationSpeed x
// 0.1 degrees per pixel), the pitch stays inside its limits, the wheel zooms within range, and
// it stands still for drags begun on the UI, in item mode, and without a target (warned once).

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "DemoScene.h"
#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "voxel/demo/CameraOrbit.h"
#include "voxel/demo/SphereHit.h"

namespace Frangor {
namespace {

using engine::kMouseRightPointerId;
using engine::PointerPhase;
using testing::DemoScene;

struct OrbitScene : DemoScene {
    OrbitScene() {
        target = t.engine.CreateObject("Target");
        target->SetPosition({3.0f, 1.0f, 2.0f});
        orbit = cameraObject->Add<CameraOrbit>();
        orbit->target = target;
        orbit->targetOffset = {0.0f, 2.0f, 0.0f};
        orbit->SetAngles(0.0f, 0.0f);
        t.frames.Step();
    }
    /// Presses `id` at `from`, moves it by `by` over two frames, releases it.
    void Drag(glm::vec2 from, glm::vec2 by, int id = kMouseRightPointerId) {
        Pointer(PointerPhase::Down, from, id);
        t.frames.Step();
        Pointer(PointerPhase::Move, from + by * 0.5f, id);
        t.frames.Step();
        Pointer(PointerPhase::Move, from + by, id);
        t.frames.Step();
        Pointer(PointerPhase::Up, from + by, id);
        t.frames.Step();
    }
    glm::vec3 Centre() const { return target->Position() + orbit->targetOffset; }

    engine::GameObject* target = nullptr;
    CameraOrbit* orbit = nullptr;
};

TEST(CameraOrbit, SitsAtItsDistanceFromTheTargetAndLooksAtIt) {
    OrbitScene s;
    s.orbit->distance = 7.0f;
    s.t.frames.Step();
    EXPECT_NEAR(glm::length(s.cameraObject->Position() - (s.Centre() + glm::vec3(0, 0, -7))), 0.0f,
                1e-4f)
        << "yaw 0, pitch 0: on the -z side";
    s.orbit->SetAngles(90.0f, 30.0f);
    s.target->SetPosition({-4.0f, 0.0f, 0.0f});  // follows a moving target the same frame
    s.t.frames.Step();
    const glm::vec3 toCentre = s.Centre() - s.cameraObject->Position();
    EXPECT_NEAR(glm::length(toCentre), 7.0f, 1e-4f);
    EXPECT_GT(glm::dot(glm::normalize(toCentre), s.cameraObject->Forward()), 0.9999f);
    EXPECT_GT(s.cameraObject->Position().y, s.Centre().y) << "positive pitch is above";
}

TEST(CameraOrbit, RightButtonDragTurnsByRotationSpeedTimesATenthDegreePerPixel) {
    OrbitScene s;
    s.orbit->rotationSpeed = 4.0f;  // 0.4 degrees per pixel
    s.Drag({400.0f, 300.0f}, {50.0f, -25.0f});
    EXPECT_NEAR(s.orbit->Yaw(), 20.0f, 1e-4f);
    EXPECT_NEAR(s.orbit->Pitch(), 10.0f, 1e-4f) << "dragging down raises the camera";

    // The left button and a single finger are the cutter's: they do not turn the camera.
    s.Drag({400.0f, 300.0f}, {50.0f, 0.0f}, engine::kMousePointerId);
    s.Drag({400.0f, 300.0f}, {50.0f, 0.0f}, 0);
    EXPECT_NEAR(s.orbit->Yaw(), 20.0f, 1e-4f);
}

TEST(CameraOrbit, TwoFingersTurnByTheirMeanMovement) {
    OrbitScene s;
    s.Pointer(PointerPhase::Down, {300.0f, 300.0f}, 0);
    s.t.frames.Step();
    s.Pointer(PointerPhase::Down, {500.0f, 300.0f}, 1);
    s.t.frames.Step();
    s.Pointer(PointerPhase::Move, {320.0f, 300.0f}, 0);  // only one finger moves 20 px
    s.t.frames.Step();
    EXPECT_NEAR(s.orbit->Yaw(), 5.0f, 1e-4f) << "mean movement 10 px x 0.5 degrees";
    // A third finger lands: the pair stays the same two fingers.
    s.Pointer(PointerPhase::Down, {100.0f, 100.0f}, 2);
    s.Pointer(PointerPhase::Move, {520.0f, 300.0f}, 1);
    s.t.frames.Step();
    EXPECT_NEAR(s.orbit->Yaw(), 10.0f, 1e-4f);
    // The first finger lifts: the new pair starts afresh, no jump.
    s.Pointer(PointerPhase::Up, {320.0f, 300.0f}, 0);
    s.t.frames.Step();
    s.t.frames.Step();
    EXPECT_NEAR(s.orbit->Yaw(), 10.0f, 1e-4f);
}

TEST(CameraOrbit, PitchStopsAtTheVerticalLimits) {
    struct Case {
        float dragY;  // screen pixels, up positive
        float pitch;
    };
    const Case cases[] = {{-400.0f, 60.0f}, {-100.0f, 50.0f}, {400.0f, -30.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dragY);
        OrbitScene s;
        s.orbit->minVerticalAngle = -30.0f;
        s.orbit->maxVerticalAngle = 60.0f;
        s.Drag({400.0f, 300.0f}, {0.0f, c.dragY});
        EXPECT_NEAR(s.orbit->Pitch(), c.pitch, 1e-4f);
        EXPECT_GE(s.cameraObject->Position().y - s.Centre().y,
                  s.orbit->distance * std::sin(glm::radians(-30.0f)) - 1e-4f);
    }
    OrbitScene s;
    s.orbit->SetAngles(10.0f, 89.0f);
    EXPECT_EQ(s.orbit->Pitch(), 80.0f) << "SetAngles clamps too";
}

TEST(CameraOrbit, DragsBegunOnTheUiOrInItemModeDoNotTurn) {
    {
        OrbitScene s;
        s.Panel({0.0f, 0.0f}, {200.0f, 200.0f});
        s.Drag({100.0f, 100.0f}, {300.0f, 0.0f});  // begun on the panel, ends off it
        EXPECT_EQ(s.orbit->Yaw(), 0.0f);
        s.Drag({400.0f, 300.0f}, {-300.0f, 0.0f});  // begun off it, ends on it
        EXPECT_NEAR(s.orbit->Yaw(), -150.0f, 1e-4f);
    }
    {
        OrbitScene s;
        SphereHit* hit = s.t.engine.CreateObject("Thrower")->Add<SphereHit>();
        hit->items.push_back({});
        hit->SelectItem(0);
        s.Drag({400.0f, 300.0f}, {100.0f, 0.0f});
        EXPECT_EQ(s.orbit->Yaw(), 0.0f);
    }
}

TEST(CameraOrbit, WheelZoomsWithinTheDistanceRange) {
    OrbitScene s;
    s.orbit->minDistance = 2.0f;
    s.orbit->maxDistance = 8.0f;
    struct Step {
        float notches;
        float distance;
    };
    const Step steps[] = {{1.0f, 4.0f}, {5.0f, 2.0f}, {-3.0f, 5.0f}, {-10.0f, 8.0f}};
    for (const Step& step : steps) {
        s.input.PushWheel(step.notches);
        s.t.frames.Step();
        EXPECT_FLOAT_EQ(s.orbit->distance, step.distance) << step.notches;
    }
    EXPECT_NEAR(glm::length(s.cameraObject->Position() - s.Centre()), 8.0f, 1e-4f);
}

TEST(CameraOrbit, WithoutATargetWarnsOnceAndLeavesTheCameraAlone) {
    OrbitScene s;
    engine::LogCapture log;
    s.orbit->target = nullptr;
    const glm::vec3 before = s.cameraObject->Position();
    s.Drag({400.0f, 300.0f}, {100.0f, 0.0f});
    EXPECT_EQ(log.Texts(engine::LogLevel::Warning),
              std::vector<std::string>{"Target not set for CameraOrbit script!"});
    EXPECT_EQ(s.cameraObject->Position(), before);
    EXPECT_EQ(s.orbit->Yaw(), 0.0f);
}

}  // namespace
}  // namespace Frangor

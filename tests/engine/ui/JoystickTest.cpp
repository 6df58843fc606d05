// The virtual joystick: axes from the finger's offset with the dead zone and the rim, the handle
// held to the radius, one finger owning the stick, the floating form and the press hook.
#include <gtest/gtest.h>

#include <cmath>

#include "UiScene.h"
#include "engine/ui/VirtualJoystick.h"

namespace engine::test {
namespace {

// A 300-unit touch area at (300, 300) with a 200-unit ring (radius 100) and a handle in it, on a
// 1280 x 720 screen (2/3 px per unit).
class JoystickTest : public ::testing::Test {
protected:
    JoystickTest() {
        GameObject* area = scene.Box("joy", {300, 300}, {300, 300});
        GameObject* ring = scene.Box("ring", {0, 0}, {200, 200}, area, false);
        Part<UiRect>(ring).SetAnchor({0.5f, 0.5f});
        GameObject* knob = scene.Box("knob", {0, 0}, {60, 60}, ring, false);
        Part<UiRect>(knob).SetAnchor({0.5f, 0.5f});
        stick = area->Add<VirtualJoystick>();
        stick->background = ring->Get<UiRect>();
        stick->handle = knob->Get<UiRect>();
        stick->deadZone = 0.2f;
    }
    /// Screen point at an offset (canvas units) from the ring's centre.
    glm::vec2 At(glm::vec2 offset) const { return scene.Screen(glm::vec2(300, 300) + offset); }

    UiScene scene{{1280, 720}};
    VirtualJoystick* stick = nullptr;
};

TEST_F(JoystickTest, AxesGrowFromTheDeadZoneToTheRim) {
    EXPECT_FLOAT_EQ(stick->Radius(), 100.0f) << "half the ring's side by default";
    struct Case {
        glm::vec2 offset;  // canvas units from the centre
        glm::vec2 axes;
        glm::vec2 handle;
    };
    const Case cases[] = {
        {{0, 0}, {0, 0}, {0, 0}},
        {{15, 0}, {0, 0}, {15, 0}},             // inside the dead zone (20)
        {{60, 0}, {0.5f, 0}, {60, 0}},          // (0.6 - 0.2) / 0.8
        {{0, -100}, {0, -1}, {0, -100}},        // at the rim, downwards
        {{300, 400}, {0.6f, 0.8f}, {60, 80}},   // far outside: clamped to the rim
        {{-36, 48}, {-0.3f, 0.4f}, {-36, 48}},  // length 60 -> 0.5, direction kept
    };
    scene.driver.PointerDown(At({0, 0}), 0);
    for (const Case& c : cases) {
        scene.driver.Drag(At(c.offset), 0);
        EXPECT_NEAR(stick->Horizontal(), c.axes.x, 1e-4f) << c.offset.x << "," << c.offset.y;
        EXPECT_NEAR(stick->Vertical(), c.axes.y, 1e-4f) << c.offset.x << "," << c.offset.y;
        EXPECT_NEAR(stick->handle->position.x, c.handle.x, 1e-3f);
        EXPECT_NEAR(stick->handle->position.y, c.handle.y, 1e-3f);
    }
    scene.driver.PointerUp(0);
    EXPECT_EQ(stick->Axes(), glm::vec2(0.0f));
    EXPECT_EQ(stick->handle->position, glm::vec2(0.0f)) << "the handle springs back";
}

TEST_F(JoystickTest, OneFingerOwnsTheStickUntilItLetsGo) {
    int presses = 0, releases = 0;
    stick->onPressed.AddListener([&presses] { ++presses; });
    stick->onReleased.AddListener([&releases] { ++releases; });
    scene.driver.PointerDown(At({0, 0}), 0);
    scene.driver.Drag(At({100, 0}), 0);
    scene.driver.PointerDown(At({-50, 0}), 1);  // a second finger on the area
    scene.driver.Drag(At({0, -100}), 1);
    EXPECT_NEAR(stick->Horizontal(), 1.0f, 1e-4f) << "the second finger moves nothing";
    scene.driver.PointerUp(1);
    EXPECT_TRUE(stick->IsHeld());
    scene.driver.Drag(At({0, 200}), 0);  // the owner may leave the area and keep steering
    EXPECT_NEAR(stick->Vertical(), 1.0f, 1e-4f);
    scene.driver.Cancel(0);
    EXPECT_FALSE(stick->IsHeld());
    EXPECT_EQ(stick->Axes(), glm::vec2(0.0f));
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(releases, 1);

    scene.driver.PointerDown(At({0, 0}), 1);
    scene.driver.Drag(At({0, 100}), 1);
    stick->Object().SetActive(false);  // hiding the stick lets go at once
    EXPECT_FALSE(stick->IsHeld());
    EXPECT_EQ(stick->Axes(), glm::vec2(0.0f));
}

TEST_F(JoystickTest, FloatingStickCentresWhereTheFingerLands) {
    stick->mode = JoystickMode::Floating;
    const glm::vec2 rest = stick->background->position;
    scene.driver.PointerDown(At({80, -60}), 0);
    EXPECT_EQ(stick->Axes(), glm::vec2(0.0f)) << "the landing point is the new centre";
    EXPECT_NEAR(stick->CentreOnScreen().x, At({80, -60}).x, 1e-3f);
    scene.driver.Drag(At({80, -60 + 100}), 0);
    EXPECT_NEAR(stick->Vertical(), 1.0f, 1e-4f);
    scene.driver.PointerUp(0);
    EXPECT_EQ(stick->background->position, rest);
}

TEST_F(JoystickTest, DriverHoldsTheStickWhereItReadsTheWantedAxes) {
    for (const glm::vec2 axes : {glm::vec2(0.5f, 0), glm::vec2(-0.3f, 0.7f), glm::vec2(0, -1)}) {
        ASSERT_TRUE(scene.driver.HoldJoystick("joy", axes)) << scene.driver.LastProblem();
        EXPECT_NEAR(stick->Horizontal(), axes.x, 1e-4f);
        EXPECT_NEAR(stick->Vertical(), axes.y, 1e-4f);
    }
    scene.driver.PointerUp(0);
    EXPECT_FALSE(stick->IsHeld());
}

TEST_F(JoystickTest, DriverHoldFailsWhileAnotherFingerOwnsTheStick) {
    scene.driver.PointerDown(At({0, 0}), 3);
    ASSERT_TRUE(stick->IsHeld());
    EXPECT_FALSE(scene.driver.HoldJoystick("joy", {1, 0}, 0));
    EXPECT_NE(scene.driver.LastProblem().find("held by pointer 3"), std::string::npos)
        << scene.driver.LastProblem();
    EXPECT_EQ(stick->Axes(), glm::vec2(0.0f));
    EXPECT_FALSE(scene.ui.IsPressed(0)) << "the refused finger is lifted again";
    scene.driver.PointerUp(3);
    EXPECT_TRUE(scene.driver.HoldJoystick("joy", {1, 0}, 0)) << scene.driver.LastProblem();
    EXPECT_NEAR(stick->Horizontal(), 1.0f, 1e-4f);
}

}  // namespace
}  // namespace engine::test

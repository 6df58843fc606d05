// The player's body and controls on the real capsule and ground: walking by the stick, the look
// pad's per-frame motion and the pitch limits, jumping and the jet pack, and health and death.

#include <cmath>
#include <glm/geometric.hpp>

#include "CityFixture.h"
#include "city/EnergyItem.h"
#include "city/HealthItem.h"
#include "city/NewLookJoystick.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UiRect.h"
#include "shell/GameUI.h"

namespace Tarnok {
namespace {

using testing::CityFixture;

class PlayerControls : public CityFixture {
protected:
    void SetUp() override {
        Build();
        t.frames.Step(30);  // settle on the ground
        ASSERT_TRUE(controller->controller->IsGrounded());
    }
    NewLookJoystick* Look() { return controller->look.Get(); }
    glm::vec2 LookCentre() { return Look()->Get<engine::UiRect>()->ScreenRect().Centre(); }
};

TEST_F(PlayerControls, StickHalfRightWalksSidewaysAtEightUnitsPerSecond) {
    engine::UiTestDriver ui(t.engine);
    ASSERT_TRUE(ui.HoldJoystick("MoveJoystick", {0.5f, 0.0f})) << ui.LastProblem();
    t.frames.Step(5);  // up to speed
    const glm::vec3 from = player->Object().Position();
    t.frames.RunFor(1.0);
    const glm::vec3 moved = player->Object().Position() - from;
    EXPECT_NEAR(moved.x, 8.0f, 0.15f);
    EXPECT_NEAR(moved.z, 0.0f, 0.05f);
    EXPECT_NEAR(moved.y, 0.0f, 0.05f);
}

// A finger moving 5 px in a frame reads 0.5; 40 px reads 1 (its direction); under a pixel it
// reads a tenth of the motion and the next frame reads 0.
TEST_F(PlayerControls, LookPadReportsPerFrameMotionOnePerTenPixelsAtMostOne) {
    struct Case {
        float pixels;
        float input;
    };
    for (const Case c : {Case{5.0f, 0.5f}, Case{40.0f, 1.0f}, Case{0.5f, 0.05f}}) {
        engine::UiTestDriver ui(t.engine);
        const glm::vec2 at = LookCentre();
        ui.PointerDown(at, 3);
        t.frames.Step();
        ui.Drag(at + glm::vec2(c.pixels, 0.0f), 3);
        t.frames.Step();
        EXPECT_NEAR(Look()->Horizontal(), c.input, 1e-5f) << c.pixels << " px";
        EXPECT_FLOAT_EQ(Look()->Vertical(), 0.0f);
        t.frames.Step();
        EXPECT_FLOAT_EQ(Look()->Horizontal(), 0.0f) << "still finger, " << c.pixels << " px";
        ui.PointerUp(3);
        t.frames.Step();
    }
}

TEST_F(PlayerControls, PitchStopsAtMinusSeventyAndEightyHoweverFarTheFingerMoves) {
    engine::UiTestDriver ui(t.engine);
    struct Case {
        float dy;  // screen +y is up: a finger moving up looks up (negative pitch)
        float limit;
    };
    for (const Case c : {Case{+20.0f, -70.0f}, Case{-20.0f, 80.0f}}) {
        const glm::vec2 at = LookCentre();
        ui.PointerDown(at, 2);
        for (int i = 1; i <= 100; ++i) {
            ui.Drag(at + glm::vec2(0.0f, c.dy * static_cast<float>(i)), 2);
            t.frames.Step();
        }
        ui.PointerUp(2);
        t.frames.Step(120);
        EXPECT_FLOAT_EQ(controller->angle_V, c.limit);
        const float pitch = glm::degrees(glm::pitch(controller->camera->LocalRotation()));
        EXPECT_NEAR(pitch, c.limit, 0.05f);
    }
}

TEST_F(PlayerControls, JumpAskedInTheAirFiresOnTheFirstGroundedFrame) {
    player->Object().SetPosition({0.0f, 3.0f, 0.0f});
    t.frames.Step(2);
    ASSERT_FALSE(controller->controller->IsGrounded());
    engine::UiTestDriver ui(t.engine);
    ASSERT_TRUE(ui.Click("Jump")) << ui.LastProblem();
    int airborne = 0;
    while (!controller->controller->IsGrounded() && airborne < 200) {
        EXPECT_TRUE(controller->jumped) << "the jump waits for the ground";
        t.frames.Step();
        ++airborne;
    }
    ASSERT_LT(airborne, 200);
    // The grounded frame read by the next frame's walk: it consumes the jump and lifts off.
    t.frames.Step();
    EXPECT_FALSE(controller->jumped);
    EXPECT_GT(controller->moveDir.y, 7.0f);
    t.frames.Step(10);
    EXPECT_GT(player->Object().Position().y, 0.5f);
}

TEST_F(PlayerControls, JetWithNoFuelJumpsAndFullFuelLastsTenSeconds) {
    engine::UiTestDriver ui(t.engine);
    player->energy.Set(0.0);
    ASSERT_TRUE(ui.PointerDown("Jetted", 4)) << ui.LastProblem();
    EXPECT_TRUE(controller->jumped);
    EXPECT_FALSE(controller->jetted);
    ui.PointerUp(4);
    t.frames.Step(90);

    player->energy.Set(10.0);
    ASSERT_TRUE(ui.PointerDown("Jetted", 4));
    EXPECT_TRUE(controller->jetted);
    // A burn on the press and one every 0.1 s: the 100th at 9.9 s empties the tank, the tick at
    // 10 s finds it empty and switches the jet off; no 101st burn leaves a negative remainder.
    t.frames.RunRealFor(9.85);
    EXPECT_TRUE(controller->jetted);
    EXPECT_EQ(player->energy.Steps(), 1);
    t.frames.RunRealFor(0.1);
    EXPECT_TRUE(controller->jetted);
    EXPECT_EQ(player->energy.Steps(), 0);
    t.frames.RunRealFor(0.1);
    EXPECT_FALSE(controller->jetted);
    EXPECT_EQ(player->energy.Steps(), 0);
    EXPECT_FLOAT_EQ(ui.Get<engine::UiImage>("EnergyRing")->FillAmount(), 0.0f);
}

// Fault: a second press while the jet runs started a second loop, which kept burning after the
// finger lifted.
TEST_F(PlayerControls, SecondJetPressStartsNoSecondLoop) {
    engine::UiTestDriver ui(t.engine);
    ASSERT_TRUE(ui.PointerDown("Jetted", 4));
    t.frames.RunRealFor(1.0);
    ASSERT_TRUE(ui.PointerDown("Jetted", 5));
    t.frames.RunRealFor(1.0);
    ui.PointerUp(5);
    ui.PointerUp(4);
    t.frames.Step();
    const double left = Player::Energy();
    EXPECT_NEAR(left, 8.0, 0.11);
    t.frames.RunRealFor(2.0);
    EXPECT_DOUBLE_EQ(Player::Energy(), left);
    EXPECT_FALSE(controller->jetted);
}

TEST_F(PlayerControls, HealthHitsHealingAndOneDeath) {
    HealthItem* health = player->healthItem.Get();
    notices.Clear();
    health->Hurt(30.0f);
    EXPECT_FLOAT_EQ(health->value, 70.0f);
    health->Hurt(-5000.0f);
    EXPECT_FLOAT_EQ(health->value, 999.0f) << "healing stops at 999";
    health->Hurt(std::nanf(""));
    EXPECT_FLOAT_EQ(health->value, 999.0f);
    health->Init(100.0f, health->deathAction, health->hurtAction);

    engine::LogCapture log;
    health->Hurt(500.0f);
    health->Hurt(10.0f);  // after death: ignored
    EXPECT_FLOAT_EQ(health->value, 0.0f);
    EXPECT_EQ(notices.health, (std::vector<int>{70, 999, 0}));
    EXPECT_TRUE(player->death);
    EXPECT_FALSE(controller->control);
    int deaths = 0;
    for (const std::string& line : log.Texts(engine::LogLevel::Info))
        deaths += line == "角色死亡";
    EXPECT_EQ(deaths, 1);
    t.frames.RunFor(0.6);
    EXPECT_NEAR(std::abs(player->Object().LocalEulerAngles().z - 180.0f), 90.0f, 0.5f);

    // Revive while alive does nothing and runs nothing; while dead it stands up, then acts.
    int revived = 0;
    player->Revive([&] { ++revived; });
    t.frames.RunFor(0.6);
    EXPECT_EQ(revived, 1);
    EXPECT_FALSE(player->death);
    EXPECT_TRUE(controller->control);
    EXPECT_FLOAT_EQ(health->value, 100.0f);
    player->Revive([&] { ++revived; });
    t.frames.RunFor(0.6);
    EXPECT_EQ(revived, 1);
}

TEST_F(PlayerControls, PausedPlayerStandsStillAndLongFramesNeitherSpinNorSink) {
    GameMsg::Send(Msg::GAME_PAUSED, true);
    engine::UiTestDriver ui(t.engine);
    ASSERT_TRUE(ui.HoldJoystick("MoveJoystick", {0.0f, 1.0f}));
    const glm::vec3 at = player->Object().Position();
    t.frames.Step(30);
    EXPECT_NEAR(glm::distance(player->Object().Position(), at), 0.0f, 1e-4f);
    GameMsg::Send(Msg::GAME_PAUSED, false);
    ui.Cancel(0);

    // A quarter-second frame lands on the target yaw instead of overshooting it.
    controller->SetViewAngle(90.0f, 10.0f);
    t.frames.SetFrameTime(0.25);
    t.frames.Step();
    EXPECT_NEAR(player->Object().LocalEulerAngles().y, 90.0f, 0.01f);
    t.frames.Step(8);
    EXPECT_NEAR(player->Object().LocalEulerAngles().y, 90.0f, 0.01f);
    EXPECT_GT(player->Object().Position().y, -0.05f) << "nothing falls through the ground";
    // Look input that is not a number is dropped.
    t.frames.SetFrameTime(1.0 / 60.0);
    for (const glm::vec2 bad : {glm::vec2(std::nanf(""), 0.0f), glm::vec2(1e30f, -1e30f)}) {
        Look()->drag = false;
        Look()->input = bad;  // read by the controller before the pad's own step clears it
        t.frames.Step();
        EXPECT_TRUE(std::isfinite(controller->angle_H));
        EXPECT_TRUE(std::isfinite(controller->angle_V));
        EXPECT_GE(controller->angle_V, PlayerController::kPitchMin);
        EXPECT_LE(controller->angle_V, PlayerController::kPitchMax);
        const glm::quat r = player->Object().LocalRotation();
        EXPECT_TRUE(std::isfinite(r.w) && std::isfinite(r.y));
    }
}

}  // namespace
}  // namespace Tarnok

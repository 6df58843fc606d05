// The car: its driving numbers (throttle, the speed limits, coasting, handbrake, recovery,
// steering) frame by frame on the real physics, ramming damage and cuts (also carried by the
// gravity tool), the pool's reuse, getting in and out with the player (tags, layers, zone,
// camera, messages), the engine loop, the blast of a destroyed car, the car screen's score and
// the car table's bad driving numbers.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "CityFixture.h"
#include "city/CarPart.h"
#include "city/CityLayers.h"
#include "city/ExplosionItem.h"
#include "city/GameInput.h"
#include "city/HealthItem.h"
#include "city/SandboxVehicle.h"
#include "city/Vehicle.h"
#include "city/VehicleCar.h"
#include "city/VehicleRig.h"
#include "city/VehicleView.h"
#include "engine/audio/AudioPlayerComponent.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/render/BurstView.h"
#include "engine/render/OrbitCamera.h"
#include "engine/ui/Text.h"
#include "shell/NewDataMgr.h"
#include "shell/PoolMgr.h"

namespace Tarnok::testing {
namespace {

// Looks for a fragment in the captured warnings, so a test can name the field and value it cares
// about and ignore the rest of the wording.
bool Warned(const engine::LogCapture& log, std::string_view part) {
    for (const std::string& text : log.Texts(engine::LogLevel::Warning)) {
        if (text.find(part) != std::string::npos) return true;
    }
    return false;
}

// Each test starts with a Sedan placed through the pool and at rest on its springs. Tests either
// drive it through GameInput and let frames run, or write its fields and call one method directly,
// which keeps physics out of the sum being checked.
class CarTest : public CityFixture {
protected:
    void SetUp() override {
        // The player starts more than 20 away from the car, so its entry zone does not offer it
        // until a test walks the player there.
        Build({.building = true, .playerAt = {-20.0f, 0.0f, -20.0f}});
        const engine::PackagedFiles files(ContentRoot());
        const CarTables tables = LoadCarTables(files, "tables/city");
        // A fatal failure here makes the test framework skip the test body, so no test runs with a
        // null car; TearDown is still called.
        ASSERT_TRUE(tables) << tables.error;
        // Copied out of the tables, which end with this method, while the row is kept for the
        // length of the test.
        row = *tables.Find("Sedan");
        // The template is not the car that drives. PlaceCar hands out pooled copies of it, and the
        // pool's queue goes by the template's name.
        carTemplate = BuildCarTemplate(t.engine, row);
        car = PlaceCar(t.engine, *carTemplate, {0.0f, 1.2f, -10.0f}, 0.0f);
        ASSERT_NE(car, nullptr);
        t.frames.RunFor(1.5);  // settle on the springs
    }
    // The pedals belong to GameInput and not to the car, so they outlive it. They are released
    // here because an assertion that ends a test early skips the test's own release.
    void TearDown() override {
        for (auto set : {&GameInput::SetAccelerate, &GameInput::SetBrake, &GameInput::SetHandbrake,
                         &GameInput::SetTurnLeft, &GameInput::SetTurnRight})
            set(false);
    }

    // Returns a reference so that the tests read easily. A missing wheel leaves nothing to refer
    // to, and a fatal assertion cannot be used in a method that returns a value, so the run is
    // aborted.
    engine::WheelCollider& Wheel(int w) const {
        engine::WheelCollider* wheel = car->wheelColliders[w].Get();
        if (wheel == nullptr) std::abort();
        return *wheel;
    }
    // The sideways slip is the value the handbrake raises and the recovery brings back to
    // BaseSlip, so the drift tests read it to see how far a drift has gone.
    float Slip(int w) const { return Wheel(w).SidewaysFriction().extremumSlip; }

    /// Holds the handbrake `seconds`, then lets go.
    void Drift(double seconds) {
        GameInput::SetHandbrake(true);
        t.frames.RunFor(seconds);
        GameInput::SetHandbrake(false);
    }

    CarRow row;
    engine::GameObject* carTemplate = nullptr;
    // Stays usable after Recycle: the pool keeps the object, and the next PlaceCar is expected to
    // return the same one.
    VehicleCar* car = nullptr;
};

TEST_F(CarTest, ThrottleReachesOneAfterAThirdOfASecondAndDrivesEveryWheelWithOneHundred) {
    car->Enter();
    GameInput::SetAccelerate(true);
    t.frames.Step(10);
    // The throttle grows by three frame times a frame, 3/60 = 0.05 at 60 frames a second. Ten
    // frames give 0.5, and the torque is that share of 100, so 50.
    EXPECT_NEAR(car->throttleAxis, 0.5f, 1e-4f);
    EXPECT_NEAR(Wheel(VehicleCar::RR).MotorTorque(), 50.0f, 0.01f);
    // Frame 19 stands at 0.95 and frame 20 reaches 1. Checking both sides pins the rate, not just
    // the final value.
    t.frames.Step(9);
    EXPECT_LT(car->throttleAxis, 1.0f);
    t.frames.Step(1);
    EXPECT_FLOAT_EQ(car->throttleAxis, 1.0f);
    for (int w = 0; w < 4; ++w)
        EXPECT_FLOAT_EQ(Wheel(w).MotorTorque(), 100.0f) << w;
    t.frames.RunFor(1.0);
    EXPECT_GT(car->carSpeed, 5.0f) << "the wheels drive the body";
    EXPECT_GT(car->localVelocityZ, 1.0f) << "forward is the car's +z";
}

TEST_F(CarTest, TheSpeedLimitsCompareTheSpeedRoundedHalfToEven) {
    struct Case {
        float kmh;
        bool reverse;
        float torque;
    };
    const Case cases[] = {
        {89.4f, false, 100.0f},  {89.5f, false, 0.0f},  {90.0f, false, 0.0f},
        {88.5f, false, 100.0f},  {120.0f, false, 0.0f}, {-44.4f, true, -100.0f},
        {-44.5f, true, -100.0f}, {-45.0f, true, 0.0f},  {-45.6f, true, 0.0f},
    };
    for (const Case& c : cases) {
        // Throttle and speed are written by hand and no frame is stepped, so the physics cannot
        // replace the speed. The calls pass a frame time of 0, which leaves the throttle at 1 or
        // -1 and makes the torque depend on the speed alone.
        car->throttleAxis = c.reverse ? -1.0f : 1.0f;
        car->carSpeed = c.kmh;
        if (c.reverse)
            car->GoReverse(0.0f);
        else
            car->GoForward(0.0f);
        for (int w = 0; w < 4; ++w)
            EXPECT_FLOAT_EQ(Wheel(w).MotorTorque(), c.torque) << c.kmh << " km/h, wheel " << w;
    }
}

// The slip is the base times the multiplier 5 times the drifting axis. Starting the axis at 1/5
// makes the first frame 5 * 0.2 = 1 times the base, so grip does not jump when the handbrake is
// pulled.
TEST_F(CarTest, TheHandbrakeStartsAtAFifthGrowsByTheFrameTimeAndFreezesTheSlipAtOne) {
    car->Enter();
    const float base = car->BaseSlip(VehicleCar::FL);
    ASSERT_GT(base, 0.0f);
    GameInput::SetHandbrake(true);
    t.frames.Step();
    EXPECT_FLOAT_EQ(car->driftingAxis, 0.2f) << "1/5, not the frame time";
    for (int w = 0; w < 4; ++w)
        EXPECT_NEAR(Slip(w), car->BaseSlip(w), 1e-6f) << w;
    EXPECT_TRUE(car->isTractionLocked);
    int frames = 1;
    float last = Slip(VehicleCar::FL);
    // `last` is read before each step, so when the loop ends it holds the slip from just before
    // the axis reached 1: roughly 5 * 0.98 = 4.9 times the base. The frame limit stops the loop if
    // the axis sticks.
    while (car->driftingAxis < 1.0f && frames < 200) {
        last = Slip(VehicleCar::FL);
        t.frames.Step();
        ++frames;
    }
    // 0.2 + 48/60 is 1 (49 or 50 frames with float sums), 0.8 s after the first frame.
    EXPECT_NEAR(frames, 49, 1);
    EXPECT_FLOAT_EQ(car->driftingAxis, 1.0f);
    EXPECT_GT(last, base * 4.8f);
    const float frozen = Slip(VehicleCar::FL);
    t.frames.Step(60);
    EXPECT_FLOAT_EQ(Slip(VehicleCar::FL), frozen) << "at 1 the slip is no longer changed";
    GameInput::SetHandbrake(false);
    // The lock flag follows the handbrake within one frame, though the slip itself takes longer to
    // recover.
    t.frames.Step();
    EXPECT_FALSE(car->isTractionLocked);
}

TEST_F(CarTest, TractionRecoveryTakesTheSameTimeAtThirtySixtyAndOneHundredFortyFourFps) {
    car->Enter();
    std::vector<double> times;
    for (double fps : {30.0, 60.0, 144.0}) {
        t.frames.SetFrameTime(1.0 / fps);
        // One second is more than the 0.8 s the axis needs from 0.2 to 1, so at every frame rate
        // the recovery starts from a full drift.
        Drift(1.0);
        double seconds = 0.0;
        int frames = 0;
        // Down to the base and below it, where the next step restores the base exactly.
        while (Slip(VehicleCar::FL) != car->BaseSlip(VehicleCar::FL) && frames < 1000) {
            // The loop above compares floats exactly, on purpose: the recovery ends by writing the
            // stored base back, not by coming close to it. 1000 frames bound the wait.
            t.frames.Step();
            seconds += 1.0 / fps;
            ++frames;
        }
        EXPECT_FLOAT_EQ(Slip(VehicleCar::FL), car->BaseSlip(VehicleCar::FL)) << fps;
        EXPECT_FLOAT_EQ(car->driftingAxis, 0.0f) << fps;
        times.push_back(seconds);
    }
    // Two steps a frame (the frame's own and the one pending) of dt/1.5 from 1 down to 1/5:
    // 0.6 s, plus the first frame (nothing pending yet) and the restoring frame. Piled-up calls
    // would take about 0.2 s at 60 fps and 0.28 s at 30.
    const double fps[] = {30.0, 60.0, 144.0};
    for (int i = 0; i < 3; ++i) {
        EXPECT_GE(times[i], 0.6 - 1e-6) << fps[i];
        // Two extra frames are allowed, so the limit tightens with the rate: about 0.667 s at 30
        // frames a second and 0.614 s at 144. A recovery counted in frames instead of seconds
        // would miss one end or the other.
        EXPECT_LE(times[i], 0.6 + 2.0 / fps[i] + 1e-6) << fps[i];
    }
}

TEST_F(CarTest, SteeringMovesTheFrontWheelsHalfWayToTheTargetAndReturnsToZero) {
    car->Enter();
    GameInput::SetTurnRight(true);
    t.frames.Step();
    // Ten times the steering speed 0.5 times the frame time is about 0.083. At 35 degrees of full
    // lock the target is about 2.9 degrees, and the wheel moves half of the way there in this
    // frame, to about 1.46.
    const float axis = 10.0f * 0.5f / 60.0f;
    EXPECT_NEAR(car->steeringAxis, axis, 1e-5f);
    EXPECT_NEAR(Wheel(VehicleCar::FL).SteerAngle(), axis * 35.0f * 0.5f, 1e-4f);
    EXPECT_FLOAT_EQ(Wheel(VehicleCar::RL).SteerAngle(), 0.0f) << "rear wheels do not steer";
    t.frames.RunFor(1.0);
    EXPECT_FLOAT_EQ(car->steeringAxis, 1.0f);
    // The axis is full after 12 frames. The remaining frames of the second each halve the distance
    // to 35 degrees, which leaves far less than 0.01.
    EXPECT_NEAR(Wheel(VehicleCar::FR).SteerAngle(), 35.0f, 0.01f);
    GameInput::SetTurnRight(false);
    t.frames.RunFor(1.0);
    EXPECT_FLOAT_EQ(car->steeringAxis, 0.0f);
    // The last return step halves the angle once; with the axis at 0 nothing moves it further.
    EXPECT_LT(std::abs(Wheel(VehicleCar::FL).SteerAngle()), 2.0f);
}

TEST_F(CarTest, APooledCarComesBackAsNewHoweverOftenItWasRecycledMidDrift) {
    // Taken before the first drift and compared in every round. If a recycled car read its base
    // from wheels that were still slipping, the base would grow from life to life, which a single
    // round might not show plainly.
    const float base = car->BaseSlip(VehicleCar::FL);
    for (int round = 0; round < 3; ++round) {
        car->Enter();
        GameInput::SetAccelerate(true);
        GameInput::SetTurnLeft(true);
        GameInput::SetHandbrake(true);
        // After half a second the axis is near 0.68 and the slip about 3.4 times the base, so the
        // car goes back to the pool in mid-drift with plenty to reset.
        t.frames.RunFor(0.5);
        ASSERT_GT(Slip(VehicleCar::FL), base * 1.5f);
        // The inputs are let go before the car is parked, since a held pedal would act on the car
        // again as soon as it is driven.
        GameInput::SetAccelerate(false);
        GameInput::SetTurnLeft(false);
        GameInput::SetHandbrake(false);
        car->Leave();
        car->Recycle();
        t.frames.Step();
        VehicleCar* again = PlaceCar(t.engine, *carTemplate, {0.0f, 1.2f, -10.0f}, 0.0f);
        // Without the same object coming back, the checks below would look at a car left in the
        // pool.
        ASSERT_EQ(again, car) << "the pool hands the same car back";
        for (int w = 0; w < 4; ++w)
            EXPECT_FLOAT_EQ(Slip(w), car->BaseSlip(w)) << round;
        EXPECT_FLOAT_EQ(car->BaseSlip(VehicleCar::FL), base) << round;
        EXPECT_EQ(car->throttleAxis, 0.0f);
        EXPECT_EQ(car->steeringAxis, 0.0f);
        EXPECT_EQ(car->driftingAxis, 0.0f);
        EXPECT_FALSE(car->deceleratingCar);
        EXPECT_FALSE(car->Coasting());
        // A recovery or coasting step still waiting from the last ride would run in the next one
        // and change the wheels or speed of a car that has only just been placed.
        EXPECT_FALSE(car->RecoveryPending());
        EXPECT_FALSE(car->isTractionLocked);
        t.frames.RunFor(0.5);
    }
}

// The damage is the speed over 50, held to at most 1, times an attack damage of 50. So 25 costs
// 25, 5 costs 5, and 60 is held to the full 50. A lifted car deals nothing.
TEST_F(CarTest, RammingDealsTheSpeedOverFiftyOfTheAttackDamageAtMostOnceOver) {
    engine::GameObject* target = t.engine.CreateObject("Target");
    target->SetPosition({10.0f, 1.0f, 0.0f});
    HealthItem* health = target->Add<HealthItem>();
    struct Case {
        float speed;
        bool lifted;
        float damage;
    };
    for (const Case c : {Case{25.0f, false, 25.0f}, Case{60.0f, false, 50.0f},
                         Case{5.0f, false, 5.0f}, Case{60.0f, true, 0.0f}}) {
        health->Init(100.0f, {}, {});
        car->taking = c.lifted;
        // The contact is built by hand and passed straight to the handler, so the speed is exact
        // and no real collision adds a second one.
        engine::Contact contact;
        contact.other = engine::ObjectRef(target);
        contact.relativeVelocity = {0.0f, 0.0f, c.speed};
        car->OnContactEnter(contact);
        // The body box and a bumper touching the same unit in one frame: one hit.
        car->OnContactEnter(contact);
        EXPECT_FLOAT_EQ(health->value, 100.0f - c.damage) << c.speed << (c.lifted ? " lifted" : "");
        // The one-hit rule covers a single frame, so a frame must pass before the next case can do
        // damage.
        t.frames.Step();
    }
    // The lifted flag is cleared so that only `inited`, which is off for a car in the pool, can be
    // what stops this hit.
    car->taking = false;
    car->inited = false;
    health->Init(100.0f, {}, {});
    engine::Contact late;
    late.other = engine::ObjectRef(target);
    late.relativeVelocity = {0.0f, 0.0f, 60.0f};
    car->OnContactEnter(late);
    EXPECT_FLOAT_EQ(health->value, 100.0f) << "a parked pool copy rams nothing";
}

TEST_F(CarTest, DrivingIntoTheBuildingCutsIt) {
    // The wall is watched through its voxel count: any drop during the drive means that something
    // was cut out of it.
    const int before = building->ActiveVoxelCount();
    car->Enter();
    GameInput::SetAccelerate(true);
    ASSERT_TRUE(t.frames.StepUntil([&] { return building->ActiveVoxelCount() < before; }, 600))
        << "the car at " << car->Object().Position().z << " never cut the wall";
    EXPECT_GT(car->Object().Position().z, 5.0f) << "cut by the car's nose at the wall";
}

TEST_F(CarTest, RollingFreeAtTwentyMetresASecondDividesBy1_05EveryTenthUntilADeadStop) {
    // A bare body: no wheels, no gravity, so only the coasting step slows it.
    engine::LogCapture log;
    engine::GameObject* bare = t.engine.CreateObject("Bare");
    bare->SetPosition({30.0f, 40.0f, 30.0f});
    auto* body = bare->Add<engine::RigidBody>();
    body->SetUseGravity(false);
    body->SetDamping(0.0f, 0.0f);
    bare->Add<engine::BoxCollider>()->SetSize({1.8f, 1.0f, 4.0f});
    auto* coaster = bare->Add<VehicleCar>();
    // Set by hand because this car was not built from a template. It must be in place before Init
    // so that the coasting step has a body to slow.
    coaster->carRigidbody = body;
    coaster->Init();
    // Missing wheels bring a warning but do not stop the car from working, which is what allows
    // this bare set-up.
    EXPECT_TRUE(Warned(log, "0 of 4 wheel colliders"));
    t.frames.Step();
    body->SetVelocity({0.0f, 0.0f, 20.0f});
    // From here the speed falls in steps: each tenth of a second it is divided by 1.05, and once
    // the result is under 0.25 it is set to zero.
    coaster->Enter();  // driven with no pedal held: coasting starts on the next frame
    std::vector<float> drops;
    float last = 20.0f;
    int frame = 0;
    int firstDrop = -1;
    int lastDrop = -1;
    while (frame < 2000) {
        t.frames.Step();
        ++frame;
        const float v = glm::length(body->Velocity());
        // Between coasting steps the speed stays level, so each fall marks one step. The small
        // margin keeps float noise from being counted as a fall.
        if (v < last - 1e-6f) {
            drops.push_back(v);
            if (firstDrop < 0) firstDrop = frame;
            lastDrop = frame;
            last = v;
        }
        if (v == 0.0f) break;
    }
    // After 89 steps the speed is about 0.260, still above the limit; the 90th gives about 0.248
    // and is replaced by 0. That is why drops[88] is the last one to follow the formula.
    ASSERT_EQ(drops.size(), 90u) << "20 / 1.05^90 is the first under 0.25";
    EXPECT_EQ(drops.back(), 0.0f);
    EXPECT_NEAR(drops[0], 20.0f / 1.05f, 1e-3f);
    EXPECT_NEAR(drops[88], 20.0f / std::pow(1.05f, 89.0f), 1e-3f);
    // There are 89 gaps between 90 drops, and 89 times 0.1 s is 8.9 s. Measuring from the first
    // drop leaves out the time before coasting began.
    EXPECT_NEAR((lastDrop - firstDrop) / 60.0, 8.9, 0.02) << "one step every 0.1 s";
    // Two things are told apart here: Coasting asks whether another slowing step is still due,
    // while deceleratingCar remembers that the car was left to roll and is cleared only by a
    // pedal.
    EXPECT_TRUE(coaster->deceleratingCar) << "stays set until a pedal is pressed";
    EXPECT_FALSE(coaster->Coasting());
    GameInput::SetAccelerate(true);
    t.frames.Step();
    EXPECT_FALSE(coaster->deceleratingCar);
}

TEST_F(CarTest, BadDrivingNumbersWarnAndFallBackToTheDefaults) {
    engine::LogCapture log;
    engine::GameObject* bad = t.engine.CreateObject("Bad");
    bad->SetPosition({30.0f, 40.0f, -30.0f});
    bad->Add<engine::RigidBody>()->SetUseGravity(false);
    auto* broken = bad->Add<VehicleCar>();
    // The first handbrake step is one over this multiplier, so a 0 left in place would mean a
    // division by zero.
    broken->handbrakeDriftMultiplier = 0;
    broken->maxSpeed = -5;
    broken->Init();
    EXPECT_TRUE(Warned(log, "handbrakeDriftMultiplier 0"));
    EXPECT_TRUE(Warned(log, "maxSpeed -5"));
    EXPECT_EQ(broken->handbrakeDriftMultiplier, 5);
    EXPECT_EQ(broken->maxSpeed, 90);
    broken->Enter();
    GameInput::SetHandbrake(true);
    t.frames.Step(3);
    // Three frames with the repaired multiplier 5: 1/5 for the first, then one frame time for each
    // of the other two.
    EXPECT_FLOAT_EQ(broken->driftingAxis, 0.2f + 2.0f / 60.0f);
    EXPECT_TRUE(Warned(log, "has no collider or mesh"));
}

// --- getting in and out -----------------------------------------------------------------------

TEST_F(CarTest, EnterAndLeaveSwitchTagLayerZoneAndCameraAndTheRideNeverLosesTheCar) {
    engine::GameObject& root = car->Object();
    engine::GameObject* zone = car->checkHolder.Get();
    engine::GameObject* camera = car->cameraHolder.Get();
    ASSERT_TRUE(zone != nullptr && camera != nullptr);
    // Checked before getting in and again after getting out, so leaving has to restore every one
    // of these and not merely something close.
    const auto parked = [&] {
        EXPECT_EQ(root.Tag(), "Untagged");
        EXPECT_EQ(root.Layer(), CityLayers::VehicleObj);
        EXPECT_TRUE(zone->ActiveSelf());
        EXPECT_FALSE(camera->ActiveSelf());
        EXPECT_FALSE(car->driving);
    };
    parked();
    // Walk the player up to the car's side: its entry zone offers it.
    player->Object().SetPosition({-2.3f, 0.1f, -10.0f});
    // Switching the controller off and on after the move lets it start from the position just set.
    controller->SetEnabled(false);
    controller->SetEnabled(true);
    t.frames.Step(3);
    // InVehicle takes the car from currVehicle, so without this offer the rest of the test would
    // only bring the refusal message.
    ASSERT_EQ(player->currVehicle.Get(), car);
    player->InVehicle();
    EXPECT_EQ(root.Tag(), "Player");
    EXPECT_EQ(root.Layer(), CityLayers::Player);
    EXPECT_FALSE(zone->ActiveSelf());
    EXPECT_TRUE(camera->ActiveSelf());
    EXPECT_TRUE(car->driving);
    EXPECT_FALSE(player->Object().ActiveSelf());
    // The player is switched off and hung under the car, so it travels along; getting out has to
    // undo both.
    EXPECT_EQ(player->Object().Parent(), &root);
    // Drives and then rolls, so that the car is left at a different place from where it was
    // entered and an exit point remembered from the start would be wrong.
    GameInput::SetAccelerate(true);
    t.frames.RunFor(1.5);
    GameInput::SetAccelerate(false);
    t.frames.RunFor(0.5);
    player->OutVehicle();
    parked();
    EXPECT_TRUE(player->Object().ActiveSelf());
    EXPECT_EQ(player->Object().Parent(), nullptr);
    EXPECT_GT(glm::distance(player->Object().Position(), root.Position()), 1.5f);
    t.frames.Step(3);
    EXPECT_EQ(player->currVehicle.Get(), car) << "out beside it, inside its zone again";
    // This is the text shown when getting in or out is refused; none may appear during a normal
    // ride.
    for (const std::string& m : notices.messages)
        EXPECT_EQ(m.find("载具异常"), std::string::npos) << m;
}

TEST_F(CarTest, WithoutACarInReachGettingInOrOutSaysSo) {
    player->InVehicle();
    player->OutVehicle();
    EXPECT_EQ(notices.messages,
              (std::vector<std::string>{"载具异常，无法进入", "载具异常，无法离开"}));
    // A car in reach but not entered: getting out says so and leaves the player where it is.
    player->currVehicle = car;
    // The car was only offered, never entered. OutVehicle must therefore look at more than whether
    // currVehicle is set, or it would move a player who is already standing outside.
    const glm::vec3 at = player->Object().Position();
    player->OutVehicle();
    EXPECT_EQ(notices.messages.back(), "载具异常，无法离开");
    EXPECT_EQ(player->Object().Position(), at);
    EXPECT_FALSE(car->driving);
}

TEST_F(CarTest, LiftingTheCarWithdrawsItFromThePlayerStandingInItsZone) {
    player->Object().SetPosition({-2.3f, 0.1f, -10.0f});
    controller->SetEnabled(false);
    controller->SetEnabled(true);
    t.frames.Step(3);
    ASSERT_EQ(player->currVehicle.Get(), car);
    auto* unit = car->Object().Get<SandboxVehicle>();
    ASSERT_NE(unit, nullptr);
    unit->Take();
    // Checked before any frame runs: the car is withdrawn by Take itself, so the player cannot get
    // in during the frame of the grab.
    EXPECT_EQ(player->currVehicle.Get(), nullptr);
    EXPECT_TRUE(car->taking);
    EXPECT_FALSE(car->LogicOn());
    // A lifted car has its wheels and driving logic off, leaving the gravity tool to move it.
    EXPECT_FALSE(Wheel(VehicleCar::FL).Enabled());
    t.frames.Step(3);
    EXPECT_EQ(player->currVehicle.Get(), nullptr) << "the zone stays off while lifted";
    player->InVehicle();
    EXPECT_EQ(notices.messages.back(), "载具异常，无法进入");
    unit->Put();
    t.frames.Step(3);
    EXPECT_EQ(player->currVehicle.Get(), car) << "set down, the zone offers it again";
}

/// Put on the car's explosion template: each copy taken from the pool notes whether the player
/// was already out of the car (active, on no parent) when it appeared.
struct BlastProbe final : engine::ComponentOf<BlastProbe> {
    // Points into the running test. It is null until the test sets it, and nothing is recorded
    // while it is null.
    std::vector<bool>* playerOut = nullptr;
    void OnEnabled() override {
        const Player* p = Player::Instance();
        if (playerOut != nullptr && p != nullptr)
            playerOut->push_back(p->Object().ActiveSelf() && p->Object().Parent() == nullptr);
    }
};

TEST_F(CarTest, ACarDestroyedWhileDrivenPutsThePlayerOutThenExplodesAndGoesToThePool) {
    SandboxVehicle* unit = car->Object().Get<SandboxVehicle>();
    ASSERT_NE(unit, nullptr);
    engine::GameObject* blast = unit->explosin.Get();
    ASSERT_NE(blast, nullptr) << "the car has an explosion to take from the pool";
    std::vector<bool> playerOut;
    // Put on the template and not on an explosion in the scene, because the blast is a copy and
    // the probe has to come along with it.
    blast->Add<BlastProbe>()->playerOut = &playerOut;
    player->currVehicle = car;
    player->InVehicle();
    ASSERT_FALSE(player->Object().ActiveSelf());
    HealthItem* health = unit->healthItem.Get();
    ASSERT_NE(health, nullptr);
    // Remembered before the hit, because the car is back in the pool afterwards and its own
    // position no longer tells where it blew up.
    const glm::vec3 at = car->Object().Position();
    // Sound must be on for the blast to be heard, and the list of started clips is emptied so that
    // only clips from here on are counted.
    NewDataMgr::Instance().SetSound(true);
    audio->ClearEvents();
    // The whole sequence runs inside this call: player out, blast, car to the pool. No frame is
    // stepped before the checks, so nothing may be put off to the next one.
    health->Hurt(10000.0f);
    ASSERT_FALSE(playerOut.empty()) << "the blast came";
    for (const bool out : playerOut)
        EXPECT_TRUE(out) << "the blast came before the player was out";
    EXPECT_TRUE(player->Object().ActiveSelf());
    EXPECT_EQ(player->Object().Parent(), nullptr);
    EXPECT_FALSE(car->Object().ActiveSelf()) << "back in the pool";
    EXPECT_FALSE(car->driving);
    // The pool may hold idle explosions too, so the right one is found by being in use and
    // standing where the car was.
    const ExplosionItem* shown = nullptr;
    for (const ExplosionItem* item : t.engine.FindAll<ExplosionItem>())
        if (item->inited && glm::distance(item->Object().Position(), at) < 1e-3f) shown = item;
    ASSERT_NE(shown, nullptr) << "the blast stands where the car was";
    ASSERT_NE(shown->burst.Get(), nullptr);
    EXPECT_TRUE(shown->burst.Get()->IsPlaying());
    // Counts started clips by a part of their name, the word for explosion, so other sounds of the
    // crash do not matter.
    const auto blasts = [this] {
        std::size_t n = 0;
        for (const std::string& clip : audio->Started())
            n += clip.find("爆炸") != std::string::npos ? 1 : 0;
        return n;
    };
    EXPECT_EQ(blasts(), 1u) << "the blast's sound";
    // A second car blowing up at once still sounds: the car's blast is not rate-limited.
    VehicleCar* other = PlaceCar(t.engine, *carTemplate, {8.0f, 1.2f, -10.0f}, 0.0f);
    ASSERT_NE(other, nullptr);
    other->Object().Get<SandboxVehicle>()->healthItem.Get()->Hurt(10000.0f);
    // No frame passes between the two cars, so a limit on how often the sound may start would
    // leave the count at 1.
    EXPECT_EQ(blasts(), 2u);
    t.frames.Step(3);
    for (const std::string& m : notices.messages)
        EXPECT_EQ(m.find("载具异常"), std::string::npos) << m;
}

TEST_F(CarTest, ACarGoesToThePoolOnceWhateverRecyclesItAndTheEraseTakesAParkedOne) {
    SandboxVehicle* unit = car->Object().Get<SandboxVehicle>();
    ASSERT_NE(unit, nullptr);
    ASSERT_TRUE(unit->inited);
    const std::string key = carTemplate->Name();
    // The queue length is compared before and after. Three calls ask for the car's return in one
    // frame, and it may grow by one only.
    const std::size_t before = PoolMgr::Instance().Queued(key);
    // Destroyed, then the erase notice and a direct recycle in the same frame.
    unit->healthItem.Get()->Hurt(10000.0f);
    GameMsg::Send(Msg::SANDBOX_CLEARITEM);
    car->Recycle();
    EXPECT_EQ(PoolMgr::Instance().Queued(key), before + 1);
    t.frames.Step();
    VehicleCar* again = PlaceCar(t.engine, *carTemplate, {0.0f, 1.2f, -10.0f}, 0.0f);
    VehicleCar* other = PlaceCar(t.engine, *carTemplate, {6.0f, 1.2f, -10.0f}, 0.0f);
    ASSERT_NE(again, nullptr);
    // Queued twice, the same car would be given out for both placements, and two places in the
    // city would share one object.
    EXPECT_NE(again, other) << "one car handed out twice";
    SandboxVehicle* placed = again->Object().Get<SandboxVehicle>();
    // Death and state belong to the last life. Left set, the car would be taken for destroyed as
    // soon as it was placed.
    EXPECT_FALSE(placed->dead) << "a pooled car comes back alive";
    EXPECT_EQ(placed->state, SandboxState::None);
    // The erase takes placed cars back like every other unit.
    GameMsg::Send(Msg::SANDBOX_CLEARITEM);
    EXPECT_FALSE(again->Object().ActiveSelf());
    EXPECT_FALSE(placed->inited);
}

TEST_F(CarTest, TheFollowCameraTurnsAtTheChosenSpeedsAndRecentresOnlyWhileTheLookPadIsIdle) {
    engine::OrbitCamera* orbit = car->cameraFreeLook.Get();
    ASSERT_NE(orbit, nullptr);
    // The expected speeds are products of a base and a factor: 400 * 0.45 = 180 for the heading
    // and 15 * 4 = 60 for the pitch.
    EXPECT_FLOAT_EQ(orbit->maxHeadingSpeed, 400.0f * 0.45f);
    EXPECT_FLOAT_EQ(orbit->maxPitchSpeed, 15.0f * 4.0f);
    car->Enter();
    GameInput::SetAccelerate(true);
    t.frames.Step();
    // Re-centring is decided again each frame while driving. It is on with the throttle held and
    // goes off in the first frame without it.
    EXPECT_TRUE(orbit->recenterHeading);
    EXPECT_TRUE(orbit->recenterVertical);
    GameInput::SetAccelerate(false);
    t.frames.Step();
    EXPECT_FALSE(orbit->recenterHeading) << "throttle off switches re-centring off";
}

}  // namespace
}  // namespace Tarnok::testing

namespace Tarnok::testing {
namespace {

TEST_F(CarTest, DoorsAndBumpersBreakOffUnderFireAndComeBackWhenTheCarIsPlacedAgain) {
    SandboxVehicle* unit = car->Object().Get<SandboxVehicle>();
    ASSERT_NE(unit, nullptr);
    ASSERT_EQ(unit->bodys.size(), 4u) << "two doors and two bumpers";
    CarPart* door = unit->bodys[0].Get();
    ASSERT_NE(door, nullptr);
    HealthItem* doorHealth = door->healthItem.Get();
    ASSERT_NE(doorHealth, nullptr);
    doorHealth->Hurt(25.0f);
    // A door takes 40 before it breaks. The first hit leaves it at 25 lost, the second makes 50.
    EXPECT_TRUE(door->Shown()) << "40 to break";
    doorHealth->Hurt(25.0f);
    EXPECT_FALSE(door->Shown());
    // Breaking hides the part on the car and puts a separate loose piece into the scene. The part
    // itself stays with the car, which is how it can be shown again later.
    EXPECT_NE(t.engine.FindObject(door->Object().Name() + "_Loose"), nullptr);
    t.frames.RunFor(7.0);
    EXPECT_EQ(t.engine.FindObject(door->Object().Name() + "_Loose"), nullptr) << "gone after 6 s";
    car->Recycle();
    t.frames.Step();
    // The same car has to come back, because `unit` and its parts are read again below without
    // being looked up anew.
    ASSERT_EQ(PlaceCar(t.engine, *carTemplate, {0.0f, 1.2f, -10.0f}, 0.0f), car);
    for (const auto& ref : unit->bodys)
        EXPECT_TRUE(ref.Get()->Shown());
    // A destroyed car breaks every piece.
    unit->healthItem.Get()->Hurt(10000.0f);
    for (const auto& ref : unit->bodys)
        EXPECT_FALSE(ref.Get()->Shown());
}

}  // namespace
}  // namespace Tarnok::testing

namespace Tarnok::testing {
namespace {

TEST_F(CarTest, TheEngineLoopPlaysWhileDrivenAndOnlyWithSoundOn) {
    engine::AudioPlayerComponent* loop = car->engineSound.Get();
    ASSERT_NE(loop, nullptr);
    // Both are asked because either one can silence the loop: a disabled component, or a player
    // that has stopped.
    const auto playing = [loop] { return loop->Enabled() && loop->Player().IsPlaying(); };
    NewDataMgr::Instance().SetSound(false);
    car->Enter();
    EXPECT_FALSE(playing()) << "sound off";
    car->Leave();
    // The setting is changed while the car is parked, so each ride starts with its own value.
    NewDataMgr::Instance().SetSound(true);
    car->Enter();
    EXPECT_TRUE(playing());
    car->Leave();
    EXPECT_FALSE(playing()) << "Leave stops it";
    car->Enter();
    ASSERT_TRUE(playing());
    // Called on a car that is still driven, without Leave, so Init must silence the loop by
    // itself.
    car->Init();
    EXPECT_FALSE(playing()) << "Init stops it";
}

TEST_F(CarTest, ReverseThrottleFallsByThreeFrameTimesToMinusOne) {
    const float dt = 1.0f / 60.0f;
    // Standing still keeps the reverse speed limit out of the sum, so the final torque depends on
    // the throttle alone.
    car->carSpeed = 0.0f;
    // Each step takes off 0.05, so step 20 arrives at -1. Step 21 is there to show that the
    // throttle is held at -1 and does not run on.
    for (int i = 1; i <= 21; ++i) {
        car->GoReverse(dt);
        EXPECT_NEAR(car->throttleAxis, std::max(-3.0f * dt * static_cast<float>(i), -1.0f), 1e-5f)
            << i;
    }
    EXPECT_FLOAT_EQ(car->throttleAxis, -1.0f);
    EXPECT_FLOAT_EQ(Wheel(VehicleCar::FL).MotorTorque(), -100.0f);
}

TEST_F(CarTest, CoastingMovesTheThrottleTowardZeroByTenFrameTimesAndSnapsUnderPointFifteen) {
    const float dt = 1.0f / 60.0f;  // a step of 1/6
    struct Case {
        float from;
        std::vector<float> after;  ///< the throttle after each coasting step
    };
    // From 0.32 one step leaves 0.1533, just over 0.15, so it stays and the next step ends at 0.
    // From 0.3 the step leaves 0.1333, which snaps at once. The negative case shows that the sign
    // is kept on the way to zero.
    const Case cases[] = {
        {1.0f, {5.0f / 6.0f, 4.0f / 6.0f, 0.5f, 2.0f / 6.0f, 1.0f / 6.0f, 0.0f}},
        {0.3f, {0.0f}},  // 0.1333 is under 0.15
        {0.32f, {0.32f - 1.0f / 6.0f, 0.0f}},
        {-0.5f, {-2.0f / 6.0f, -1.0f / 6.0f, 0.0f}},
        {0.1f, {0.0f}},
    };
    for (const Case& c : cases) {
        // Set once per case; the steps after it build on each other's result.
        car->throttleAxis = c.from;
        for (std::size_t i = 0; i < c.after.size(); ++i) {
            car->DecelerateCar(dt);
            EXPECT_NEAR(car->throttleAxis, c.after[i], 1e-5f) << c.from << ", step " << i;
        }
    }
}

// The gravity tool swings a lifted car round into the building: the cut rule holds while it is
// carried (the ramming damage does not).
TEST_F(CarTest, ALiftedCarSwungIntoTheBuildingCutsIt) {
    car->Object().SetPosition({-10.0f, 1.0f, 4.0f});
    player->Object().SetPosition({-10.0f, 0.1f, 12.0f});
    controller->SetEnabled(false);
    controller->SetEnabled(true);
    // At 180 degrees the view runs along -z, from the player at z = 12 to the car 8 ahead at z =
    // 4.
    controller->SetViewAngle(180.0f, 5.0f);
    t.frames.Step(60);
    player->SwitchWeapon(WeaponType::Gravity);
    t.frames.Step(3);
    engine::UiTestDriver ui(t.engine);
    ASSERT_TRUE(ui.Click("TakeObj")) << ui.LastProblem();
    const SandboxVehicle* unit = car->Object().Get<SandboxVehicle>();
    ASSERT_NE(unit, nullptr);
    // The grab is recorded twice, on the unit the tool holds and on the car, whose own rules
    // depend on it. Both must be set for this to be the carried case.
    ASSERT_TRUE(unit->held) << "the tool holds the car";
    ASSERT_TRUE(car->taking);
    // Counted after the grab, so that only what the swing cuts can lower the number.
    const int before = building->ActiveVoxelCount();
    // Turning to 90 degrees swings the car round the player to the +x side, through the building.
    controller->SetViewAngle(90.0f, 5.0f);
    EXPECT_TRUE(t.frames.StepUntil([&] { return building->ActiveVoxelCount() < before; }, 120))
        << "the carried car at " << car->Object().Position().x << ", " << car->Object().Position().z
        << " never cut the wall";
}

TEST_F(CarTest, TheCarScreensScoreFollowsTheDestroyNoticeUntilTheScreenIsCleared) {
    engine::GameObject* screen = engine::ui::MakeFill(t.engine, "VehicleView", rig.hud);
    auto* view = screen->Add<VehicleView>();
    engine::Text* score =
        engine::ui::MakeLabel(t.engine, "vehicleScore", screen, {0, 0}, {100, 50}, "0", 30);
    view->destroyScore = score;
    view->Register();
    GameMsg::Send(Msg::UPDATE_DESTROYINFO, 420);
    EXPECT_EQ(score->text, "420");
    view->Clear();
    // A different number from before, so that a view still listening would show 7.
    GameMsg::Send(Msg::UPDATE_DESTROYINFO, 7);
    EXPECT_EQ(score->text, "420") << "cleared: no longer listening";
}

// Bad driving numbers in the car table load with a warning naming file, entry and field, and
// fall back to the defaults.
TEST(CarTable, BadSpeedOrDriftNumbersWarnAndFallBack) {
    namespace fs = std::filesystem;
    struct Case {
        const char* field;
        int value;
        int fallback;
    };
    const Case cases[] = {{"handbrakeDriftMultiplier", 0, 5},
                          {"handbrakeDriftMultiplier", -2, 5},
                          {"maxSpeed", 0, 90},
                          {"maxSpeed", -40, 90}};
    // The process id in the name keeps runs at the same time from writing over each other's
    // tables.
    const fs::path root = fs::temp_directory_path() / ("car_table_" + std::to_string(::getpid()));
    for (const Case& c : cases) {
        fs::remove_all(root);
        fs::create_directories(root / "tables" / "city");
        // Copied unchanged beside the altered car table, so the number written below is the only
        // difference from the shipped content.
        fs::copy_file(ContentRoot() / "tables/city/projectiles.json",
                      root / "tables/city/projectiles.json");
        std::ifstream in(ContentRoot() / "tables/city/cars.json");
        nlohmann::json json = nlohmann::json::parse(in);
        // Changes the second car, not the first, so a warning that always said "entry 0" would be
        // caught.
        json[1][c.field] = c.value;
        std::ofstream(root / "tables/city/cars.json") << json.dump(1);
        engine::LogCapture log;
        const engine::PackagedFiles files(root);
        const CarTables tables = LoadCarTables(files, "tables/city");
        // Unlike the sandbox tables' bad fields, which refuse the load, these numbers are repaired
        // and the table still counts as loaded.
        ASSERT_TRUE(tables) << c.field << " " << c.value << ": " << tables.error;
        const std::string name = json[1]["name"];
        const CarRow* row = tables.Find(name);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(
            std::string(c.field) == "maxSpeed" ? row->maxSpeed : row->handbrakeDriftMultiplier,
            c.fallback)
            << c.field << " " << c.value;
        // File, entry, car name and field must all stand in one and the same warning; spread over
        // several they would not tell the reader where to look.
        bool named = false;
        for (const std::string& text : log.Texts(engine::LogLevel::Warning))
            named = named || (text.find("tables/city/cars.json") != std::string::npos &&
                              text.find("entry 1") != std::string::npos &&
                              text.find(name) != std::string::npos &&
                              text.find(c.field) != std::string::npos);
        EXPECT_TRUE(named) << c.field << " " << c.value;
    }
    fs::remove_all(root);
}

}  // namespace
}  // namespace Tarnok::testing

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

#include "engine/physics/PhysicsWorld.h"

namespace engine {
namespace {

constexpr float kDt = 0.02f;
constexpr float kRadius = 0.35f;

/// A 1000 kg car on four wheels over a large flat ground; wheels 0, 1 front (left, right), 2, 3
/// rear.
struct Car {
    /// `before` adds to the world before the car is made.
    explicit Car(const std::function<void(PhysicsWorld&)>& before = {}) {
        ColliderDesc ground;
        ground.size = {400.0f, 2.0f, 400.0f};
        ground.position = {0.0f, -1.0f, 0.0f};
        world.CreateCollider(ground);
        if (before) before(world);
        BodyDesc bd;
        bd.mass = 1000.0f;
        bd.position = {0.0f, 0.85f, 0.0f};
        body = world.CreateBody(bd);
        ColliderDesc shell;
        shell.body = body;
        shell.size = {1.8f, 0.6f, 4.0f};
        world.CreateCollider(shell);
        world.SetCenterOfMass(body, {0.0f, -0.2f, 0.0f});
        VehicleDesc vd;
        vd.body = body;
        for (glm::vec3 at : {glm::vec3(-0.8f, -0.2f, 1.3f), glm::vec3(0.8f, -0.2f, 1.3f),
                             glm::vec3(-0.8f, -0.2f, -1.3f), glm::vec3(0.8f, -0.2f, -1.3f)}) {
            WheelDesc w;
            w.position = at;
            w.radius = kRadius;
            w.suspensionDistance = 0.3f;
            vd.wheels.push_back(w);
        }
        vehicle = world.CreateVehicle(vd);
        Run(100);  // settle on the springs
    }
    void Run(int steps) {
        for (int i = 0; i < steps; ++i)
            world.Step(kDt);
    }
    void AllWheels(void (PhysicsWorld::*set)(VehicleId, int, float), float value) {
        for (int w = 0; w < 4; ++w)
            (world.*set)(vehicle, w, value);
    }
    glm::vec3 Forward() { return world.BodyRotation(body) * glm::vec3(0.0f, 0.0f, 1.0f); }
    float ForwardSpeed() { return glm::dot(world.Velocity(body), Forward()); }

    PhysicsWorld world;
    BodyId body;
    VehicleId vehicle;
};

// The wheels' rays find what the car's layer collides with: a plate on layer 4 carries the car
// 0.2 m higher, unless the car's layer ignores layer 4.
TEST(WheelVehicle, WheelRaysHonourTheCarsLayerMask) {
    for (const bool ignored : {false, true}) {
        Car car([ignored](PhysicsWorld& world) {
            ColliderDesc plate;
            plate.size = {20.0f, 0.2f, 20.0f};
            plate.position = {0.0f, 0.1f, 0.0f};
            plate.layer = 4;
            world.CreateCollider(plate);
            world.SetLayerCollision(0, 4, !ignored);
        });
        for (int w = 0; w < 4; ++w) {
            EXPECT_TRUE(car.world.IsWheelGrounded(car.vehicle, w)) << ignored;
            EXPECT_NEAR(car.world.WorldPose(car.vehicle, w).position.y,
                        kRadius + (ignored ? 0.0f : 0.2f), 0.03f)
                << ignored;
        }
    }
}

TEST(WheelVehicle, RestsLevelOnItsFourWheelsWithEachWheelOnTheGround) {
    Car car;
    EXPECT_EQ(car.world.WheelCount(car.vehicle), 4);
    for (int w = 0; w < 4; ++w) {
        EXPECT_TRUE(car.world.IsWheelGrounded(car.vehicle, w)) << w;
        EXPECT_NEAR(car.world.WorldPose(car.vehicle, w).position.y, kRadius, 0.03f) << w;
    }
    EXPECT_NEAR(car.Forward().y, 0.0f, 0.01f);
    EXPECT_NEAR(glm::length(car.world.Velocity(car.body)), 0.0f, 0.05f);
    // Without wheels it drops onto its shell.
    for (int w = 0; w < 4; ++w)
        car.world.SetWheelEnabled(car.vehicle, w, false);
    car.Run(100);
    EXPECT_FALSE(car.world.IsWheelGrounded(car.vehicle, 0));
    EXPECT_NEAR(car.world.BodyPosition(car.body).y, 0.3f, 0.05f);
}

TEST(WheelVehicle, AcceleratesUnderMotorTorqueWithMatchingRpmThenBrakesToAStop) {
    Car car;
    car.AllWheels(&PhysicsWorld::SetMotorTorque, 400.0f);
    car.Run(150);
    const float speed = car.ForwardSpeed();
    EXPECT_GT(speed, 8.0f);  // 4 × 400 / 0.35 N on a ton: about 4.5 m/s² before losses
    EXPECT_GT(car.world.BodyPosition(car.body).z, 10.0f);
    EXPECT_NEAR(std::abs(car.world.BodyPosition(car.body).x), 0.0f, 0.1f);  // straight on
    const float rpm = car.world.Rpm(car.vehicle, 0);
    EXPECT_NEAR(rpm, speed / (2.0f * glm::pi<float>() * kRadius) * 60.0f, rpm * 0.05f);

    car.AllWheels(&PhysicsWorld::SetMotorTorque, 0.0f);
    car.AllWheels(&PhysicsWorld::SetBrakeTorque, 1500.0f);
    int steps = 0;
    while (car.ForwardSpeed() > 0.05f && steps < 500) {
        car.world.Step(kDt);
        ++steps;
    }
    EXPECT_LT(steps, 150);  // about 1.7 g of braking: well under 3 s from 10 m/s
    car.Run(50);
    EXPECT_NEAR(car.ForwardSpeed(), 0.0f, 0.05f);  // held, not rolling backwards
    EXPECT_NEAR(car.world.Rpm(car.vehicle, 0), 0.0f, 2.0f);
}

TEST(WheelVehicle, SteeringTheFrontWheelsTurnsTheCarTowardThatSide) {
    struct Case {
        float steer;
        float side;  // sign of the x the car drifts to
    };
    for (const Case c : {Case{20.0f, 1.0f}, Case{-20.0f, -1.0f}}) {
        Car car;
        car.AllWheels(&PhysicsWorld::SetMotorTorque, 300.0f);
        car.Run(50);
        car.world.SetSteerAngle(car.vehicle, 0, c.steer);
        car.world.SetSteerAngle(car.vehicle, 1, c.steer);
        EXPECT_EQ(car.world.SteerAngle(car.vehicle, 0), c.steer);
        // The axle turns with the steer; the spin about it leaves it alone.
        const glm::vec3 axle = car.world.WorldPose(car.vehicle, 0).rotation * glm::vec3(1, 0, 0);
        EXPECT_NEAR(axle.z, -c.side * std::sin(glm::radians(20.0f)), 0.03f);
        car.Run(100);
        EXPECT_GT(car.Forward().x * c.side, 0.3f) << c.steer;  // heading turned
        EXPECT_GT(car.world.BodyPosition(car.body).x * c.side, 1.0f) << c.steer;
        EXPECT_NEAR(car.Forward().y, 0.0f, 0.05f);  // still on its wheels
    }
}

TEST(WheelVehicle, SidewaysGripStopsASlideAndWeakerGripLetsItSlideLonger) {
    // A pure sideways slide at 5 m/s; after 0.2 s and after 0.8 s.
    std::vector<std::pair<float, float>> remaining;
    for (const float stiffness : {1.0f, 0.5f, 0.0f}) {
        Car car;
        for (int w = 0; w < 4; ++w) {
            WheelFrictionCurve curve = car.world.SidewaysFriction(car.vehicle, w);
            curve.stiffness = stiffness;
            car.world.SetSidewaysFriction(car.vehicle, w, curve);
        }
        car.world.SetVelocity(car.body, {5.0f, 0.0f, 0.0f});
        car.Run(10);
        const float early = std::abs(car.world.Velocity(car.body).x);
        car.Run(30);
        remaining.emplace_back(early, std::abs(car.world.Velocity(car.body).x));
    }
    // Full grip: the asymptote (0.75 g) brakes the slide, then the rising part holds the car.
    EXPECT_NEAR(remaining[0].first, 5.0f - 0.75f * 9.81f * 0.2f, 0.3f);
    EXPECT_LT(remaining[0].second, 0.15f);
    // Half the stiffness: half the braking.
    EXPECT_NEAR(remaining[1].first, 5.0f - 0.375f * 9.81f * 0.2f, 0.3f);
    EXPECT_GT(remaining[1].second, 1.0f);
    // No grip: nothing slows it.
    EXPECT_GT(remaining[2].second, 4.9f);
}

TEST(WheelFrictionCurve, RisesToItsExtremumFallsToItsAsymptoteAndScalesWithStiffness) {
    WheelFrictionCurve curve;  // extremum (0.2, 1), asymptote (0.5, 0.75)
    struct Case {
        float slip;
        float value;
    };
    const Case cases[] = {{0.0f, 0.0f},    {0.1f, 0.75f}, {0.2f, 1.0f}, {-0.2f, 1.0f},
                          {0.35f, 0.875f}, {0.5f, 0.75f}, {3.0f, 0.75f}};
    for (const Case c : cases)
        EXPECT_NEAR(curve.Evaluate(c.slip), c.value, 1e-5f) << c.slip;
    curve.stiffness = 2.0f;
    EXPECT_NEAR(curve.Evaluate(0.2f), 2.0f, 1e-5f);
}

TEST(WheelVehicle, IdsOfADestroyedCarGoStaleWithItsBody) {
    Car car;
    car.world.DestroyBody(car.body);
    EXPECT_FALSE(car.world.IsValid(car.vehicle));
    EXPECT_EQ(car.world.WheelCount(car.vehicle), 0);
    car.Run(5);  // no wheel action left behind on a dead body
}

}  // namespace
}  // namespace engine

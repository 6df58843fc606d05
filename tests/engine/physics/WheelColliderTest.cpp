/*
 * Tests WheelCollider through a whole car built from game objects. A template is instantiated
 * twice, and a driver component on each copy passes pedal and steering values to its wheels every
 * physics step, then moves the wheel meshes to the resulting poses after the frame. The tests set
 * only the driver's inputs or switch wheels off and on, let the scene run, and read back motion,
 * wheel state and mesh positions.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "PhysicsScene.h"
#include "engine/physics/WheelCollider.h"

namespace engine {
namespace {

using testing::PhysicsScene;

// Also the expected height of a wheel's centre when it rests on the ground at y = 0.
constexpr float kRadius = 0.35f;

/// A small car controller as game code writes one: pedals and steering in -1..1 become torques
/// and steer angles each physics step, and the wheel meshes take their wheels' poses each frame.
class CarDriver final : public ComponentOf<CarDriver> {
public:
    float throttle = 0.0f;
    float brake = 0.0f;
    float steering = 0.0f;
    float motorTorque = 400.0f;
    float brakeTorque = 1500.0f;
    float maxSteerDegrees = 20.0f;
    std::array<Ref<WheelCollider>, 4> wheels;  // front left, front right, rear left, rear right
    std::array<ObjectRef, 4> wheelMeshes;

    /// km/h from the front-left wheel's rpm.
    float SpeedKmh() const {
        // Circumference times turns per minute gives metres per minute; 60 / 1000 makes that km/h.
        // At radius 0.35 and 100 rpm: 2.199 m × 100 × 60 / 1000, about 13.2 km/h.
        return 2.0f * 3.14159265f * wheels[0]->Radius() * wheels[0]->Rpm() * 60.0f / 1000.0f;
    }

    void OnPhysicsStep() override {
        // Both torques are written on every step, even at zero, so releasing a pedal takes effect
        // on the next step.
        for (int w = 0; w < 4; ++w) {
            wheels[w]->SetMotorTorque(throttle * motorTorque);
            wheels[w]->SetBrakeTorque(brake * brakeTorque);
        }
        // Only indices 0 and 1 steer, so the order in which the wheels are filled in matters.
        for (int w = 0; w < 2; ++w)
            wheels[w]->SetSteerAngle(steering * maxSteerDegrees);
    }
    void OnAfterFrame() override {
        for (int w = 0; w < 4; ++w) {
            const WheelPose pose = wheels[w]->WorldPose();
            wheelMeshes[w]->SetPositionAndRotation(pose.position, pose.rotation);
        }
    }
};

/// The car template: a ton on a box shell, four wheels on child objects, each with a mesh node.
GameObject* MakeCarTemplate(Engine& engine) {
    GameObject* car = engine.CreateTemplate("Car");
    auto* body = car->Add<RigidBody>();
    body->SetMass(1000.0f);
    body->SetCenterOfMass({0.0f, -0.2f, 0.0f});
    // Half of the 0.6 height is 0.3, which is how high the car's origin sits when the shell lies
    // on the ground.
    car->Add<BoxCollider>()->SetSize({1.8f, 0.6f, 4.0f});
    auto* driver = car->Add<CarDriver>();
    const std::array<glm::vec3, 4> mounts = {
        glm::vec3(-0.8f, -0.2f, 1.3f), glm::vec3(0.8f, -0.2f, 1.3f), glm::vec3(-0.8f, -0.2f, -1.3f),
        glm::vec3(0.8f, -0.2f, -1.3f)};
    for (int w = 0; w < 4; ++w) {
        GameObject* mount = engine.CreateObject("Wheel" + std::to_string(w), car);
        mount->SetLocalPosition(mounts[w]);
        auto* wheel = mount->Add<WheelCollider>();
        wheel->SetRadius(kRadius);
        // These references point into the template; each instantiated copy has to end up with its
        // own wheels and meshes.
        driver->wheels[w] = wheel;
        driver->wheelMeshes[w] = engine.CreateObject("Mesh", mount);
    }
    return car;
}

struct CarScene : PhysicsScene {
    CarScene() {
        Ground(0.0f, 400.0f);
        GameObject* car = MakeCarTemplate(t.engine);
        // The wheel mounts start at 0.85 - 0.2 = 0.65 above the ground, and the two cars stand 10
        // apart in x so they don't touch.
        a = t.engine.Instantiate(*car, {0.0f, 0.85f, 0.0f}, {1, 0, 0, 0})->Get<CarDriver>();
        b = t.engine.Instantiate(*car, {10.0f, 0.85f, 0.0f}, {1, 0, 0, 0})->Get<CarDriver>();
        RunFor(2.0);  // settle on the springs
    }
    static glm::vec3 Forward(const CarDriver* car) { return car->Object().Forward(); }
    static float ForwardSpeed(const CarDriver* car) {
        return glm::dot(car->Get<RigidBody>()->Velocity(), Forward(car));
    }
    CarDriver* a;
    CarDriver* b;
};

TEST(WheelCollider, ACarOfFourWheelsRestsOnThemWithItsWheelMeshesPlaced) {
    CarScene s;
    for (const CarDriver* car : {s.a, s.b}) {
        for (int w = 0; w < 4; ++w) {
            SCOPED_TRACE(w);
            EXPECT_TRUE(car->wheels[w]->IsGrounded());
            const GameObject& mesh = *car->wheelMeshes[w];
            EXPECT_NEAR(mesh.Position().y, kRadius, 0.03f);
            EXPECT_NEAR(mesh.Position().x, car->wheels[w]->Object().Position().x, 1e-3f);
        }
        EXPECT_NEAR(car->Object().Up().y, 1.0f, 1e-3f);
    }
    // Each copy drives a vehicle of its own wheels.
    EXPECT_NE(s.a->wheels[0]->WorldPose().position.x, s.b->wheels[0]->WorldPose().position.x);
}

TEST(WheelCollider, TheCarAcceleratesTurnsAndBrakesWhileTheOtherCopyStaysPut) {
    CarScene s;
    s.a->throttle = 1.0f;
    s.RunFor(3.0);
    const float speed = CarScene::ForwardSpeed(s.a);
    // Without losses, 4 × 400 / 0.35 N on 1000 kg is about 4.6 m/s², or 13.7 m/s after 3 s, so 8
    // leaves room for slip and drag.
    EXPECT_GT(speed, 8.0f);
    EXPECT_GT(s.a->Object().Position().z, 10.0f);
    EXPECT_NEAR(s.a->Object().Position().x, 0.0f, 0.1f);
    // The factor 3.6 turns m/s into km/h; the 5% margin allows for the wheel turning slightly
    // faster than the car moves.
    EXPECT_NEAR(s.a->SpeedKmh(), speed * 3.6f, speed * 3.6f * 0.05f);

    s.a->steering = 1.0f;  // toward +x
    s.RunFor(2.0);
    EXPECT_GT(CarScene::Forward(s.a).x, 0.3f);
    EXPECT_NEAR(CarScene::Forward(s.a).y, 0.0f, 0.05f);
    EXPECT_EQ(s.a->wheels[0]->SteerAngle(), 20.0f);
    EXPECT_EQ(s.a->wheels[2]->SteerAngle(), 0.0f);

    s.a->throttle = 0.0f;
    s.a->steering = 0.0f;
    s.a->brake = 1.0f;
    s.RunFor(3.0);
    EXPECT_NEAR(CarScene::ForwardSpeed(s.a), 0.0f, 0.05f);
    EXPECT_NEAR(s.a->wheels[0]->Rpm(), 0.0f, 2.0f);

    // The second car shares the world but its inputs stay at zero, so any movement would mean that
    // the first car's torques reached it.
    EXPECT_NEAR(s.b->Object().Position().x, 10.0f, 0.01f);
    EXPECT_NEAR(s.b->Object().Position().z, 0.0f, 0.01f);
}

TEST(WheelCollider, DisabledWheelsLetTheCarDownOntoItsShellAndEnabledAgainLiftIt) {
    CarScene s;
    // Taken after the constructor's settling run, so it is the height at rest on the springs.
    const float riding = s.a->Object().Position().y;
    for (int w = 0; w < 4; ++w)
        s.a->wheels[w]->SetEnabled(false);
    s.RunFor(2.0);
    EXPECT_FALSE(s.a->wheels[0]->IsGrounded());
    EXPECT_NEAR(s.a->Object().Position().y, 0.3f, 0.05f);
    for (int w = 0; w < 4; ++w)
        s.a->wheels[w]->SetEnabled(true);
    s.RunFor(4.0);
    EXPECT_NEAR(s.a->Object().Position().y, riding, 0.03f);
    EXPECT_TRUE(s.a->wheels[0]->IsGrounded());
}

}  // namespace
}  // namespace engine

#pragma once
// VehicleCar: the four-wheel car. It turns GameInput's pedal, steering and handbrake flags into
// motor torque, steer angles and sideways grip on the engine's wheel colliders each frame while
// driven, runs the coasting slow-down when no pedal is held, poses the wheel meshes, and feeds
// the follow camera from the car screen's look pad. The contact hook rams: damage to a unit hit
// and a voxel cut into a building.
//
// A car taken from the pool is as new: each wheel's base sideways slip is read once, at the
// first Init, and every Init puts it back and clears throttle, steering, drift, coasting and the
// pending traction recovery. The recovery re-schedules itself after one frame time but keeps at
// most one call pending, so a drift recovers in the same time at any frame rate.
//
// Bad data warns and plays on: fewer than four wheels or wheel meshes drive with what is there;
// handbrakeDriftMultiplier or maxSpeed at or below zero fall back to their defaults.

#include <array>

#include "city/Vehicle.h"
#include "engine/physics/PhysicsTypes.h"

namespace engine {
class WheelCollider;
class RigidBody;
class OrbitCamera;
class AudioPlayerComponent;
}  // namespace engine

namespace Tarnok {

class VehicleCar final : public engine::ComponentOf<VehicleCar, Vehicle> {
public:
    enum Wheel { FL = 0, FR = 1, RL = 2, RR = 3 };

    bool isDrifting = false;
    bool isTractionLocked = false;
    /// km/h, from the front-left wheel.
    float carSpeed = 0.0f;
    int maxSpeed = 90;
    int maxReverseSpeed = 45;
    int accelerationMultiplier = 2;
    int maxSteeringAngle = 35;
    float steeringSpeed = 0.5f;
    int brakeForce = 350;
    int decelerationMultiplier = 2;
    int handbrakeDriftMultiplier = 5;
    glm::vec3 bodyMassCenter{0.0f};
    /// Follow camera speeds in degrees per second per unit of GameInput's VehicleAxisX / Y.
    float headingDegreesPerAxis = 0.45f;
    float pitchDegreesPerAxis = 4.0f;

    std::array<engine::ObjectRef, 4> wheelMeshes;
    std::array<engine::Ref<engine::WheelCollider>, 4> wheelColliders;
    engine::Ref<engine::AudioPlayerComponent> engineSound;
    engine::ObjectRef collider;
    engine::ObjectRef checkHolder;
    engine::ObjectRef cameraHolder;
    engine::Ref<engine::OrbitCamera> cameraFreeLook;
    engine::Ref<engine::RigidBody> carRigidbody;

    float steeringAxis = 0.0f;
    float throttleAxis = 0.0f;
    float driftingAxis = 0.0f;
    float localVelocityZ = 0.0f;
    float localVelocityX = 0.0f;
    /// The coasting repeat ran since the last pedal or handbrake press.
    bool deceleratingCar = false;

    void Init() override;
    void Enter() override;
    void Leave() override;
    void Take() override;
    void Put() override;
    void Contact(const engine::Contact& contact) override;

    // --- driving steps (the frame calls them from GameInput; tests call them one by one) ---
    void GoForward(float dt);
    void GoReverse(float dt);
    void TurnLeft(float dt);
    void TurnRight(float dt);
    void ResetSteeringAngle(float dt);
    void ThrottleOff();
    void Handbrake(float dt);
    /// One recovery step; schedules the next one frame time later unless one is pending.
    void RecoverTraction(float dt);
    /// One coasting step (the repeat runs it every 0.1 s).
    void DecelerateCar(float dt);
    /// Brake torque brakeForce on every wheel (not used by driving).
    void Brakes();

    /// The wheel's base sideways extremum slip (read once, at the first Init).
    float BaseSlip(int wheel) const { return baseSlip_[wheel]; }
    /// The coasting repeat is running.
    bool Coasting() const { return coasting_; }
    /// A recovery step is pending.
    bool RecoveryPending() const { return recoveryPending_; }
    /// The per-frame logic runs (off while lifted).
    bool LogicOn() const { return logicOn_; }

    void OnFrame() override;

private:
    void Setup();
    void RestoreSlip();
    void SteerFrontWheels();
    /// A pedal's common half: the throttle as motor torque on every wheel while under the speed
    /// limit (none at or above it), the drift flag, the camera's recentring while the look pad is
    /// idle.
    void Drive(bool underLimit);
    void SetMotorTorque(float torque);
    void UpdateSpeed();
    void PoseWheels();
    void SetRecentre(bool on);

    bool setUp_ = false;
    bool baseRead_ = false;
    std::array<float, 4> baseSlip_{};
    std::array<engine::WheelFrictionCurve, 4> friction_{};
    bool logicOn_ = true;
    bool recoveryPending_ = false;
    float recoveryDelay_ = 0.0f;
    bool coasting_ = false;
    float coastTimer_ = 0.0f;
    bool warnedMeshes_ = false;
};

}  // namespace Tarnok

#pragma once
// WheelCollider: one wheel of a car. Its object's origin is the wheel's mount point (the top of
// its suspension travel); the car is the nearest RigidBody on the object or its parents, forward
// along that body's local +Z. PhysicsService gathers the wheels of one body into a vehicle of the
// world (in creation order) and hands them their torques, steer angle and grip before each
// step. Game code drives with the torques and steer angle and poses its wheel meshes from
// WorldPose(); the wheel's own object is not moved.
//
// Build settings (radius aside) are taken when the vehicle is made; torques, steer angle, radius,
// sideways friction and the enabled state apply from the next step. A disabled wheel gives no
// force and does not spin. Copies take every setting and join the copied car.

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/physics/PhysicsTypes.h"

namespace engine {

class PhysicsService;

class WheelCollider final : public ComponentOf<WheelCollider> {
public:
    float mass = 20.0f;
    float suspensionDistance = 0.3f;
    float spring = 35000.0f;
    float damper = 4500.0f;
    /// Cap of the driving and braking force, × the wheel's load.
    float forwardGrip = 1.0f;

    WheelCollider() = default;
    /// Copies the settings; the copy joins the vehicle of its own car.
    WheelCollider(const WheelCollider& other);
    ~WheelCollider() override;

    float Radius() const { return radius_; }
    void SetRadius(float radius) { radius_ = radius; }
    float MotorTorque() const { return motorTorque_; }
    void SetMotorTorque(float torque) { motorTorque_ = torque; }
    float BrakeTorque() const { return brakeTorque_; }
    void SetBrakeTorque(float torque) { brakeTorque_ = torque; }
    /// Degrees; positive turns toward the car's local +X.
    float SteerAngle() const { return steerAngle_; }
    void SetSteerAngle(float degrees) { steerAngle_ = degrees; }
    const WheelFrictionCurve& SidewaysFriction() const { return sideways_; }
    void SetSidewaysFriction(const WheelFrictionCurve& curve) { sideways_ = curve; }

    /// Revolutions per minute, positive while rolling forward; 0 without a vehicle.
    float Rpm() const;
    bool IsGrounded() const;
    /// World position of the wheel's centre and its rotation (steer, then spin); the object's
    /// pose while the wheel is not on a vehicle.
    WheelPose WorldPose() const;

    void OnCreated() override;
    void OnDestroyed() override;

private:
    friend class PhysicsService;

    void Release();
    WheelDesc Describe() const;

    float radius_ = 0.4f;
    float motorTorque_ = 0.0f;
    float brakeTorque_ = 0.0f;
    float steerAngle_ = 0.0f;
    WheelFrictionCurve sideways_;

    // Live state, never copied.
    PhysicsService* service_ = nullptr;
    VehicleId vehicle_;
    int wheelIndex_ = -1;
};

}  // namespace engine

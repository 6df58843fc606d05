/*
 * Holds one wheel's settings and keeps it registered with the physics service from OnCreated until
 * Release. The readings come from the vehicle the wheel belongs to, so each getter calls
 * EnsureVehicles and then tests vehicle_, falling back to a neutral value.
 */
#include "engine/physics/WheelCollider.h"

#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsService.h"

namespace engine {

WheelCollider::WheelCollider(const WheelCollider& other)
    : ComponentOf<WheelCollider>(other),
      mass(other.mass),
      suspensionDistance(other.suspensionDistance),
      spring(other.spring),
      damper(other.damper),
      forwardGrip(other.forwardGrip),
      radius_(other.radius_),
      motorTorque_(other.motorTorque_),
      brakeTorque_(other.brakeTorque_),
      steerAngle_(other.steerAngle_),
      sideways_(other.sideways_) {
}

WheelCollider::~WheelCollider() {
    Release();
}

void WheelCollider::OnCreated() {
    service_ = &PhysicsService::Of(OwnerEngine());
    service_->AddWheel(*this);
}

void WheelCollider::OnDestroyed() {
    Release();
}

// Runs from OnDestroyed and again from the destructor. Clearing service_ makes the second run do
// nothing, so the wheel is removed once.
void WheelCollider::Release() {
    if (service_ == nullptr) return;
    service_->RemoveWheel(*this);
    service_ = nullptr;
}

// Leaves desc.position at its default, since the mount point relative to the body is not worked
// out here. Torques and steer angle are left out too.
WheelDesc WheelCollider::Describe() const {
    WheelDesc desc;
    desc.radius = radius_;
    desc.mass = mass;
    desc.suspensionDistance = suspensionDistance;
    desc.spring = spring;
    desc.damper = damper;
    desc.forwardGrip = forwardGrip;
    desc.sidewaysFriction = sideways_;
    return desc;
}

float WheelCollider::Rpm() const {
    if (service_ == nullptr) return 0.0f;
    // Must come before the vehicle_ test, so that a vehicle made by this call is seen at once.
    service_->EnsureVehicles();
    return vehicle_ ? service_->World().Rpm(vehicle_, wheelIndex_) : 0.0f;
}

bool WheelCollider::IsGrounded() const {
    if (service_ == nullptr) return false;
    service_->EnsureVehicles();
    return vehicle_ && service_->World().IsWheelGrounded(vehicle_, wheelIndex_);
}

WheelPose WheelCollider::WorldPose() const {
    if (service_ != nullptr) {
        service_->EnsureVehicles();
        if (vehicle_) return service_->World().WorldPose(vehicle_, wheelIndex_);
    }
    return {Object().Position(), Object().Rotation()};
}

}  // namespace engine

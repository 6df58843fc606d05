#include "engine/physics/WheelCollider.h"

#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsSystem.h"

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
    system_ = &PhysicsSystem::Of(OwnerEngine());
    system_->AddWheel(*this);
}

void WheelCollider::OnDestroyed() {
    Release();
}

void WheelCollider::Release() {
    if (system_ == nullptr) return;
    system_->RemoveWheel(*this);
    system_ = nullptr;
}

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
    if (system_ == nullptr) return 0.0f;
    system_->EnsureVehicles();
    return vehicle_ ? system_->World().Rpm(vehicle_, wheelIndex_) : 0.0f;
}

bool WheelCollider::IsGrounded() const {
    if (system_ == nullptr) return false;
    system_->EnsureVehicles();
    return vehicle_ && system_->World().IsWheelGrounded(vehicle_, wheelIndex_);
}

WheelPose WheelCollider::WorldPose() const {
    if (system_ != nullptr) {
        system_->EnsureVehicles();
        if (vehicle_) return system_->World().WorldPose(vehicle_, wheelIndex_);
    }
    return {Object().Position(), Object().Rotation()};
}

}  // namespace engine

#include "engine/physics/CharacterController.h"

#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsSystem.h"

namespace engine {

CharacterController::CharacterController(const CharacterController& other)
    : ComponentOf<CharacterController>(other),
      center(other.center),
      radius(other.radius),
      height(other.height),
      stepOffset(other.stepOffset),
      slopeLimitDegrees(other.slopeLimitDegrees),
      skinWidth(other.skinWidth) {
}

CharacterController::~CharacterController() {
    Release();
}

void CharacterController::OnCreated() {
    system_ = &PhysicsSystem::Of(OwnerEngine());
    key_ = system_->AddOwner(*this, nullptr);
    ControllerDesc desc;
    desc.position = CapsuleCentreOfObject();
    desc.radius = radius;
    desc.height = height;
    desc.stepOffset = stepOffset;
    desc.slopeLimitDegrees = slopeLimitDegrees;
    desc.skinWidth = skinWidth;
    desc.layer = lastLayer_ = Object().Layer();
    desc.userData = key_;
    id_ = system_->World().CreateController(desc);
    // Off until OnEnabled says it is active.
    system_->World().SetControllerEnabled(id_, false);
    lastObjectPosition_ = Object().Position();
    system_->AddController(*this);
}

void CharacterController::OnEnabled() {
    if (!id_) return;
    system_->World().SetControllerEnabled(id_, true);
    TakeObjectPosition();
}

void CharacterController::OnDisabled() {
    if (id_) system_->World().SetControllerEnabled(id_, false);
}

void CharacterController::OnDestroyed() {
    Release();
}

void CharacterController::Release() {
    if (system_ == nullptr) return;
    if (system_->World().IsValid(id_)) system_->World().DestroyController(id_);
    id_ = {};
    system_->RemoveController(*this);
    system_->RetireOwner(key_);
    system_ = nullptr;
    key_ = 0;
}

glm::vec3 CharacterController::CapsuleCentreOfObject() const {
    const GameObject& object = Object();
    return object.Position() + object.Rotation() * (center * object.LossyScale());
}

void CharacterController::TakeObjectPosition() {
    const GameObject& object = Object();
    if (object.Layer() != lastLayer_) {
        lastLayer_ = object.Layer();
        system_->World().SetLayer(system_->World().ControllerCollider(id_), lastLayer_);
    }
    if (object.Position() == lastObjectPosition_) return;
    system_->World().SetControllerPosition(id_, CapsuleCentreOfObject());
    lastObjectPosition_ = object.Position();
}

void CharacterController::PlaceObject() {
    GameObject& object = Object();
    const glm::vec3 offset = object.Rotation() * (center * object.LossyScale());
    object.SetPosition(system_->World().ControllerPosition(id_) - offset);
    lastObjectPosition_ = object.Position();
}

std::uint32_t CharacterController::Move(glm::vec3 displacement) {
    if (!id_ || !IsActiveAndEnabled()) return kCollidedNone;
    TakeObjectPosition();
    lastFlags_ = system_->World().Move(id_, displacement);
    PlaceObject();
    return lastFlags_;
}

bool CharacterController::IsGrounded() const {
    return id_ && system_->World().IsGrounded(id_);
}

glm::vec3 CharacterController::Velocity() const {
    return id_ ? system_->World().ControllerVelocity(id_) : glm::vec3(0.0f);
}

}  // namespace engine

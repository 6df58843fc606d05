/*
 * Ties a capsule in the physics world to its game object and keeps their positions in step both
 * ways. Creation makes the capsule switched off, and enabling turns it on. Move first takes over
 * any change the game made to the object, then sweeps the capsule, then writes the result back to
 * the object. lastObjectPosition_ tells a change by the game from the placement Move did itself.
 */
#include "engine/physics/CharacterController.h"

#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsService.h"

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
    service_ = &PhysicsService::Of(OwnerEngine());
    key_ = service_->AddOwner(*this, nullptr);
    ControllerDesc desc;
    desc.position = CapsuleCentreOfObject();
    desc.radius = radius;
    desc.height = height;
    desc.stepOffset = stepOffset;
    desc.slopeLimitDegrees = slopeLimitDegrees;
    desc.skinWidth = skinWidth;
    desc.layer = lastLayer_ = Object().Layer();
    desc.userData = key_;
    id_ = service_->World().CreateController(desc);
    // Off until OnEnabled says it is active.
    service_->World().SetControllerEnabled(id_, false);
    lastObjectPosition_ = Object().Position();
    service_->AddController(*this);
}

void CharacterController::OnEnabled() {
    if (!id_) return;
    service_->World().SetControllerEnabled(id_, true);
    TakeObjectPosition();
}

void CharacterController::OnDisabled() {
    if (id_) service_->World().SetControllerEnabled(id_, false);
}

void CharacterController::OnDestroyed() {
    Release();
}

void CharacterController::Release() {
    // OnDestroyed and the destructor both come here; the null service_ makes the second call do
    // nothing. It is cleared last because the calls below still need it.
    if (service_ == nullptr) return;
    if (service_->World().IsValid(id_)) service_->World().DestroyController(id_);
    id_ = {};
    service_->RemoveController(*this);
    service_->RetireOwner(key_);
    service_ = nullptr;
    key_ = 0;
}

glm::vec3 CharacterController::CapsuleCentreOfObject() const {
    const GameObject& object = Object();
    // Scale applies first, then rotation: centre (0,1,0) at scale 2 on an unrotated object at
    // (5,0,0) gives (5,2,0).
    return object.Position() + object.Rotation() * (center * object.LossyScale());
}

void CharacterController::TakeObjectPosition() {
    const GameObject& object = Object();
    // Checked before the early return below, so a new layer reaches the capsule even when the
    // object has not moved.
    if (object.Layer() != lastLayer_) {
        lastLayer_ = object.Layer();
        service_->World().SetLayer(service_->World().ControllerCollider(id_), lastLayer_);
    }
    // Placing the capsule also clears its velocity and grounded state, and steps need the latter,
    // so an unmoved object must stop here.
    if (object.Position() == lastObjectPosition_) return;
    service_->World().SetControllerPosition(id_, CapsuleCentreOfObject());
    lastObjectPosition_ = object.Position();
}

void CharacterController::PlaceObject() {
    GameObject& object = Object();
    const glm::vec3 offset = object.Rotation() * (center * object.LossyScale());
    object.SetPosition(service_->World().ControllerPosition(id_) - offset);
    // Read back, not reused from the sum above, so the exact comparison in TakeObjectPosition
    // holds even if the stored position was rounded.
    lastObjectPosition_ = object.Position();
}

std::uint32_t CharacterController::Move(glm::vec3 displacement) {
    if (!id_ || !IsActiveAndEnabled()) return kCollidedNone;
    TakeObjectPosition();
    lastFlags_ = service_->World().Move(id_, displacement);
    PlaceObject();
    return lastFlags_;
}

bool CharacterController::IsGrounded() const {
    return id_ && service_->World().IsGrounded(id_);
}

glm::vec3 CharacterController::Velocity() const {
    return id_ ? service_->World().ControllerVelocity(id_) : glm::vec3(0.0f);
}

}  // namespace engine

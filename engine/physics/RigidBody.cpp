/*
 * Mirrors one object's rigid body between cached settings and an entry in the physics world.
 * Setters store the value in the cache first and forward it only once id_ is set, so values given
 * before creation reach the world later through OnCreated and OnEnabled. Methods that reach the
 * world test id_ before they use service_. OnCreated fills both and Release clears both, so a new
 * method needs the same test.
 */
#include "engine/physics/RigidBody.h"

#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsService.h"

namespace engine {

// velocity_ holds the value last passed to SetVelocity, not the simulated one. A copy of a moving
// body therefore starts with that last set velocity.
RigidBody::RigidBody(const RigidBody& other)
    : ComponentOf<RigidBody>(other),
      settings_(other.settings_),
      centerOfMass_(other.centerOfMass_),
      velocity_(other.velocity_),
      angularVelocity_(other.angularVelocity_) {
}

RigidBody::~RigidBody() {
    Release();
}

void RigidBody::OnCreated() {
    service_ = &PhysicsService::Of(OwnerEngine());
    PhysicsWorld& world = service_->World();
    // Works on a local copy, so forcing kinematic below leaves settings_.kinematic intact for
    // ApplyKinematic to read later.
    BodyDesc desc = settings_;
    desc.position = Object().Position();
    desc.rotation = Object().Rotation();
    // Held still until OnEnabled says it is active.
    desc.kinematic = true;
    id_ = world.CreateBody(desc);
    // The centre of mass is kept outside BodyDesc, so it needs its own call once the body exists.
    if (centerOfMass_ != glm::vec3(0.0f)) world.SetCenterOfMass(id_, centerOfMass_);
    RememberPose();
    // Makes the first OnEnabled take the branch that applies velocities set before creation, not
    // the one that resets to rest.
    wasInactive_ = false;
    service_->AddBody(*this);
}

void RigidBody::OnEnabled() {
    if (!id_) return;
    PhysicsWorld& world = service_->World();
    // Comes before the velocity calls, so they reach a body whose kinematic state is already
    // settled.
    ApplyKinematic();
    if (wasInactive_) {
        // Back from a deactivation (a pooled object, typically): at rest where the object is.
        world.SetBodyPose(id_, Object().Position(), Object().Rotation());
        // Keeps the remembered pose equal to the one just given to the world.
        RememberPose();
        world.SetVelocity(id_, glm::vec3(0.0f));
        world.SetAngularVelocity(id_, glm::vec3(0.0f));
    } else if (!settings_.kinematic) {
        world.SetVelocity(id_, velocity_);
        world.SetAngularVelocity(id_, angularVelocity_);
    }
    wasInactive_ = false;
}

void RigidBody::OnDisabled() {
    wasInactive_ = true;
    // Holds the body only if IsActiveAndEnabled() already reports false at this point.
    ApplyKinematic();
}

void RigidBody::OnDestroyed() {
    Release();
}

// Reached from both OnDestroyed and the destructor. Whichever comes second finds service_ null and
// returns.
void RigidBody::Release() {
    if (service_ == nullptr) return;
    PhysicsService* service = service_;
    // Cleared before calling out, so a nested Release returns at once. The local pointer carries
    // the rest of the teardown.
    service_ = nullptr;
    service->RemoveBody(*this);
    if (service->World().IsValid(id_)) service->World().DestroyBody(id_);
    id_ = {};
}

void RigidBody::ApplyKinematic() {
    if (!id_) return;
    // A dynamic body (kinematic false) on an inactive object gets false || true, so it is held.
    // Once active again it gets false || false and is released, with the setting itself unchanged.
    service_->World().SetKinematic(id_, settings_.kinematic || !IsActiveAndEnabled());
}

void RigidBody::RememberPose() {
    lastPosition_ = Object().Position();
    lastRotation_ = Object().Rotation();
}

// --- settings -----------------------------------------------------------------------------------

void RigidBody::SetMass(float mass) {
    settings_.mass = mass;
    if (id_) service_->World().SetMass(id_, mass);
}

void RigidBody::SetKinematic(bool kinematic) {
    settings_.kinematic = kinematic;
    ApplyKinematic();
}

void RigidBody::SetUseGravity(bool useGravity) {
    settings_.useGravity = useGravity;
    if (id_) service_->World().SetUseGravity(id_, useGravity);
}

void RigidBody::SetConstraints(std::uint32_t constraints) {
    settings_.constraints = constraints;
    if (id_) service_->World().SetConstraints(id_, constraints);
}

void RigidBody::SetCenterOfMass(glm::vec3 localCenter) {
    centerOfMass_ = localCenter;
    if (id_) service_->World().SetCenterOfMass(id_, localCenter);
}

void RigidBody::SetDamping(float linear, float angular) {
    settings_.linearDamping = linear;
    settings_.angularDamping = angular;
    if (id_) service_->World().SetDamping(id_, linear, angular);
}

// --- motion -------------------------------------------------------------------------------------

glm::vec3 RigidBody::Velocity() const {
    return id_ ? service_->World().Velocity(id_) : velocity_;
}

void RigidBody::SetVelocity(glm::vec3 velocity) {
    velocity_ = velocity;
    if (id_) service_->World().SetVelocity(id_, velocity);
}

glm::vec3 RigidBody::AngularVelocity() const {
    return id_ ? service_->World().AngularVelocity(id_) : angularVelocity_;
}

void RigidBody::SetAngularVelocity(glm::vec3 angularVelocity) {
    angularVelocity_ = angularVelocity;
    if (id_) service_->World().SetAngularVelocity(id_, angularVelocity);
}

glm::vec3 RigidBody::PointVelocity(glm::vec3 point) const {
    // Before creation the spin is ignored, so every point reports the same linear velocity_.
    return id_ ? service_->World().PointVelocity(id_, point) : velocity_;
}

void RigidBody::AddForce(glm::vec3 force, ForceMode mode) {
    if (id_) service_->World().AddForce(id_, force, mode);
}

void RigidBody::AddForceAtPosition(glm::vec3 force, glm::vec3 point, ForceMode mode) {
    if (id_) service_->World().AddForceAtPosition(id_, force, point, mode);
}

void RigidBody::AddTorque(glm::vec3 torque, ForceMode mode) {
    if (id_) service_->World().AddTorque(id_, torque, mode);
}

void RigidBody::AddExplosionForce(float force, glm::vec3 origin, float radius,
                                  float upwardsModifier, ForceMode mode) {
    if (id_) service_->World().AddExplosionForce(id_, force, origin, radius, upwardsModifier, mode);
}

glm::vec3 RigidBody::Position() const {
    return id_ ? service_->World().BodyPosition(id_) : Object().Position();
}

glm::quat RigidBody::Rotation() const {
    return id_ ? service_->World().BodyRotation(id_) : Object().Rotation();
}

bool RigidBody::IsSleeping() const {
    return id_ && service_->World().IsSleeping(id_);
}

void RigidBody::WakeUp() {
    if (id_) service_->World().WakeUp(id_);
}

}  // namespace engine

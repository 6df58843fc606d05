/*
 * Gives each collider component an entry in the physics world and turns its settings, scaled by
 * its object, into that entry's shape. The base class runs the entry's life: creation builds it on
 * the nearest body, or static without one, and release removes it. Subclasses state their shape
 * twice, in Describe for a new entry and in ApplyShape for an existing one, and the two must
 * agree. Setters store their value first and touch the world only if the entry exists, so values
 * set before creation are picked up by Build.
 */
#include "engine/physics/Colliders.h"

#include <algorithm>
#include <cmath>

#include "engine/base/MeshData.h"
#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsService.h"
#include "engine/physics/RigidBody.h"

namespace engine {

namespace {
// A mirrored object has negative scale; this keeps extents positive.
glm::vec3 Abs(glm::vec3 v) {
    return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)};
}
float Largest(glm::vec3 v) {
    v = Abs(v);
    return std::max({v.x, v.y, v.z});
}
}  // namespace

// --- Collider -----------------------------------------------------------------------------------

Collider::Collider(const Collider& other)
    : Component(other),
      trigger_(other.trigger_),
      exitOnSwitchOff_(other.exitOnSwitchOff_),
      friction_(other.friction_),
      bounciness_(other.bounciness_) {
}

Collider::~Collider() {
    Release();
}

void Collider::OnCreated() {
    service_ = &PhysicsService::Of(OwnerEngine());
    key_ = service_->AddOwner(*this, nullptr);
    service_->AddCollider(*this);
    Build(PhysicsService::NearestBody(Object(), nullptr));
}

void Collider::OnEnabled() {
    if (id_) service_->World().SetEnabled(id_, true);
}

void Collider::OnDisabled() {
    if (id_) service_->World().SetEnabled(id_, false);
}

void Collider::OnDestroyed() {
    Release();
}

// The order matters: DestroyEntry needs service_, and RetireOwner needs key_, so both are cleared
// last. A second call, from the destructor after OnDestroyed, finds service_ null and returns.
void Collider::Release() {
    if (service_ == nullptr) return;
    DestroyEntry();
    service_->RemoveCollider(*this);
    service_->RetireOwner(key_);
    service_ = nullptr;
    key_ = 0;
}

void Collider::DestroyEntry() {
    if (id_ && service_->World().IsValid(id_)) service_->World().DestroyCollider(id_);
    id_ = {};
    body_ = nullptr;
}

// When attached, the body's position and rotation are undone but not its scale, so offsets stay in
// world units. With the body at (10,0,0) turned 90 degrees about Y, a collider at (10,0,-2) gets
// the local position (2,0,0).
void Collider::FramePose(glm::vec3& position, glm::quat& rotation) const {
    position = Object().Position();
    rotation = Object().Rotation();
    if (body_ == nullptr) return;
    const GameObject& bodyObject = body_->Object();
    const glm::quat toLocal = glm::inverse(bodyObject.Rotation());
    position = toLocal * (position - bodyObject.Position());
    rotation = toLocal * rotation;
}

// Drops an existing entry first, so it can also move a collider to another body. body_ must be set
// before FramePose, which reads it to choose between the local and the world frame.
void Collider::Build(RigidBody* body) {
    DestroyEntry();
    body_ = body;
    PhysicsWorld& world = service_->World();
    const GameObject& object = Object();
    lastScale_ = object.LossyScale();
    lastLayer_ = object.Layer();
    FramePose(lastPosition_, lastRotation_);

    ColliderDesc desc;
    Describe(desc, lastScale_);
    desc.body = body != nullptr ? body->Id() : BodyId{};
    desc.position = lastPosition_;
    desc.rotation = lastRotation_;
    desc.trigger = trigger_;
    desc.exitOnSwitchOff = exitOnSwitchOff_;
    // Taken from the component now, so an entry rebuilt while the collider is on does not need
    // another OnEnabled.
    desc.enabled = IsActiveAndEnabled();
    desc.layer = lastLayer_;
    desc.friction = friction_;
    desc.restitution = bounciness_;
    desc.userData = key_;
    id_ = world.CreateCollider(desc);
    // A mesh arrives after creation; the other shapes are already complete.
    if (desc.shape == ColliderShape::Mesh) ApplyShape(world, lastScale_);
    service_->SetOwnerBody(key_, body);
}

RigidBody* Collider::AttachedBody() const {
    // Only live bodies are ever attached, and a body detaches its colliders as it goes.
    return body_;
}

// id_ is set only after service_ and cleared before it, so a set id_ means service_ can be used.
PhysicsWorld* Collider::WorldIfCreated() const {
    return id_ ? &service_->World() : nullptr;
}

// Uses the scale recorded for the entry instead of reading the object's scale again.
void Collider::ShapeChanged() {
    if (PhysicsWorld* world = WorldIfCreated()) ApplyShape(*world, lastScale_);
}

void Collider::SetTrigger(bool trigger) {
    trigger_ = trigger;
    if (PhysicsWorld* world = WorldIfCreated()) world->SetTrigger(id_, trigger);
}

void Collider::SetExitOnSwitchOff(bool report) {
    exitOnSwitchOff_ = report;
    if (PhysicsWorld* world = WorldIfCreated()) world->SetExitOnSwitchOff(id_, report);
}

void Collider::SetMaterial(float friction, float bounciness) {
    friction_ = friction;
    bounciness_ = bounciness;
    if (PhysicsWorld* world = WorldIfCreated()) world->SetMaterial(id_, friction, bounciness);
}

// --- BoxCollider --------------------------------------------------------------------------------

void BoxCollider::SetCenter(glm::vec3 center) {
    SetCenterAndSize(center, size_);
}

void BoxCollider::SetSize(glm::vec3 size) {
    SetCenterAndSize(center_, size);
}

// Stores both values before one ShapeChanged, so the world never sees the new centre with the old
// size.
void BoxCollider::SetCenterAndSize(glm::vec3 center, glm::vec3 size) {
    center_ = center;
    size_ = size;
    ShapeChanged();
}

void BoxCollider::Describe(ColliderDesc& desc, glm::vec3 scale) const {
    desc.shape = ColliderShape::Box;
    // The centre keeps the sign of the scale and the size does not: at x scale -1 a centre at x 1
    // moves to -1 while the width stays positive.
    desc.center = center_ * scale;
    desc.size = Abs(size_ * scale);
}

void BoxCollider::ApplyShape(PhysicsWorld& world, glm::vec3 scale) {
    world.SetBox(Id(), center_ * scale, Abs(size_ * scale));
}

// --- SphereCollider -----------------------------------------------------------------------------

void SphereCollider::SetCenter(glm::vec3 center) {
    center_ = center;
    ShapeChanged();
}

void SphereCollider::SetRadius(float radius) {
    radius_ = radius;
    ShapeChanged();
}

void SphereCollider::Describe(ColliderDesc& desc, glm::vec3 scale) const {
    desc.shape = ColliderShape::Sphere;
    desc.center = center_ * scale;
    // A sphere cannot stretch, so the largest axis wins: radius 0.5 at scale (1,-3,2) becomes 1.5.
    desc.radius = radius_ * Largest(scale);
}

void SphereCollider::ApplyShape(PhysicsWorld& world, glm::vec3 scale) {
    world.SetSphere(Id(), center_ * scale, radius_ * Largest(scale));
}

// --- CapsuleCollider ----------------------------------------------------------------------------

void CapsuleCollider::SetCenter(glm::vec3 center) {
    center_ = center;
    ShapeChanged();
}

void CapsuleCollider::SetRadius(float radius) {
    radius_ = radius;
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
    height_ = height;
    ShapeChanged();
}

void CapsuleCollider::Describe(ColliderDesc& desc, glm::vec3 scale) const {
    desc.shape = ColliderShape::Capsule;
    desc.center = center_ * scale;
    // The caps stay round by taking the wider of X and Z, while Y scales the total height: radius
    // 0.5 and height 2 at scale (2,3,1) become 1 and 6.
    desc.radius = radius_ * std::max(std::fabs(scale.x), std::fabs(scale.z));
    desc.height = height_ * std::fabs(scale.y);
}

void CapsuleCollider::ApplyShape(PhysicsWorld& world, glm::vec3 scale) {
    world.SetCapsule(Id(), center_ * scale,
                     radius_ * std::max(std::fabs(scale.x), std::fabs(scale.z)),
                     height_ * std::fabs(scale.y));
}

// --- MeshCollider -------------------------------------------------------------------------------

void MeshCollider::SetMesh(std::shared_ptr<const MeshData> mesh) {
    // Goes to the world even when the same mesh is given again, without the identity test in
    // ApplyShape; that is how changed triangles are taken over.
    mesh_ = std::move(mesh);
    if (PhysicsWorld* world = WorldIfCreated()) world->SetMesh(Id(), mesh_.get());
}

void MeshCollider::SetConvex(bool convex) {
    if (convex == convex_) return;
    convex_ = convex;
    if (PhysicsWorld* world = WorldIfCreated()) world->SetConvex(Id(), convex);
}

// Carries no triangles; Build sends them through ApplyShape once the entry has an id.
void MeshCollider::Describe(ColliderDesc& desc, glm::vec3) const {
    desc.shape = ColliderShape::Mesh;
    desc.convex = convex_;
}

// A null mesh is passed on to clear the shape, and is tested first because the other conditions
// read mesh_->id. A mesh whose id is 0 is set again on each call, since equal zeros do not count
// as a match.
void MeshCollider::ApplyShape(PhysicsWorld& world, glm::vec3) {
    // Scale changes land here too: a mesh the entry already has is not built again.
    if (mesh_ == nullptr || world.MeshId(Id()) != mesh_->id || mesh_->id == 0) {
        world.SetMesh(Id(), mesh_.get());
    }
}

}  // namespace engine

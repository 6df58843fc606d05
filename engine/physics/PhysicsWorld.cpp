/*
 * Runs the Bullet simulation one step at a time and reads or edits its bodies through generational
 * ids. A body call first looks up its record: an edit through a stale id changes nothing, and a
 * getter answers with a neutral value such as zero or the identity rotation. Bullet places a rigid
 * body at its centre of mass while callers speak of the body's origin, so pose calls convert
 * between the two with the record's centerOfMass. Edits to mass, constraints and the kinematic
 * flag go into the stored description first, and RebuildBody then carries them over to Bullet.
 * Whatever moves a body also calls SyncAttached, so that its colliders follow.
 */
#include "engine/physics/PhysicsWorld.h"

// The world itself (step, gravity, layers) and body edits. Colliders, queries, events and the
// shared state helpers live in the PhysicsWorld*.cpp files beside this one.
#include <algorithm>
#include <vector>

#include "engine/base/Log.h"
#include "engine/physics/PhysicsWorldState.h"
#include "engine/physics/WheelVehicleAction.h"

namespace engine {

// --- PhysicsWorld -----------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld(glm::vec3 gravity) : s_(std::make_unique<State>(*this, gravity)) {
}
// Defaulted here because the unique_ptr can only delete State where State is a complete type.
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::Step(float dt) {
    // Written as a negated comparison so that NaN is turned away along with zero and negative
    // steps. Such a call leaves the events and the step count as they were.
    if (!(dt > 0.0f)) return;
    s_->lastStep = dt;
    for (BodyRec& b : s_->bodies.items) {
        if (!b.alive) continue;
        // Taken before the solver runs, because afterwards the rigid body holds the velocity left
        // over from the impact. ContactEvent promises the speed before the contact was solved.
        b.preVelocity = ToGlm(b.rigid->getLinearVelocity());
        b.preAngular = ToGlm(b.rigid->getAngularVelocity());
        b.preCenter = ToGlm(b.rigid->getWorldTransform().getOrigin());
    }
    // One fixed step exactly: the frame loop owns the accumulator.
    s_->dynamics->stepSimulation(dt, 0, dt);
    // Attached colliders must be at their bodies' new poses before the events are collected.
    for (BodyRec& b : s_->bodies.items)
        if (b.alive) s_->SyncAttached(b);
    s_->CollectEvents();
    ++s_->stats.steps;
}

glm::vec3 PhysicsWorld::Gravity() const {
    return ToGlm(s_->dynamics->getGravity());
}

void PhysicsWorld::SetGravity(glm::vec3 gravity) {
    s_->dynamics->setGravity(ToBt(gravity));
    // Bullet stores gravity per body, and its own world setter passes over sleeping ones. This
    // loop reaches those too and wakes them, since a body left asleep would stay at rest under the
    // new gravity.
    for (BodyRec& b : s_->bodies.items) {
        if (!b.alive || !b.desc.useGravity || b.desc.kinematic) continue;
        b.rigid->setGravity(ToBt(gravity));
        b.rigid->activate(true);
    }
}

PhysicsWorldStats PhysicsWorld::Stats() const {
    return s_->stats;
}

void PhysicsWorld::SetLayerCollision(int a, int b, bool collide) {
    if (!ValidLayer(a) || !ValidLayer(b)) {
        Log::Warning("PhysicsWorld: layer out of range");
        return;
    }
    // The matrix is kept symmetric by editing both rows. For layers 2 and 5, row 2 changes bit 5
    // and row 5 changes bit 2; with a equal to b both lines touch the same bit. The range check
    // above also keeps the shift in LayerBit defined.
    if (collide) {
        s_->matrix[a] |= LayerBit(b);
        s_->matrix[b] |= LayerBit(a);
    } else {
        s_->matrix[a] &= ~LayerBit(b);
        s_->matrix[b] &= ~LayerBit(a);
    }
    s_->RefreshProxies();
}

bool PhysicsWorld::LayersCollide(int a, int b) const {
    if (!ValidLayer(a) || !ValidLayer(b)) return false;
    // Reading one row is enough because SetLayerCollision and ResetLayerCollisions keep both
    // halves equal.
    return (s_->matrix[a] & LayerBit(b)) != 0;
}

void PhysicsWorld::ResetLayerCollisions() {
    s_->matrix.fill(kAllLayers);
    s_->RefreshProxies();
}

LayerMask PhysicsWorld::CollisionMask(int layer) const {
    return ValidLayer(layer) ? s_->matrix[layer] : 0;
}

// --- bodies -----------------------------------------------------------------------------------

BodyId PhysicsWorld::CreateBody(const BodyDesc& desc) {
    BodyRec rec;
    rec.desc = desc;
    rec.serial = s_->nextSerial++;
    const BodyId id = s_->bodies.Add<BodyId>(std::move(rec));
    // Looked up after Add, since the record was moved into the slot and the local one is spent.
    // RebuildBody has to come before SetBodyPose, which works on the Bullet body.
    BodyRec& b = s_->bodies.items[id.index];
    s_->RebuildBody(b);
    SetBodyPose(id, desc.position, desc.rotation);
    return id;
}

void PhysicsWorld::DestroyBody(BodyId id) {
    BodyRec* b = s_->bodies.Get(id);
    if (!b) return State::Stale("body");
    // The vehicle goes first, while the body it drives still exists. A negative slot means the
    // body has none.
    if (b->vehicleSlot >= 0) {
        VehicleRec& v = s_->vehicles.items[static_cast<std::size_t>(b->vehicleSlot)];
        DestroyVehicle(VehicleId{static_cast<std::uint32_t>(b->vehicleSlot), v.generation});
    }
    // A copy, so the loop does not depend on the body's own list while its colliders are being
    // removed.
    const std::vector<std::uint32_t> attached = b->colliders;
    for (std::uint32_t slot : attached) {
        s_->Unsilence(slot);
        s_->RemoveOwnObject(s_->colliders.items[slot]);
        s_->colliders.Remove(slot);
    }
    // Neighbours are woken while the body is still in the world; a sleeping body that rested on it
    // would otherwise hang in the air.
    s_->WakeNear(b->rigid.get());
    s_->dynamics->removeRigidBody(b->rigid.get());
    s_->bodies.Remove(id.index);
}

bool PhysicsWorld::IsValid(BodyId id) const {
    return s_->bodies.Get(id) != nullptr;
}

glm::vec3 PhysicsWorld::BodyPosition(BodyId id) const {
    const BodyRec* b = s_->bodies.Get(id);
    return b ? ToGlm(s_->BodyOrigin(*b).getOrigin()) : glm::vec3(0.0f);
}

glm::quat PhysicsWorld::BodyRotation(BodyId id) const {
    const BodyRec* b = s_->bodies.Get(id);
    // Needs no correction for the centre of mass, which is a pure translation in the body's frame.
    return b ? ToGlm(b->rigid->getWorldTransform().getRotation()) : glm::quat(1, 0, 0, 0);
}

void PhysicsWorld::SetBodyPose(BodyId id, glm::vec3 position, glm::quat rotation) {
    BodyRec* b = s_->bodies.Get(id);
    if (!b) return State::Stale("body");
    // With position (0, 1, 0), no rotation and centerOfMass (0, -0.5, 0), the Bullet body lands at
    // (0, 0.5, 0).
    const btTransform t = btTransform(ToBt(rotation), ToBt(position)) *
                          btTransform(btQuaternion::getIdentity(), ToBt(b->centerOfMass));
    b->rigid->setWorldTransform(t);
    // Setting the interpolation pose as well makes this a jump: a kinematic body gets no velocity
    // from the distance covered. The velocity of a dynamic body is left as it was.
    b->rigid->setInterpolationWorldTransform(t);
    s_->dynamics->updateSingleAabb(b->rigid.get());
    b->rigid->activate(true);
    s_->SyncAttached(*b);
}

void PhysicsWorld::MoveKinematic(BodyId id, glm::vec3 position, glm::quat rotation) {
    BodyRec* b = s_->bodies.Get(id);
    if (!b) return State::Stale("body");
    if (!b->desc.kinematic) return SetBodyPose(id, position, rotation);
    // Bullet derives a kinematic body's velocity from the interpolation pose to this one.
    const btTransform t = btTransform(ToBt(rotation), ToBt(position)) *
                          btTransform(btQuaternion::getIdentity(), ToBt(b->centerOfMass));
    // The interpolation pose is deliberately left behind. A move of 0.1 m before a step of 0.02 s
    // gives the body 5 m/s, which is what it pushes others with.
    b->rigid->setWorldTransform(t);
    s_->SyncAttached(*b);
}

glm::vec3 PhysicsWorld::Velocity(BodyId id) const {
    const BodyRec* b = s_->bodies.Get(id);
    return b ? ToGlm(b->rigid->getLinearVelocity()) : glm::vec3(0.0f);
}

void PhysicsWorld::SetVelocity(BodyId id, glm::vec3 velocity) {
    BodyRec* b = s_->bodies.Get(id);
    if (!b) return State::Stale("body");
    if (b->desc.kinematic) return;
    // The linear factor scales each axis, so an axis with factor 0 gets no velocity.
    b->rigid->setLinearVelocity(ToBt(velocity) * b->rigid->getLinearFactor());
    b->rigid->activate(true);
}

glm::vec3 PhysicsWorld::AngularVelocity(BodyId id) const {
    const BodyRec* b = s_->bodies.Get(id);
    return b ? ToGlm(b->rigid->getAngularVelocity()) : glm::vec3(0.0f);
}

void PhysicsWorld::SetAngularVelocity(BodyId id, glm::vec3 w) {
    BodyRec* b = s_->bodies.Get(id);
    if (!b) return State::Stale("body");
    if (b->desc.kinematic) return;
    b->rigid->setAngularVelocity(ToBt(w) * b->rigid->getAngularFactor());
    b->rigid->activate(true);
}

glm::vec3 PhysicsWorld::PointVelocity(BodyId id, glm::vec3 point) const {
    const BodyRec* b = s_->bodies.Get(id);
    if (!b) return glm::vec3(0.0f);
    // Bullet wants the offset from the centre of mass in world axes and returns v + w × r. With v
    // (1, 0, 0), w (0, 2, 0) and r (0, 0, 3) the result is (7, 0, 0).
    return ToGlm(
        b->rigid->getVelocityInLocalPoint(ToBt(point) - b->rigid->getWorldTransform().getOrigin()));
}

void PhysicsWorld::AddForce(BodyId id, glm::vec3 force, ForceMode mode) {
    BodyRec* b = s_->bodies.Get(id);
    if (!b) return State::Stale("body");
    // Acting at the centre of mass makes the lever arm zero, so the body gets no spin. Kinematic
    // bodies are turned away by the call.
    AddForceAtPosition(id, force, ToGlm(b->rigid->getWorldTransform().getOrigin()), mode);
}

void PhysicsWorld::AddForceAtPosition(BodyId id, glm::vec3 force, glm::vec3 point, ForceMode mode) {
    BodyRec* b = s_->bodies.Get(id);
    if (!b) return State::Stale("body");
    if (b->desc.kinematic) return;
    btRigidBody& r = *b->rigid;
    const btVector3 rel = ToBt(point) - r.getWorldTransform().getOrigin();
    const float mass = std::max(b->desc.mass, 1e-4f);
    btVector3 f = ToBt(force);
    // Bullet divides by mass, so the modes that ignore mass multiply by it first and share the
    // next case. A VelocityChange of 3 on a body of mass 4 becomes an impulse of 12 and adds 3
    // m/s. Forces add up until the next step, while impulses change the velocity at once.
    switch (mode) {
        case ForceMode::Acceleration:
            f *= mass;
            [[fallthrough]];
        case ForceMode::Force:
            r.applyForce(f, rel);
            break;
        case ForceMode::VelocityChange:
            f *= mass;
            [[fallthrough]];
        case ForceMode::Impulse:
            r.applyImpulse(f, rel);
            break;
    }
    r.activate(true);
}

void PhysicsWorld::AddTorque(BodyId id, glm::vec3 torque, ForceMode mode) {
    BodyRec* b = s_->bodies.Get(id);
    if (!b) return State::Stale("body");
    if (b->desc.kinematic) return;
    btRigidBody& r = *b->rigid;
    const btVector3 t = ToBt(torque);
    switch (mode) {
        case ForceMode::Force:
            r.applyTorque(t);
            break;
        case ForceMode::Acceleration: {
            // Angular acceleration ignoring inertia: turned into the torque that gives it.
            const btMatrix3x3 inertia = r.getInvInertiaTensorWorld().inverse();
            r.applyTorque(inertia * t);
            break;
        }
        case ForceMode::Impulse:
            r.applyTorqueImpulse(t);
            break;
        case ForceMode::VelocityChange:
            // Added straight to the angular velocity, bypassing inertia; the angular factor still
            // holds back locked axes.
            r.setAngularVelocity(r.getAngularVelocity() + t * r.getAngularFactor());
            break;
    }
    r.activate(true);
}

void PhysicsWorld::AddExplosionForce(BodyId id, float force, glm::vec3 origin, float radius,
                                     float upwardsModifier, ForceMode mode) {
    BodyRec* b = s_->bodies.Get(id);
    if (!b) return State::Stale("body");
    const glm::vec3 centre = ToGlm(b->rigid->getWorldTransform().getOrigin());
    // The lowered origin only tilts the push upwards; range and falloff use the real one. With the
    // blast at zero, the centre at (3, 0, 0), radius 6, force 100 and upwardsModifier 4, the
    // direction is (0.6, 0.8, 0), the falloff 0.5 and the force (30, 40, 0).
    const glm::vec3 from = origin - glm::vec3(0.0f, upwardsModifier, 0.0f);
    const glm::vec3 offset = centre - from;
    const float distance = glm::length(offset);
    // A radius of zero or less means no limit: the full force applies at any distance.
    if (radius > 0.0f && glm::length(centre - origin) > radius) return;
    const float falloff =
        radius > 0.0f ? std::max(0.0f, 1.0f - glm::length(centre - origin) / radius) : 1.0f;
    // A body sitting exactly on the blast is pushed straight up rather than nowhere.
    const glm::vec3 dir = distance > 1e-6f ? offset / distance : glm::vec3(0.0f, 1.0f, 0.0f);
    AddForce(id, dir * (force * falloff), mode);
}

bool PhysicsWorld::IsKinematic(BodyId id) const {
    const BodyRec* b = s_->bodies.Get(id);
    return b && b->desc.kinematic;
}

void PhysicsWorld::SetKinematic(BodyId id, bool kinematic) {
    BodyRec* b = s_->bodies.Get(id);
    if (!b) return State::Stale("body");
    if (b->desc.kinematic == kinematic) return;
    b->desc.kinematic = kinematic;
    if (kinematic) {
        b->rigid->setLinearVelocity(btVector3(0, 0, 0));
        b->rigid->setAngularVelocity(btVector3(0, 0, 0));
    }
    s_->RebuildBody(*b);
}

bool PhysicsWorld::UsesGravity(BodyId id) const {
    const BodyRec* b = s_->bodies.Get(id);
    return b && b->desc.useGravity;
}

void PhysicsWorld::SetUseGravity(BodyId id, bool useGravity) {
    BodyRec* b = s_->bodies.Get(id);
    if (!b) return State::Stale("body");
    b->desc.useGravity = useGravity;
    // A kinematic body gets zero here whatever the flag says. The flag itself stays in the
    // description, where SetGravity reads it.
    b->rigid->setGravity(useGravity && !b->desc.kinematic ? s_->dynamics->getGravity()
                                                          : btVector3(0, 0, 0));
    b->rigid->activate(true);
}

std::uint32_t PhysicsWorld::Constraints(BodyId id) const {
    const BodyRec* b = s_->bodies.Get(id);
    return b ? b->desc.constraints : 0;
}

void PhysicsWorld::SetConstraints(BodyId id, std::uint32_t constraints) {
    BodyRec* b = s_->bodies.Get(id);
    if (!b) return State::Stale("body");
    b->desc.constraints = constraints;
    s_->RebuildBody(*b);
}

float PhysicsWorld::Mass(BodyId id) const {
    const BodyRec* b = s_->bodies.Get(id);
    return b ? b->desc.mass : 0.0f;
}

void PhysicsWorld::SetMass(BodyId id, float mass) {
    BodyRec* b = s_->bodies.Get(id);
    if (!b) return State::Stale("body");
    b->desc.mass = mass;
    s_->RebuildBody(*b);
}

glm::vec3 PhysicsWorld::CenterOfMass(BodyId id) const {
    const BodyRec* b = s_->bodies.Get(id);
    return b ? b->centerOfMass : glm::vec3(0.0f);
}

void PhysicsWorld::SetCenterOfMass(BodyId id, glm::vec3 localCenter) {
    BodyRec* b = s_->bodies.Get(id);
    if (!b) return State::Stale("body");
    // RebuildBody keeps the body's origin where it is and moves the Bullet body onto the new
    // centre.
    const btTransform origin = s_->BodyOrigin(*b);
    b->centerOfMass = localCenter;
    b->rigid->setWorldTransform(origin *
                                btTransform(btQuaternion::getIdentity(), ToBt(localCenter)));
    s_->RebuildBody(*b);
}

void PhysicsWorld::SetDamping(BodyId id, float linear, float angular) {
    BodyRec* b = s_->bodies.Get(id);
    if (!b) return State::Stale("body");
    b->desc.linearDamping = linear;
    b->desc.angularDamping = angular;
    b->rigid->setDamping(linear, angular);
}

bool PhysicsWorld::IsSleeping(BodyId id) const {
    const BodyRec* b = s_->bodies.Get(id);
    // A stale id reads as not sleeping, so false does not prove that the body exists.
    return b && !b->rigid->isActive();
}

void PhysicsWorld::WakeUp(BodyId id) {
    // Unlike the other edits, a stale id is passed over here without a call to State::Stale.
    if (BodyRec* b = s_->bodies.Get(id)) b->rigid->activate(true);
}

std::uint64_t PhysicsWorld::UserData(BodyId id) const {
    const BodyRec* b = s_->bodies.Get(id);
    return b ? b->desc.userData : 0;
}

void PhysicsWorld::SetUserData(BodyId id, std::uint64_t userData) {
    BodyRec* b = s_->bodies.Get(id);
    if (!b) return State::Stale("body");
    b->desc.userData = userData;
}

}  // namespace engine

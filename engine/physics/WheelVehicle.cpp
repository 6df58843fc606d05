// Vehicle part of PhysicsWorld: wheels on ray-cast suspension with a sideways friction curve.
#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/base/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PhysicsWorldState.h"
#include "engine/physics/WheelVehicleAction.h"

namespace engine {

// Works on the size of the slip and drops its sign, so the caller has to restore the direction of
// the force. stiffness scales the whole curve.
float WheelFrictionCurve::Evaluate(float slip) const {
    const float s = std::abs(slip);
    float value;
    if (extremumSlip > 0.0f && s <= extremumSlip) {
        // Rises with full slope at zero slip and flattens into the extremum.
        const float t = s / extremumSlip;
        // With extremumSlip 0.2 and extremumValue 1, a slip of 0.1 gives t = 0.5 and 0.5 × 1.5 =
        // 0.75. At t = 1 the slope is zero.
        value = extremumValue * t * (2.0f - t);
    } else if (s < asymptoteSlip && asymptoteSlip > extremumSlip) {
        // The branch condition keeps this divisor above zero. When asymptoteSlip is not beyond
        // extremumSlip, the curve jumps straight to asymptoteValue past the extremum.
        const float t = (s - extremumSlip) / (asymptoteSlip - extremumSlip);
        // A smoothstep, flat at both ends, so it joins the extremum and the asymptote without a
        // kink. Halfway from 1 to 0.75 it gives 0.875.
        value = extremumValue + (asymptoteValue - extremumValue) * t * t * (3.0f - 2.0f * t);
    } else {
        value = asymptoteValue;
    }
    return value * stiffness;
}

// The wheel's frame in the world: column 0 is the axle, column 1 up and column 2 the rolling
// direction after steering. A positive angle about +Y turns +Z toward +X. The body slot is indexed
// without a generation check, so the vehicle's body must still occupy it.
btTransform WheelVehicleAction::MountFrame(const PhysicsWorld::State& s, const VehicleRec& v,
                                           const WheelState& w) {
    const BodyRec& b = s.bodies.items[v.body.index];
    const btTransform origin = s.BodyOrigin(b);
    btQuaternion steer(btVector3(0, 1, 0), glm::radians(w.steerDegrees));
    return origin * btTransform(steer, ToBt(w.desc.position));
}

// Bullet's per-step hook. For each enabled wheel it casts a ray down the suspension, turns the
// compression into a load, limits the drive, brake and side forces by that load, and queues one
// impulse. dt must be above zero because speeds and stopping forces divide by it.
void WheelVehicleAction::updateAction(btCollisionWorld*, btScalar dt) {
    VehicleRec& v = state_.vehicles.items[slot_];
    BodyRec& b = state_.bodies.items[v.body.index];
    btRigidBody& body = *b.rigid;
    const btVector3 centre = body.getWorldTransform().getOrigin();
    // Bullet gives static and kinematic bodies an inverse mass of zero. They end up with mass 0
    // here, which idles their wheels in the loop below.
    const float mass = body.getInvMass() > 0.0f ? 1.0f / body.getInvMass() : 0.0f;
    int grounded = 0;
    // Counts contacts left by the previous step, since this step's rays are not cast yet. The
    // minimum of 1 below keeps the later divisions defined when no wheel was down.
    for (WheelState& w : v.wheels)
        grounded += (w.enabled && w.grounded) ? 1 : 0;
    const float wheelsSharing = static_cast<float>(std::max(1, grounded));

    // Every wheel reads the body's motion as it was at the start of the step; the pushes are
    // applied together afterwards. Applied one by one, the suspension push of one wheel rolls the
    // body and the next wheel would fight that roll with its sideways grip, leaving a drift.
    struct Push {
        btVector3 impulse;
        btVector3 at;
    };
    // Up to eight pushes stay on the stack, and only further ones go to the vector.
    Push pushes[8];
    std::vector<Push> extra;
    int pushCount = 0;
    auto push = [&](Push p) {
        if (pushCount < 8)
            pushes[pushCount++] = p;
        else
            extra.push_back(p);
    };
    for (WheelState& w : v.wheels) {
        // An idle wheel keeps its accumulated spin, so its mesh does not snap to another angle.
        // Compression restarts from zero.
        if (!w.enabled || mass <= 0.0f) {
            w.grounded = false;
            w.compression = 0.0f;
            w.angularVelocity = 0.0f;
            continue;
        }
        const btTransform mount = MountFrame(state_, v, w);
        const btVector3 down = -mount.getBasis().getColumn(1);
        // The ray runs from the mount to the bottom of a fully extended wheel, so 0.3 of travel
        // and a radius of 0.4 give 0.7.
        const float reach = w.desc.suspensionDistance + w.desc.radius;
        const btVector3 from = mount.getOrigin(), to = from + down * reach;
        // The first solid thing that is not the car itself and whose layer collides with the car's.
        const LayerMask carMask = state_.matrix[static_cast<std::size_t>(b.layer)];
        const PhysicsWorld::State::RayResult ray = state_.RayClosest(
            from, to,
            [carMask](const ColliderRec& c) {
                return c.desc.enabled && !c.desc.trigger && (carMask & LayerBit(c.desc.layer)) != 0;
            },
            static_cast<int>(v.body.index));
        w.grounded = ray.hit;
        if (!w.grounded) {
            w.compression = 0.0f;
            w.hitDistance = reach;
            // In the air the wheel spins up from its motor and is held by its brake.
            const float inertia =
                std::max(0.5f * w.desc.mass * w.desc.radius * w.desc.radius, 1e-3f);
            // The inertia is that of a solid disc, ½mr², with a floor against division by zero. A
            // 20 kg wheel of radius 0.4 has 1.6, so a torque of 160 adds 100 rad/s each second.
            w.angularVelocity += w.motorTorque / inertia * dt;
            const float brake = w.brakeTorque / inertia * dt;
            // The brake stops the wheel but never reverses it. With a brake step of 5, a speed of
            // 3 becomes 0 and a speed of -8 becomes -3.
            w.angularVelocity = std::abs(w.angularVelocity) <= brake
                                    ? 0.0f
                                    : w.angularVelocity - std::copysign(brake, w.angularVelocity);
            w.spin += w.angularVelocity * dt;
            continue;
        }
        // With a reach of 0.7 and a fraction of 0.8 the ground is 0.56 away, so the compression is
        // 0.14. At rest a spring of 35000 then carries 4900.
        w.hitDistance = ray.fraction * reach;
        const float compression = reach - w.hitDistance;
        // Needs the previous step's compression, so it must run before the stored value is
        // replaced. An airborne wheel left 0 there, so touching down counts as compression from
        // zero.
        const float compressionSpeed = (compression - w.compression) / dt;
        w.compression = compression;
        // On a fast rebound the damper term can outweigh the spring. The floor of zero stops the
        // suspension from pulling the car toward the ground.
        const float load =
            std::max(0.0f, w.desc.spring * compression + w.desc.damper * compressionSpeed);
        const btVector3 normal = ray.normal.normalized();
        const btVector3 point = from.lerp(to, ray.fraction);

        btVector3 forward = mount.getBasis().getColumn(2);
        // Removes the part along the normal, so drive and brake forces act within the contact
        // surface on slopes.
        forward = (forward - normal * forward.dot(normal));
        // A wheel rolling straight along the normal has no direction on the surface, so it gives
        // no push this step, though its contact and compression are already updated.
        if (forward.length2() < 1e-8f) continue;
        forward.normalize();
        const btVector3 side = normal.cross(forward).normalized();  // the wheel's +X on the ground
        // An offset from the centre of mass in world axes, as getVelocityInLocalPoint and
        // applyImpulse expect. computeImpulseDenominator takes the world point instead, so the two
        // must not be swapped.
        const btVector3 rel = point - centre;
        const btVector3 velocity = body.getVelocityInLocalPoint(rel);
        const float vLong = velocity.dot(forward);
        const float vLat = velocity.dot(side);

        // Grip and brakes may at most stop their share of the sliding at the contact in one step.
        // The limit uses the body's effective mass at that point: the contact sits below the
        // centre of mass, and a limit by plain mass would overshoot through the roll and shake
        // the car from side to side.
        const float longMass =
            1.0f / (body.computeImpulseDenominator(point, forward) * wheelsSharing);
        // The denominator is the inverse of the effective mass along that direction. An effective
        // mass of 1000 shared by four wheels leaves 250 for each.
        const float latMass = 1.0f / (body.computeImpulseDenominator(point, side) * wheelsSharing);
        float longitudinal = w.motorTorque / w.desc.radius;
        if (w.brakeTorque > 0.0f) {
            // The force that would cancel the rolling speed in one step. At 0.1 m/s with a share
            // of 250 and dt 0.02 it is 1250, so a brake asking for 5000 is cut to that and cannot
            // push the car backward.
            const float stop = std::abs(vLong) * longMass / dt;
            longitudinal -= std::copysign(std::min(w.brakeTorque / w.desc.radius, stop), vLong);
        }
        const float grip = w.desc.forwardGrip * load;
        // Caps motor and brake force together, so a wheel with little load can neither drive nor
        // brake hard.
        longitudinal = std::clamp(longitudinal, -grip, grip);
        // The slip fed to the curve is the sideways speed at the contact, not an angle or a ratio,
        // so the curve's slip values are speeds as well.
        float lateral = w.desc.sidewaysFriction.Evaluate(vLat) * load;
        lateral = std::min(lateral, std::abs(vLat) * latMass / dt);
        // Evaluate and the cap above work with sizes. The sign is put back here, against the
        // sliding.
        lateral = -std::copysign(lateral, vLat);

        // Multiplying by dt turns the forces into one impulse. The load acts along the ground's
        // normal, not along the suspension.
        push({(normal * load + forward * longitudinal + side * lateral) * dt, rel});
        // On the ground the wheel rolls without slipping and its speed follows the car, replacing
        // whatever it spun up to in the air. At 10 m/s a radius of 0.4 gives 25 rad/s.
        w.angularVelocity = vLong / w.desc.radius;
        w.spin += w.angularVelocity * dt;
    }
    for (int i = 0; i < pushCount; ++i)
        body.applyImpulse(pushes[i].impulse, pushes[i].at);
    for (const Push& p : extra)
        body.applyImpulse(p.impulse, p.at);
}

// --- PhysicsWorld vehicle functions -----------------------------------------------------------

namespace {
// The lookup used by the setters: it reports a stale vehicle or a bad index and returns null. The
// pointer leads into the wheel vector, so use it at once and do not store it.
WheelState* WheelOf(PhysicsWorld::State& s, VehicleId id, int wheel) {
    VehicleRec* v = s.vehicles.Get(id);
    if (!v) {
        PhysicsWorld::State::Stale("vehicle");
        return nullptr;
    }
    if (wheel < 0 || static_cast<std::size_t>(wheel) >= v->wheels.size()) {
        Log::Warning("PhysicsWorld: wheel index out of range");
        return nullptr;
    }
    return &v->wheels[static_cast<std::size_t>(wheel)];
}
// The lookup used by the getters. It stays silent, so reading a destroyed vehicle every frame does
// not fill the log.
const WheelState* WheelOf(const PhysicsWorld::State& s, VehicleId id, int wheel) {
    const VehicleRec* v = s.vehicles.Get(id);
    if (!v || wheel < 0 || static_cast<std::size_t>(wheel) >= v->wheels.size()) return nullptr;
    return &v->wheels[static_cast<std::size_t>(wheel)];
}
}  // namespace

VehicleId PhysicsWorld::CreateVehicle(const VehicleDesc& desc) {
    BodyRec* b = s_->bodies.Get(desc.body);
    if (!b) {
        State::Stale("body");
        return {};
    }
    if (b->vehicleSlot >= 0) {
        Log::Warning("PhysicsWorld: body already carries a vehicle");
        return {};
    }
    VehicleRec rec;
    rec.body = desc.body;
    for (const WheelDesc& wd : desc.wheels) {
        WheelState w;
        w.desc = wd;
        // updateAction divides by the radius, so it must stay above zero. SetWheelRadius applies
        // the same floor.
        w.desc.radius = std::max(wd.radius, 0.01f);
        rec.wheels.push_back(w);
    }
    const VehicleId id = s_->vehicles.Add<VehicleId>(std::move(rec));
    VehicleRec& v = s_->vehicles.items[id.index];
    // Made after Add because it needs the final slot. The action finds its record by index each
    // step, which stays right when the table grows and moves its records.
    v.action = std::make_unique<WheelVehicleAction>(*s_, id.index);
    b->vehicleSlot = static_cast<int>(id.index);
    // Keeps Bullet from putting the car to sleep. The torque setters only store a value and do not
    // wake the body.
    b->rigid->setActivationState(DISABLE_DEACTIVATION);
    return id;
}

void PhysicsWorld::DestroyVehicle(VehicleId id) {
    VehicleRec* v = s_->vehicles.Get(id);
    if (!v) return State::Stale("vehicle");
    // The body may already be gone, in which case only the vehicle's own record is freed.
    if (BodyRec* b = s_->bodies.Get(v->body)) {
        b->vehicleSlot = -1;
        // The force variant is needed because setActivationState does not leave
        // DISABLE_DEACTIVATION. From here on the body may fall asleep again.
        if (!b->desc.kinematic) b->rigid->forceActivationState(ACTIVE_TAG);
    }
    // Resets the record and its action, so v must not be used afterwards. The slot keeps its
    // generation, and the next vehicle placed in it gets a higher one.
    s_->vehicles.Remove(id.index);
}

bool PhysicsWorld::IsValid(VehicleId id) const {
    return s_->vehicles.Get(id) != nullptr;
}

int PhysicsWorld::WheelCount(VehicleId id) const {
    const VehicleRec* v = s_->vehicles.Get(id);
    return v ? static_cast<int>(v->wheels.size()) : 0;
}

void PhysicsWorld::SetMotorTorque(VehicleId id, int wheel, float torque) {
    if (WheelState* w = WheelOf(*s_, id, wheel)) w->motorTorque = torque;
}
void PhysicsWorld::SetBrakeTorque(VehicleId id, int wheel, float torque) {
    // A negative brake would speed up an airborne wheel, because its step is subtracted from the
    // spin.
    if (WheelState* w = WheelOf(*s_, id, wheel)) w->brakeTorque = std::max(0.0f, torque);
}
void PhysicsWorld::SetSteerAngle(VehicleId id, int wheel, float degrees) {
    if (WheelState* w = WheelOf(*s_, id, wheel)) w->steerDegrees = degrees;
}
float PhysicsWorld::MotorTorque(VehicleId id, int wheel) const {
    // as_const selects the silent lookup. Without it the non-const overload, which logs, would be
    // chosen even in this const method.
    const WheelState* w = WheelOf(std::as_const(*s_), id, wheel);
    return w ? w->motorTorque : 0.0f;
}
float PhysicsWorld::BrakeTorque(VehicleId id, int wheel) const {
    const WheelState* w = WheelOf(std::as_const(*s_), id, wheel);
    return w ? w->brakeTorque : 0.0f;
}
float PhysicsWorld::SteerAngle(VehicleId id, int wheel) const {
    const WheelState* w = WheelOf(std::as_const(*s_), id, wheel);
    return w ? w->steerDegrees : 0.0f;
}
float PhysicsWorld::Rpm(VehicleId id, int wheel) const {
    const WheelState* w = WheelOf(std::as_const(*s_), id, wheel);
    // Radians per second to turns per minute: 25 rad/s gives about 239.
    return w ? w->angularVelocity * 60.0f / (2.0f * glm::pi<float>()) : 0.0f;
}
float PhysicsWorld::WheelRadius(VehicleId id, int wheel) const {
    const WheelState* w = WheelOf(std::as_const(*s_), id, wheel);
    return w ? w->desc.radius : 0.0f;
}
void PhysicsWorld::SetWheelRadius(VehicleId id, int wheel, float radius) {
    if (WheelState* w = WheelOf(*s_, id, wheel)) w->desc.radius = std::max(radius, 0.01f);
}
WheelFrictionCurve PhysicsWorld::SidewaysFriction(VehicleId id, int wheel) const {
    const WheelState* w = WheelOf(std::as_const(*s_), id, wheel);
    return w ? w->desc.sidewaysFriction : WheelFrictionCurve{};
}
void PhysicsWorld::SetSidewaysFriction(VehicleId id, int wheel, const WheelFrictionCurve& curve) {
    if (WheelState* w = WheelOf(*s_, id, wheel)) w->desc.sidewaysFriction = curve;
}
void PhysicsWorld::SetWheelEnabled(VehicleId id, int wheel, bool enabled) {
    if (WheelState* w = WheelOf(*s_, id, wheel)) w->enabled = enabled;
}
bool PhysicsWorld::IsWheelEnabled(VehicleId id, int wheel) const {
    const WheelState* w = WheelOf(std::as_const(*s_), id, wheel);
    return w && w->enabled;
}
bool PhysicsWorld::IsWheelGrounded(VehicleId id, int wheel) const {
    const WheelState* w = WheelOf(std::as_const(*s_), id, wheel);
    // The grounded flag of a wheel just disabled is cleared only in the next step, so enabled is
    // tested as well.
    return w && w->enabled && w->grounded;
}

WheelPose PhysicsWorld::WorldPose(VehicleId id, int wheel) const {
    const WheelState* w = WheelOf(std::as_const(*s_), id, wheel);
    if (!w) return {};
    // Get cannot return null here, since WheelOf has already accepted the same id.
    const VehicleRec& v = *s_->vehicles.Get(id);
    const btTransform mount = WheelVehicleAction::MountFrame(*s_, v, *w);
    // Distance from the mount down to the wheel's centre. A hit at 0.56 with a radius of 0.4 gives
    // 0.16, and the clamp keeps the centre within the suspension travel. An airborne wheel hangs
    // at full travel instead.
    const float travel =
        std::clamp(w->hitDistance - w->desc.radius, 0.0f, w->desc.suspensionDistance);
    const btVector3 down = -mount.getBasis().getColumn(1);
    WheelPose pose;
    pose.position =
        ToGlm(mount.getOrigin() + down * (w->grounded ? travel : w->desc.suspensionDistance));
    const btQuaternion spin(btVector3(1, 0, 0), w->spin);
    // The spin is multiplied on the right, so the wheel turns about its already steered axle.
    pose.rotation = ToGlm(mount.getRotation() * spin);
    return pose;
}

}  // namespace engine

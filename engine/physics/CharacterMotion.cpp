// Controller part of PhysicsWorld: a capsule moved by sweeps, with collide-and-slide, steps,
// slope limits and a ground test. Moves happen when asked, not during Step, so a rule that moves
// its character in a physics-step hook sees the result at once.
#include <algorithm>
#include <cmath>
#include <glm/vec2.hpp>

#include "engine/base/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PhysicsWorldState.h"

namespace engine {

namespace {
constexpr int kSlideIterations = 4;
const glm::vec3 kUp{0.0f, 1.0f, 0.0f};

struct SweepHit {
    bool hit = false;
    float fraction = 1.0f;
    glm::vec3 normal{0.0f};
    glm::vec3 point{0.0f};
};

/// The first solid thing the capsule meets that its layer collides with.
struct CapsuleSweep final : btCollisionWorld::ClosestConvexResultCallback {
    CapsuleSweep(const PhysicsWorld::State& s, const btCollisionObject* self, int layer)
        : ClosestConvexResultCallback(btVector3(0, 0, 0), btVector3(0, 0, 0)),
          state(s),
          me(self),
          layerBit(layer) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (o == me) return false;
        if (o->getUserIndex2() == static_cast<int>(OwnerKind::Collider) &&
            state.colliders.items[static_cast<std::size_t>(o->getUserIndex())].desc.trigger)
            return false;
        return (state.matrix[layerBit] & LayerBit(state.ObjectLayer(o))) != 0;
    }
    const PhysicsWorld::State& state;
    const btCollisionObject* me;
    int layerBit;
};

class Mover {
public:
    Mover(PhysicsWorld::State& s, ControllerRec& c)
        : s_(s), c_(c), object_(s.colliders.items[c.colliderSlot].object.get()) {
        cosSlope_ = std::cos(glm::radians(std::clamp(c.desc.slopeLimitDegrees, 0.0f, 90.0f)));
    }

    SweepHit Sweep(glm::vec3 from, glm::vec3 delta) const {
        SweepHit result;
        if (glm::dot(delta, delta) < 1e-12f) return result;
        CapsuleSweep cb(s_, object_, Layer());
        const btTransform a(btQuaternion::getIdentity(), ToBt(from));
        const btTransform b(btQuaternion::getIdentity(), ToBt(from + delta));
        s_.dynamics->convexSweepTest(c_.sweepShape.get(), a, b, cb, 0.0f);
        if (cb.hasHit()) {
            result.hit = true;
            result.fraction = cb.m_closestHitFraction;
            result.normal = glm::normalize(ToGlm(cb.m_hitNormalWorld));
            result.point = ToGlm(cb.m_hitPointWorld);
        }
        return result;
    }

    bool Walkable(glm::vec3 n) const { return n.y >= cosSlope_ - 1e-4f; }

    /// The capsule collider's layer: SetLayer edits the collider record, so that is the one
    /// every sweep reads.
    int Layer() const { return s_.colliders.items[c_.colliderSlot].desc.layer; }

    /// The first surface a ray straight down from `top` to `bottom` meets that the capsule
    /// would stand on.
    PhysicsWorld::State::RayResult Down(glm::vec3 top, glm::vec3 bottom) const {
        const int layer = Layer();
        return s_.RayClosest(ToBt(top), ToBt(bottom), [&](const ColliderRec& c) {
            return c.desc.enabled && !c.desc.trigger && c.controllerSlot < 0 &&
                   (s_.matrix[static_cast<std::size_t>(layer)] & LayerBit(c.desc.layer)) != 0;
        });
    }

    /// Height of the surface where the capsule touches what a downward sweep hit. The capsule's
    /// lowest point lies below an edge it rests on, and the sweep's own contact is only as exact
    /// as its tolerance, so a ray finds the surface itself: straight down at the contact, moved a
    /// centimetre past an edge onto the top it belongs to.
    float ContactHeight(glm::vec3 from, glm::vec3 delta, const SweepHit& h) const {
        const float r = c_.desc.radius;
        const glm::vec3 centre = from + delta * h.fraction - kUp * (c_.desc.height * 0.5f - r);
        glm::vec3 at = centre - h.normal * r;
        const glm::vec2 side(h.normal.x, h.normal.z);
        const float sideLength = glm::length(side);
        if (sideLength > 1e-3f) {
            at.x -= side.x / sideLength * 0.01f;
            at.z -= side.y / sideLength * 0.01f;
        }
        const glm::vec3 top(at.x, centre.y, at.z);
        const PhysicsWorld::State::RayResult ray = Down(top, top - kUp * (r + 0.1f));
        if (ray.hit) return centre.y - ray.fraction * (r + 0.1f);
        return at.y;
    }

    /// The normal of the surface under a point the capsule landed on. The capsule's round bottom
    /// meets a ledge's edge at a tilt although the ledge is flat; a short ray straight down at
    /// the touching point finds the surface itself.
    glm::vec3 SurfaceNormal(const SweepHit& h) const {
        const PhysicsWorld::State::RayResult probe =
            Down(h.point + kUp * 0.05f, h.point - kUp * 0.05f);
        if (probe.hit) {
            const glm::vec3 n = glm::normalize(ToGlm(probe.normal));
            if (n.y > 0.0f) return n;
        }
        return h.normal;
    }

    /// Moves straight along `delta` until something blocks; returns the hit.
    SweepHit Travel(glm::vec3& pos, glm::vec3 delta) const {
        const SweepHit h = Sweep(pos, delta);
        if (!h.hit) {
            pos += delta;
            return h;
        }
        const float length = glm::length(delta);
        const float travel = std::max(0.0f, h.fraction * length - c_.desc.skinWidth);
        pos += delta / length * travel;
        return h;
    }

    /// Horizontal collide-and-slide. Steep surfaces act as vertical walls so sliding never
    /// lifts the capsule up a slope it may not climb.
    void Slide(glm::vec3& pos, glm::vec3 delta, std::uint32_t& flags) const {
        glm::vec3 planes[kSlideIterations];
        int planeCount = 0;
        for (int i = 0; i < kSlideIterations && glm::dot(delta, delta) > 1e-10f; ++i) {
            const glm::vec3 before = pos;
            const SweepHit h = Travel(pos, delta);
            if (!h.hit) return;
            const float length = glm::length(delta);
            const float moved = glm::length(pos - before);
            glm::vec3 remaining = delta / length * std::max(0.0f, length - moved);
            glm::vec3 n = h.normal;
            if (n.y > 0.7f && Walkable(n)) {
                flags |= kCollidedBelow;
            } else if (n.y < -0.7f) {
                flags |= kCollidedAbove;
            } else {
                flags |= kCollidedSides;
            }
            if (!Walkable(n)) {
                n.y = 0.0f;
                if (glm::dot(n, n) < 1e-8f) return;
                n = glm::normalize(n);
            }
            remaining -= n * std::min(0.0f, glm::dot(remaining, n));
            // Into a crease of two walls: follow their common edge only.
            for (int p = 0; p < planeCount; ++p) {
                if (glm::dot(remaining, planes[p]) < 0.0f) {
                    glm::vec3 edge = glm::cross(planes[p], n);
                    if (glm::dot(edge, edge) < 1e-8f) return;
                    edge = glm::normalize(edge);
                    remaining = edge * glm::dot(edge, remaining);
                }
            }
            planes[planeCount++] = n;
            delta = remaining;
        }
    }

    struct Result {
        glm::vec3 position{0.0f};
        std::uint32_t flags = 0;
        bool grounded = false;
        bool landedSteep = false;
        float groundHeight = 0.0f;  ///< height of the point stood on, when grounded
    };

    /// `groundHeight`: the height of the ground the move starts from (the last one stood on).
    Result Run(glm::vec3 start, glm::vec3 displacement, bool allowStep, float groundHeight) const {
        Result r;
        glm::vec3 pos = start;
        const float rise = std::max(0.0f, displacement.y);
        const glm::vec3 horizontal(displacement.x, 0.0f, displacement.z);
        const float step =
            allowStep && glm::dot(horizontal, horizontal) > 1e-10f ? c_.desc.stepOffset : 0.0f;
        // Up: the step height and any upward part of the move.
        const glm::vec3 beforeUp = pos;
        const SweepHit up = Travel(pos, kUp * (step + rise));
        if (up.hit && rise > 0.0f) r.flags |= kCollidedAbove;
        const float movedUp = pos.y - beforeUp.y;
        Slide(pos, horizontal, r.flags);
        // Down: back by the step taken plus any downward part of the move. A capsule resting on
        // the ground hovers up to a skin above it and one frame's fall can be far smaller than
        // that, so unless the move goes up, the sweep reaches two skins further than the drop:
        // ground found there is stood on (and closed in up to a skin) without falling faster.
        const float drop = std::max(0.0f, movedUp - displacement.y);
        const float probe = displacement.y <= 0.0f ? 2.0f * c_.desc.skinWidth : 0.0f;
        if (drop + probe > 0.0f) {
            glm::vec3 from = pos;
            const glm::vec3 sweep = -kUp * (drop + probe);
            SweepHit down = Sweep(from, sweep);
            if (down.hit && down.normal.y < 0.2f) {
                // A graze along a wall the capsule stands against (within the sweep's tolerance):
                // nothing to stand on. Step off the wall by a skin and look again.
                glm::vec3 away(down.normal.x, 0.0f, down.normal.z);
                if (glm::dot(away, away) > 1e-8f) {
                    from += glm::normalize(away) * c_.desc.skinWidth;
                    pos = from;
                    down = Sweep(from, sweep);
                }
            }
            if (down.hit) {
                const float distance = down.fraction * (drop + probe);
                pos.y -= std::clamp(distance - c_.desc.skinWidth, 0.0f, drop);
            } else {
                pos.y -= drop;
            }
            // A step counts only when the point stood on is within the step offset of the
            // ground the move started from.
            const float contact = down.hit ? ContactHeight(from, sweep, down) : 0.0f;
            const bool tooHigh =
                step > 0.0f && down.hit && contact - groundHeight > c_.desc.stepOffset + 1e-4f;
            if (tooHigh) {
                r.landedSteep = true;
            } else if (down.hit) {
                if (Walkable(down.normal) || Walkable(SurfaceNormal(down))) {
                    r.grounded = true;
                    r.groundHeight = contact;
                    r.flags |= kCollidedBelow;
                } else {
                    r.landedSteep = true;
                    r.flags |= kCollidedSides;
                }
            }
        }
        r.position = pos;
        return r;
    }

    /// Pushes the capsule out of anything it overlaps (after a teleport or a body moved into it).
    glm::vec3 Depenetrate(glm::vec3 pos) const {
        struct Push final : btCollisionWorld::ContactResultCallback {
            Push(const PhysicsWorld::State& s, const btCollisionObject* self, int layer)
                : state(s), me(self), layerIndex(layer) {}
            bool needsCollision(btBroadphaseProxy* proxy) const override {
                const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
                if (o == me) return false;
                if (o->getUserIndex2() == static_cast<int>(OwnerKind::Collider) &&
                    state.colliders.items[static_cast<std::size_t>(o->getUserIndex())].desc.trigger)
                    return false;
                return (state.matrix[layerIndex] & LayerBit(state.ObjectLayer(o))) != 0;
            }
            btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int,
                                     int, const btCollisionObjectWrapper*, int, int) override {
                if (cp.getDistance() >= -1e-4f) return 0;
                // Bullet's normal points from object 1 toward object 0.
                btVector3 n = cp.m_normalWorldOnB;
                if (w0->getCollisionObject() != me) n = -n;
                const btVector3 push = n * -cp.getDistance();
                if (push.length2() > best.length2()) best = push;
                return 0;
            }
            const PhysicsWorld::State& state;
            const btCollisionObject* me;
            int layerIndex;
            btVector3 best{0, 0, 0};
        };
        for (int i = 0; i < 4; ++i) {
            object_->setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(pos)));
            Push push(s_, object_, Layer());
            s_.dynamics->contactTest(object_, push);
            if (push.best.length2() < 1e-10f) break;
            pos += ToGlm(push.best) * 1.01f;
        }
        return pos;
    }

private:
    PhysicsWorld::State& s_;
    ControllerRec& c_;
    btCollisionObject* object_;
    float cosSlope_ = 0.7f;
};
}  // namespace

ControllerId PhysicsWorld::CreateController(const ControllerDesc& desc) {
    ControllerRec rec;
    rec.desc = desc;
    rec.desc.radius = std::max(desc.radius, 0.01f);
    rec.desc.height = std::max(desc.height, 2.0f * rec.desc.radius);
    rec.desc.skinWidth = std::max(desc.skinWidth, 0.001f);
    rec.position = desc.position;
    const float cylinder = rec.desc.height - 2.0f * rec.desc.radius;
    rec.sweepShape = std::make_unique<btCapsuleShape>(rec.desc.radius, cylinder);
    const ControllerId id = s_->controllers.Add<ControllerId>(std::move(rec));

    ColliderDesc cd;
    cd.shape = ColliderShape::Capsule;
    cd.radius = s_->controllers.items[id.index].desc.radius;
    cd.height = s_->controllers.items[id.index].desc.height;
    cd.layer = desc.layer;
    cd.userData = desc.userData;
    ColliderRec crec;
    crec.desc = cd;
    crec.serial = s_->nextSerial++;
    crec.controllerSlot = static_cast<int>(id.index);
    const ColliderId collider = s_->colliders.Add<ColliderId>(std::move(crec));
    ColliderRec& c = s_->colliders.items[collider.index];
    s_->BuildPrimitive(c);
    s_->controllers.items[id.index].colliderSlot = collider.index;
    s_->UpdateCollisionPresence(c);
    return id;
}

void PhysicsWorld::DestroyController(ControllerId id) {
    ControllerRec* c = s_->controllers.Get(id);
    if (!c) return State::Stale("controller");
    const std::uint32_t colliderSlot = c->colliderSlot;
    s_->DestroyColliderSlot(colliderSlot);
    s_->controllers.Remove(id.index);
}

bool PhysicsWorld::IsValid(ControllerId id) const {
    return s_->controllers.Get(id) != nullptr;
}

std::uint32_t PhysicsWorld::Move(ControllerId id, glm::vec3 displacement) {
    ControllerRec* c = s_->controllers.Get(id);
    if (!c) {
        State::Stale("controller");
        return kCollidedNone;
    }
    if (!c->enabled) return kCollidedNone;
    ColliderRec& collider = s_->colliders.items[c->colliderSlot];
    if (!collider.inWorld) return kCollidedNone;
    Mover mover(*s_, *c);
    const glm::vec3 start = mover.Depenetrate(c->position);
    // Without a ground stood on, steps are off; the height then only matters as a fallback.
    const float ground = c->grounded ? c->groundHeight : start.y - c->desc.height * 0.5f;
    Mover::Result r = mover.Run(start, displacement, c->grounded, ground);
    if (r.landedSteep) {
        // The step carried the capsule onto a slope it may not stand on, or onto a ledge higher
        // than the step offset: take the move without it.
        r = mover.Run(start, displacement, false, ground);
    }
    c->velocity = (r.position - c->position) / s_->lastStep;
    c->position = r.position;
    c->grounded = r.grounded;
    c->groundHeight = r.groundHeight;
    s_->PlaceOwnObject(collider);
    return r.flags;
}

bool PhysicsWorld::IsGrounded(ControllerId id) const {
    const ControllerRec* c = s_->controllers.Get(id);
    return c && c->enabled && c->grounded;
}

glm::vec3 PhysicsWorld::ControllerPosition(ControllerId id) const {
    const ControllerRec* c = s_->controllers.Get(id);
    return c ? c->position : glm::vec3(0.0f);
}

void PhysicsWorld::SetControllerPosition(ControllerId id, glm::vec3 position) {
    ControllerRec* c = s_->controllers.Get(id);
    if (!c) return State::Stale("controller");
    c->position = position;
    c->velocity = glm::vec3(0.0f);
    c->grounded = false;
    s_->PlaceOwnObject(s_->colliders.items[c->colliderSlot]);
}

void PhysicsWorld::SetControllerEnabled(ControllerId id, bool enabled) {
    ControllerRec* c = s_->controllers.Get(id);
    if (!c) return State::Stale("controller");
    if (c->enabled == enabled) return;
    c->enabled = enabled;
    if (!enabled) {
        c->grounded = false;
        s_->Silence(c->colliderSlot);
    }
    s_->UpdateCollisionPresence(s_->colliders.items[c->colliderSlot]);
}

bool PhysicsWorld::IsControllerEnabled(ControllerId id) const {
    const ControllerRec* c = s_->controllers.Get(id);
    return c && c->enabled;
}

ColliderId PhysicsWorld::ControllerCollider(ControllerId id) const {
    const ControllerRec* c = s_->controllers.Get(id);
    return c ? s_->ColliderIdOf(c->colliderSlot) : ColliderId{};
}

glm::vec3 PhysicsWorld::ControllerVelocity(ControllerId id) const {
    const ControllerRec* c = s_->controllers.Get(id);
    return c ? c->velocity : glm::vec3(0.0f);
}

}  // namespace engine

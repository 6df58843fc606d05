#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "engine/base/Log.h"
#include "engine/base/MeshData.h"
#include "engine/physics/MeshShapeNative.h"
#include "engine/physics/PhysicsWorldState.h"
#include "engine/physics/WheelVehicleAction.h"

namespace engine {

namespace {
// Contacts Bullet keeps alive up to its breaking threshold; a pair counts as touching only
// while a point is at most this far apart.
constexpr float kTouchDistance = 0.01f;

bool ValidLayer(int layer) {
    return layer >= 0 && layer < kLayerCount;
}
}  // namespace

/// Broadphase filter: the layer matrix, no pairs between two static objects, none between a body
/// and its own trigger volumes.
class LayerFilter final : public btOverlapFilterCallback {
public:
    explicit LayerFilter(const PhysicsWorld::State& state) : state_(state) {}
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        return state_.PairAllowed(static_cast<const btCollisionObject*>(p0->m_clientObject),
                                  static_cast<const btCollisionObject*>(p1->m_clientObject));
    }

private:
    const PhysicsWorld::State& state_;
};

btCollisionShape* ColliderRec::Shape() const {
    if (desc.shape == ColliderShape::Mesh) return mesh ? mesh->native().shape() : nullptr;
    return primitive.get();
}

PhysicsWorld::State::State(PhysicsWorld& owner, glm::vec3 gravity) : world(owner) {
    config = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher = std::make_unique<btCollisionDispatcher>(config.get());
    broadphase = std::make_unique<btDbvtBroadphase>();
    solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    dynamics = std::make_unique<btDiscreteDynamicsWorld>(dispatcher.get(), broadphase.get(),
                                                         solver.get(), config.get());
    dynamics->setGravity(ToBt(gravity));
    filter = std::make_unique<LayerFilter>(*this);
    dynamics->getPairCache()->setOverlapFilterCallback(filter.get());
    matrix.fill(kAllLayers);
    // Wheels push the body before Bullet integrates the step, so the suspension meets gravity
    // inside one step instead of one step late (which leaves a car at rest shaking).
    dynamics->setInternalTickCallback(
        [](btDynamicsWorld* w, btScalar dt) {
            auto* self = static_cast<State*>(w->getWorldUserInfo());
            for (VehicleRec& v : self->vehicles.items)
                if (v.alive && v.action) v.action->updateAction(w, dt);
        },
        this, true);
}

PhysicsWorld::State::~State() {
    // Bullet objects refer to each other: take everything out of the world before freeing it.
    for (auto& c : colliders.items)
        if (c.alive && c.inWorld && c.object) dynamics->removeCollisionObject(c.object.get());
    for (auto& b : bodies.items)
        if (b.alive && b.rigid) dynamics->removeRigidBody(b.rigid.get());
}

void PhysicsWorld::State::Stale(std::string_view kind) {
    Log::Warning(std::string("PhysicsWorld: stale ") + std::string(kind) + " id");
}

ColliderHit PhysicsWorld::State::HitOf(const ColliderRec& c) const {
    return ColliderHit{ColliderIdOf(static_cast<std::uint32_t>(&c - colliders.items.data())),
                       c.desc.body, c.desc.userData};
}

int PhysicsWorld::State::ObjectLayer(const btCollisionObject* o) const {
    const int slot = o->getUserIndex();
    if (o->getUserIndex2() == static_cast<int>(OwnerKind::Body)) return bodies.items[slot].layer;
    return colliders.items[slot].desc.layer;
}

bool PhysicsWorld::State::ObjectIsStatic(const btCollisionObject* o) const {
    if (o->getUserIndex2() == static_cast<int>(OwnerKind::Body)) return false;
    const ColliderRec& c = colliders.items[o->getUserIndex()];
    return c.desc.body.IsNull() && c.controllerSlot < 0;
}

bool PhysicsWorld::State::ObjectBelongsTo(const btCollisionObject* o, int bodySlot) const {
    if (o->getUserIndex2() == static_cast<int>(OwnerKind::Body))
        return o->getUserIndex() == bodySlot;
    const ColliderRec& c = colliders.items[o->getUserIndex()];
    return !c.desc.body.IsNull() && static_cast<int>(c.bodySlot) == bodySlot;
}

bool PhysicsWorld::State::PairAllowed(const btCollisionObject* a,
                                      const btCollisionObject* b) const {
    if ((matrix[ObjectLayer(a)] & LayerBit(ObjectLayer(b))) == 0) return false;
    const bool staticA = ObjectIsStatic(a), staticB = ObjectIsStatic(b);
    if (staticA && staticB) return false;
    // A controller sweeps against the static world itself; a pair with a static solid would only
    // cost manifolds nobody reads.
    auto isController = [this](const btCollisionObject* o) {
        return o->getUserIndex2() == static_cast<int>(OwnerKind::Collider) &&
               colliders.items[o->getUserIndex()].controllerSlot >= 0;
    };
    auto isTrigger = [this](const btCollisionObject* o) {
        return o->getUserIndex2() == static_cast<int>(OwnerKind::Collider) &&
               colliders.items[o->getUserIndex()].desc.trigger;
    };
    if ((isController(a) && staticB && !isTrigger(b)) ||
        (isController(b) && staticA && !isTrigger(a)))
        return false;
    int bodyA = -1;
    if (a->getUserIndex2() == static_cast<int>(OwnerKind::Body))
        bodyA = a->getUserIndex();
    else if (!colliders.items[a->getUserIndex()].desc.body.IsNull())
        bodyA = static_cast<int>(colliders.items[a->getUserIndex()].bodySlot);
    return bodyA < 0 || !ObjectBelongsTo(b, bodyA);
}

btTransform PhysicsWorld::State::BodyOrigin(const BodyRec& b) const {
    btTransform comOffset(btQuaternion::getIdentity(), ToBt(-b.centerOfMass));
    return b.rigid->getWorldTransform() * comOffset;
}

btTransform PhysicsWorld::State::ColliderShapeWorld(const ColliderRec& c) const {
    btTransform local(ToBt(c.desc.rotation), ToBt(c.desc.position));
    btTransform centre(btQuaternion::getIdentity(), ToBt(c.desc.center));
    if (c.controllerSlot >= 0) {
        return btTransform(btQuaternion::getIdentity(),
                           ToBt(controllers.items[c.controllerSlot].position));
    }
    if (c.desc.body.IsNull()) return local * centre;
    return BodyOrigin(bodies.items[c.bodySlot]) * local * centre;
}

void PhysicsWorld::State::PlaceOwnObject(ColliderRec& c) {
    if (!c.object) return;
    c.object->setWorldTransform(ColliderShapeWorld(c));
    c.object->setInterpolationWorldTransform(c.object->getWorldTransform());
    if (c.inWorld) dynamics->updateSingleAabb(c.object.get());
}

void PhysicsWorld::State::WakeNear(const btCollisionObject* object) {
    // Bullet never wakes a sleeping body when the world around it changes; a body resting on a
    // collider that shrinks, moves or goes away must notice, or it would float.
    struct Waker final : btBroadphaseAabbCallback {
        bool process(const btBroadphaseProxy* proxy) override {
            auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
            if (o->getInternalType() == btCollisionObject::CO_RIGID_BODY &&
                !o->isStaticOrKinematicObject())
                o->activate(true);
            return true;
        }
    } waker;
    // The box the broadphase holds: the object's shape may already be on its way out.
    const btBroadphaseProxy* proxy = object->getBroadphaseHandle();
    if (!proxy) return;
    const btVector3 slack(0.05f, 0.05f, 0.05f);
    broadphase->aabbTest(proxy->m_aabbMin - slack, proxy->m_aabbMax + slack, waker);
}

void PhysicsWorld::State::RemoveOwnObject(ColliderRec& c) {
    if (!c.inWorld) return;
    WakeNear(c.object.get());
    dynamics->removeCollisionObject(c.object.get());
    c.inWorld = false;
}

void PhysicsWorld::State::BuildPrimitive(ColliderRec& c) {
    // Bullet still points at the old shape until the collider is re-added: keep it until then.
    c.retired = std::move(c.primitive);
    const ColliderDesc& d = c.desc;
    switch (d.shape) {
        case ColliderShape::Box: {
            const glm::vec3 half = glm::max(glm::abs(d.size) * 0.5f, glm::vec3(0.0f));
            if (half.x <= 0.0f && half.y <= 0.0f && half.z <= 0.0f) return;
            // A flat box keeps a sliver of thickness; Bullet's box margin must fit inside it.
            const glm::vec3 h = glm::max(half, glm::vec3(0.0005f));
            auto box = std::make_unique<btBoxShape>(ToBt(h));
            box->setMargin(std::min(0.04f, std::min(h.x, std::min(h.y, h.z))));
            c.primitive = std::move(box);
            return;
        }
        case ColliderShape::Sphere:
            if (d.radius > 0.0f) c.primitive = std::make_unique<btSphereShape>(d.radius);
            return;
        case ColliderShape::Capsule: {
            if (d.radius <= 0.0f) return;
            const float cylinder = std::max(0.0f, d.height - 2.0f * d.radius);
            c.primitive = std::make_unique<btCapsuleShape>(d.radius, cylinder);
            return;
        }
        case ColliderShape::Mesh:
            return;
    }
}

void PhysicsWorld::State::RebuildBody(BodyRec& b) {
    // The compound is rebuilt from scratch so its children stay in collider creation order.
    const btTransform origin = b.rigid ? BodyOrigin(b) : btTransform::getIdentity();
    auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(b.colliders.size()));
    b.childColliders.clear();
    b.layer = 0;
    bool layerSet = false;
    for (std::uint32_t slot : b.colliders) {
        ColliderRec& c = colliders.items[slot];
        if (!c.Solid()) continue;
        if (!layerSet) {
            b.layer = c.desc.layer;
            layerSet = true;
        }
        btCollisionShape* shape = c.Shape();
        if (!c.desc.enabled || !shape) continue;
        btTransform local(ToBt(c.desc.rotation), ToBt(c.desc.position - b.centerOfMass));
        btTransform centre(btQuaternion::getIdentity(), ToBt(c.desc.center));
        compound->addChildShape(local * centre, shape);
        b.childColliders.push_back(slot);
    }
    // One convex collider sitting on the body's centre is handed to Bullet as it is: a compound
    // of one child costs several times as much per contact and settles worse.
    b.direct = compound->getNumChildShapes() == 1 && compound->getChildShape(0)->isConvex() &&
               compound->getChildTransform(0) == btTransform::getIdentity();
    btCollisionShape* bodyShape = b.direct ? compound->getChildShape(0) : compound.get();
    const bool kinematic = b.desc.kinematic;
    const float mass = kinematic ? 0.0f : std::max(b.desc.mass, 1e-4f);
    btVector3 inertia(0, 0, 0);
    if (!kinematic) {
        if (compound->getNumChildShapes() > 0)
            bodyShape->calculateLocalInertia(mass, inertia);
        else
            inertia = btVector3(mass, mass, mass) / 6.0f;
    }
    btTransform com = origin * btTransform(btQuaternion::getIdentity(), ToBt(b.centerOfMass));
    if (b.rigid) {
        WakeNear(b.rigid.get());
        dynamics->removeRigidBody(b.rigid.get());
        b.rigid->setCollisionShape(bodyShape);
        b.rigid->setMassProps(mass, inertia);
        b.rigid->updateInertiaTensor();
        b.rigid->setWorldTransform(com);
        b.rigid->setInterpolationWorldTransform(com);
    } else {
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, bodyShape, inertia);
        info.m_startWorldTransform = com;
        info.m_linearDamping = b.desc.linearDamping;
        info.m_angularDamping = b.desc.angularDamping;
        b.rigid = std::make_unique<btRigidBody>(info);
        b.rigid->setUserIndex(static_cast<int>(&b - bodies.items.data()));
        b.rigid->setUserIndex2(static_cast<int>(OwnerKind::Body));
    }
    b.compound = std::move(compound);
    if (!b.childColliders.empty()) {
        // Bullet keeps one material per object: the body takes its first solid collider's.
        const ColliderRec& first = colliders.items[b.childColliders[0]];
        b.rigid->setFriction(first.desc.friction);
        b.rigid->setRestitution(first.desc.restitution);
    }
    int flags = b.rigid->getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
    if (kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    b.rigid->setCollisionFlags(flags);
    b.rigid->setFlags(b.rigid->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    b.rigid->setGravity(b.desc.useGravity && !kinematic ? dynamics->getGravity()
                                                        : btVector3(0, 0, 0));
    const std::uint32_t k = b.desc.constraints;
    b.rigid->setLinearFactor(btVector3((k & kFreezePositionX) ? 0 : 1,
                                       (k & kFreezePositionY) ? 0 : 1,
                                       (k & kFreezePositionZ) ? 0 : 1));
    b.rigid->setAngularFactor(btVector3((k & kFreezeRotationX) ? 0 : 1,
                                        (k & kFreezeRotationY) ? 0 : 1,
                                        (k & kFreezeRotationZ) ? 0 : 1));
    if (kinematic || b.vehicleSlot >= 0)
        b.rigid->setActivationState(DISABLE_DEACTIVATION);
    else if (b.rigid->getActivationState() == DISABLE_DEACTIVATION)
        b.rigid->forceActivationState(ACTIVE_TAG);
    if (b.desc.continuous && b.compound->getNumChildShapes() > 0) {
        btVector3 lo, hi;
        b.compound->getAabb(btTransform::getIdentity(), lo, hi);
        const float extent = (hi - lo).length() * 0.25f;
        b.rigid->setCcdMotionThreshold(extent);
        b.rigid->setCcdSweptSphereRadius(extent * 0.8f);
    } else {
        b.rigid->setCcdMotionThreshold(0.0f);
    }
    dynamics->addRigidBody(b.rigid.get());
    b.rigid->activate(true);
}

void PhysicsWorld::State::SyncAttached(BodyRec& b) {
    for (std::uint32_t slot : b.colliders) {
        ColliderRec& c = colliders.items[slot];
        if (c.object) PlaceOwnObject(c);
    }
}

void PhysicsWorld::State::UpdateCollisionPresence(ColliderRec& c) {
    if (!c.OwnObject()) {
        if (c.object) {
            RemoveOwnObject(c);
            c.object.reset();
        }
        return;
    }
    btCollisionShape* shape = c.Shape();
    bool want = c.desc.enabled && shape != nullptr;
    if (c.controllerSlot >= 0) want = want && controllers.items[c.controllerSlot].enabled;
    RemoveOwnObject(c);
    if (!want) return;
    if (!c.object) {
        c.object = std::make_unique<btCollisionObject>();
        c.object->setUserIndex(static_cast<int>(&c - colliders.items.data()));
        c.object->setUserIndex2(static_cast<int>(OwnerKind::Collider));
    }
    c.object->setCollisionShape(shape);
    int flags = 0;
    if (c.desc.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    if (c.controllerSlot >= 0 || !c.desc.body.IsNull())
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    else
        flags |= btCollisionObject::CF_STATIC_OBJECT;
    c.object->setCollisionFlags(flags);
    c.object->setFriction(c.desc.friction);
    c.object->setRestitution(c.desc.restitution);
    c.object->forceActivationState(DISABLE_DEACTIVATION);
    PlaceOwnObject(c);
    dynamics->addCollisionObject(c.object.get());
    c.inWorld = true;
    WakeNear(c.object.get());
}

void PhysicsWorld::State::RefreshProxies() {
    btCollisionObjectArray& all = dynamics->getCollisionObjectArray();
    for (int i = 0; i < all.size(); ++i) {
        dynamics->refreshBroadphaseProxy(all[i]);
        all[i]->activate(true);
    }
}

void PhysicsWorld::State::DestroyColliderSlot(std::uint32_t slot) {
    ColliderRec& c = colliders.items[slot];
    RemoveOwnObject(c);
    const bool attachedSolid = !c.desc.body.IsNull() && c.Solid() && c.controllerSlot < 0;
    const std::uint32_t bodySlot = c.bodySlot;
    const bool attached = !c.desc.body.IsNull();
    colliders.Remove(slot);
    if (attached) {
        BodyRec& b = bodies.items[bodySlot];
        std::erase(b.colliders, slot);
        if (attachedSolid) RebuildBody(b);
    }
}

std::uint32_t PhysicsWorld::State::ColliderAtPoint(const BodyRec& b, const btVector3& point) const {
    // A body's solid colliders share one Bullet object; the child whose box lies nearest the
    // contact point is the one touched (exact for separate children, a fair guess for overlaps).
    if (b.childColliders.size() == 1) return b.childColliders[0];
    std::uint32_t best = b.childColliders.empty() ? 0 : b.childColliders[0];
    float bestDistance = 1e30f;
    const btTransform& t = b.rigid->getWorldTransform();
    for (int i = 0; i < b.compound->getNumChildShapes(); ++i) {
        btVector3 lo, hi;
        b.compound->getChildShape(i)->getAabb(t * b.compound->getChildTransform(i), lo, hi);
        btVector3 closest = point;
        closest.setMax(lo);
        closest.setMin(hi);
        const float d = (closest - point).length2();
        if (d < bestDistance) {
            bestDistance = d;
            best = b.childColliders[static_cast<std::size_t>(i)];
        }
    }
    return best;
}

glm::vec3 PhysicsWorld::State::PrePointVelocity(const btCollisionObject* o,
                                                const btVector3& point) const {
    if (o->getUserIndex2() == static_cast<int>(OwnerKind::Body)) {
        const BodyRec& b = bodies.items[o->getUserIndex()];
        return b.preVelocity + glm::cross(b.preAngular, ToGlm(point) - b.preCenter);
    }
    const ColliderRec& c = colliders.items[o->getUserIndex()];
    if (c.controllerSlot >= 0) return controllers.items[c.controllerSlot].velocity;
    if (!c.desc.body.IsNull()) {
        const BodyRec& b = bodies.items[c.bodySlot];
        return b.preVelocity + glm::cross(b.preAngular, ToGlm(point) - b.preCenter);
    }
    return glm::vec3(0.0f);
}

void PhysicsWorld::State::CollectEvents() {
    // One record per touching point, sorted by pair afterwards; the buffers live in the state so a
    // busy step allocates nothing once they have grown.
    std::vector<TouchPoint>& now = touchPoints;
    now.clear();
    const int count = dispatcher->getNumManifolds();
    auto resolve = [this](const btCollisionObject* o, const btVector3& at) -> std::uint32_t {
        if (o->getUserIndex2() == static_cast<int>(OwnerKind::Body))
            return ColliderAtPoint(bodies.items[o->getUserIndex()], at);
        return static_cast<std::uint32_t>(o->getUserIndex());
    };
    auto noColliders = [this](const btCollisionObject* o) {
        return o->getUserIndex2() == static_cast<int>(OwnerKind::Body) &&
               bodies.items[o->getUserIndex()].childColliders.empty();
    };
    auto dynamicSide = [](const btCollisionObject* o) {
        return o->getUserIndex2() == static_cast<int>(OwnerKind::Body) &&
               !o->isStaticOrKinematicObject();
    };
    for (int m = 0; m < count; ++m) {
        const btPersistentManifold* manifold = dispatcher->getManifoldByIndexInternal(m);
        const btCollisionObject* o0 = manifold->getBody0();
        const btCollisionObject* o1 = manifold->getBody1();
        if (manifold->getNumContacts() == 0 || noColliders(o0) || noColliders(o1)) continue;
        for (int p = 0; p < manifold->getNumContacts(); ++p) {
            const btManifoldPoint& pt = manifold->getContactPoint(p);
            if (pt.getDistance() > kTouchDistance) continue;
            const std::uint32_t s0 = resolve(o0, pt.getPositionWorldOnA());
            const std::uint32_t s1 = resolve(o1, pt.getPositionWorldOnB());
            const ColliderRec& c0 = colliders.items[s0];
            const ColliderRec& c1 = colliders.items[s1];
            const bool trigger = c0.desc.trigger || c1.desc.trigger;
            if (trigger) {
                if (ObjectIsStatic(c0.desc.trigger ? o1 : o0)) continue;
            } else if (!dynamicSide(o0) && !dynamicSide(o1)) {
                continue;
            }
            // Bullet's normal points from object 1 toward object 0.
            TouchPoint t;
            t.normal = ToGlm(pt.m_normalWorldOnB);
            const btVector3 mid = (pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f;
            t.relativeVelocity = PrePointVelocity(o1, mid) - PrePointVelocity(o0, mid);
            t.point = PhysicsContactPoint{ToGlm(mid), pt.getDistance()};
            t.a = s0;
            t.b = s1;
            if (c1.serial < c0.serial) {
                std::swap(t.a, t.b);
                t.normal = -t.normal;
                t.relativeVelocity = -t.relativeVelocity;
            }
            t.key = PairKey{colliders.items[t.a].serial, colliders.items[t.b].serial};
            t.trigger = trigger;
            now.push_back(t);
        }
    }
    // Stable: a pair's points keep Bullet's manifold order, so its first point stays first.
    std::stable_sort(now.begin(), now.end(),
                     [](const TouchPoint& x, const TouchPoint& y) { return x.key < y.key; });

    std::size_t used = 0;
    auto next = [this, &used]() -> ContactEvent& {
        if (used == events.size()) events.emplace_back();
        ContactEvent& e = events[used++];
        e.points.clear();
        e.normal = glm::vec3(0.0f);
        e.relativeVelocity = glm::vec3(0.0f);
        return e;
    };
    std::vector<std::pair<PairKey, TrackedPair>>& after = touchingNext;
    after.clear();
    std::size_t prev = 0, cur = 0;
    while (prev < touching.size() || cur < now.size()) {
        if (cur == now.size() || (prev < touching.size() && touching[prev].first < now[cur].key)) {
            const TrackedPair& p = touching[prev++].second;
            ContactEvent& e = next();
            e.phase = ContactPhase::Exit;
            e.trigger = p.trigger;
            e.a = p.a;
            e.b = p.b;
            continue;
        }
        const bool stays = prev < touching.size() && touching[prev].first == now[cur].key;
        if (stays) ++prev;
        const TouchPoint& first = now[cur];
        ContactEvent& e = next();
        e.phase = stays ? ContactPhase::Stay : ContactPhase::Enter;
        e.trigger = first.trigger;
        e.a = HitOf(colliders.items[first.a]);
        e.b = HitOf(colliders.items[first.b]);
        e.normal = first.normal;
        e.relativeVelocity = first.relativeVelocity;
        for (; cur < now.size() && now[cur].key == first.key; ++cur)
            e.points.push_back(now[cur].point);
        after.emplace_back(first.key, TrackedPair{e.a, e.b, e.trigger});
    }
    eventCount = used;
    touching.swap(after);
}

// --- PhysicsWorld -----------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld(glm::vec3 gravity) : s_(std::make_unique<State>(*this, gravity)) {
}
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::Step(float dt) {
    if (!(dt > 0.0f)) return;
    s_->lastStep = dt;
    for (BodyRec& b : s_->bodies.items) {
        if (!b.alive) continue;
        b.preVelocity = ToGlm(b.rigid->getLinearVelocity());
        b.preAngular = ToGlm(b.rigid->getAngularVelocity());
        b.preCenter = ToGlm(b.rigid->getWorldTransform().getOrigin());
    }
    // One fixed step exactly: the frame loop owns the accumulator.
    s_->dynamics->stepSimulation(dt, 0, dt);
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
    return (s_->matrix[a] & LayerBit(b)) != 0;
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
    BodyRec& b = s_->bodies.items[id.index];
    s_->RebuildBody(b);
    SetBodyPose(id, desc.position, desc.rotation);
    return id;
}

void PhysicsWorld::DestroyBody(BodyId id) {
    BodyRec* b = s_->bodies.Get(id);
    if (!b) return State::Stale("body");
    if (b->vehicleSlot >= 0) {
        VehicleRec& v = s_->vehicles.items[static_cast<std::size_t>(b->vehicleSlot)];
        DestroyVehicle(VehicleId{static_cast<std::uint32_t>(b->vehicleSlot), v.generation});
    }
    const std::vector<std::uint32_t> attached = b->colliders;
    for (std::uint32_t slot : attached) {
        s_->RemoveOwnObject(s_->colliders.items[slot]);
        s_->colliders.Remove(slot);
    }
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
    return b ? ToGlm(b->rigid->getWorldTransform().getRotation()) : glm::quat(1, 0, 0, 0);
}

void PhysicsWorld::SetBodyPose(BodyId id, glm::vec3 position, glm::quat rotation) {
    BodyRec* b = s_->bodies.Get(id);
    if (!b) return State::Stale("body");
    const btTransform t = btTransform(ToBt(rotation), ToBt(position)) *
                          btTransform(btQuaternion::getIdentity(), ToBt(b->centerOfMass));
    b->rigid->setWorldTransform(t);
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
    return ToGlm(
        b->rigid->getVelocityInLocalPoint(ToBt(point) - b->rigid->getWorldTransform().getOrigin()));
}

void PhysicsWorld::AddForce(BodyId id, glm::vec3 force, ForceMode mode) {
    BodyRec* b = s_->bodies.Get(id);
    if (!b) return State::Stale("body");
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
    const glm::vec3 from = origin - glm::vec3(0.0f, upwardsModifier, 0.0f);
    const glm::vec3 offset = centre - from;
    const float distance = glm::length(offset);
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
    return b && !b->rigid->isActive();
}

void PhysicsWorld::WakeUp(BodyId id) {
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

// --- colliders --------------------------------------------------------------------------------

namespace {
void AfterShapeChange(PhysicsWorld::State& s, ColliderRec& c) {
    if (!c.desc.body.IsNull() && c.Solid() && c.controllerSlot < 0)
        s.RebuildBody(s.bodies.items[c.bodySlot]);
    else
        s.UpdateCollisionPresence(c);
    c.retired.reset();
    c.retiredMesh.reset();
}
}  // namespace

ColliderId PhysicsWorld::CreateCollider(const ColliderDesc& desc) {
    ColliderRec rec;
    rec.desc = desc;
    if (!ValidLayer(rec.desc.layer)) {
        Log::Warning("PhysicsWorld: layer out of range");
        rec.desc.layer = 0;
    }
    if (!desc.body.IsNull()) {
        if (!s_->bodies.Get(desc.body)) {
            State::Stale("body");
            return {};
        }
        rec.bodySlot = desc.body.index;
    }
    rec.serial = s_->nextSerial++;
    const ColliderId id = s_->colliders.Add<ColliderId>(std::move(rec));
    ColliderRec& c = s_->colliders.items[id.index];
    s_->BuildPrimitive(c);
    if (!c.desc.body.IsNull()) s_->bodies.items[c.bodySlot].colliders.push_back(id.index);
    AfterShapeChange(*s_, c);
    return id;
}

void PhysicsWorld::DestroyCollider(ColliderId id) {
    ColliderRec* c = s_->colliders.Get(id);
    if (!c) return State::Stale("collider");
    if (c->controllerSlot >= 0) {
        Log::Warning("PhysicsWorld: a controller's capsule goes with its controller");
        return;
    }
    s_->DestroyColliderSlot(id.index);
}

bool PhysicsWorld::IsValid(ColliderId id) const {
    return s_->colliders.Get(id) != nullptr;
}

BodyId PhysicsWorld::ColliderBody(ColliderId id) const {
    const ColliderRec* c = s_->colliders.Get(id);
    return c ? c->desc.body : BodyId{};
}

ColliderShape PhysicsWorld::Shape(ColliderId id) const {
    const ColliderRec* c = s_->colliders.Get(id);
    return c ? c->desc.shape : ColliderShape::Box;
}

namespace {
ColliderRec* EditableShape(PhysicsWorld::State& s, ColliderId id, ColliderShape shape) {
    ColliderRec* c = s.colliders.Get(id);
    if (!c) {
        PhysicsWorld::State::Stale("collider");
        return nullptr;
    }
    if (c->controllerSlot >= 0) {
        Log::Warning("PhysicsWorld: a controller's capsule is set through its controller");
        return nullptr;
    }
    if (c->desc.shape != shape) {
        Log::Warning("PhysicsWorld: collider has another shape");
        return nullptr;
    }
    return c;
}
}  // namespace

void PhysicsWorld::SetBox(ColliderId id, glm::vec3 center, glm::vec3 size) {
    ColliderRec* c = EditableShape(*s_, id, ColliderShape::Box);
    if (!c) return;
    c->desc.center = center;
    c->desc.size = size;
    s_->BuildPrimitive(*c);
    AfterShapeChange(*s_, *c);
}

void PhysicsWorld::SetSphere(ColliderId id, glm::vec3 center, float radius) {
    ColliderRec* c = EditableShape(*s_, id, ColliderShape::Sphere);
    if (!c) return;
    c->desc.center = center;
    c->desc.radius = radius;
    s_->BuildPrimitive(*c);
    AfterShapeChange(*s_, *c);
}

void PhysicsWorld::SetCapsule(ColliderId id, glm::vec3 center, float radius, float height) {
    ColliderRec* c = EditableShape(*s_, id, ColliderShape::Capsule);
    if (!c) return;
    c->desc.center = center;
    c->desc.radius = radius;
    c->desc.height = height;
    s_->BuildPrimitive(*c);
    AfterShapeChange(*s_, *c);
}

void PhysicsWorld::SetMesh(ColliderId id, const MeshData* mesh) {
    ColliderRec* c = EditableShape(*s_, id, ColliderShape::Mesh);
    if (!c) return;
    c->retiredMesh = std::move(c->mesh);
    if (!mesh) {
        AfterShapeChange(*s_, *c);
        return;
    }
    const auto key = std::make_pair(mesh->id, c->desc.convex);
    std::shared_ptr<BakedMeshShape> shape;
    if (auto it = s_->pendingBakes.find(key); it != s_->pendingBakes.end()) {
        shape = std::move(it->second);
        s_->pendingBakes.erase(it);
        ++s_->stats.meshShapesFromBake;
    } else if (auto live = s_->liveShapes.find(key);
               live != s_->liveShapes.end() && !live->second.expired()) {
        // Another collider already uses this very mesh: share its shape.
        shape = live->second.lock();
    } else {
        shape = BakedMeshShape::FromMesh(*mesh, c->desc.convex);
        ++s_->stats.meshShapesBuiltInline;
    }
    // Drop bookkeeping of shapes nobody holds any more, so the map does not grow with every mesh.
    std::erase_if(s_->liveShapes, [](const auto& entry) { return entry.second.expired(); });
    s_->liveShapes[key] = shape;
    c->mesh = std::move(shape);
    AfterShapeChange(*s_, *c);
}

bool PhysicsWorld::IsConvex(ColliderId id) const {
    const ColliderRec* c = s_->colliders.Get(id);
    return c && c->desc.convex;
}

void PhysicsWorld::SetConvex(ColliderId id, bool convex) {
    ColliderRec* c = EditableShape(*s_, id, ColliderShape::Mesh);
    if (!c || c->desc.convex == convex) return;
    c->desc.convex = convex;
    if (c->mesh) {
        std::shared_ptr<BakedMeshShape> old = std::move(c->mesh);
        c->mesh = std::make_shared<BakedMeshShape>(old->MeshId(), convex, old->Positions(),
                                                   old->Indices());
        ++s_->stats.meshShapesBuiltInline;
    }
    AfterShapeChange(*s_, *c);
}

std::uint64_t PhysicsWorld::MeshId(ColliderId id) const {
    const ColliderRec* c = s_->colliders.Get(id);
    return c && c->mesh ? c->mesh->MeshId() : 0;
}

void PhysicsWorld::AdoptBakedShape(std::shared_ptr<BakedMeshShape> shape) {
    if (!shape) return;
    // Only the newest bake of a mesh waits; an older one for the same key is dropped.
    const auto key = std::make_pair(shape->MeshId(), shape->Convex());
    s_->pendingBakes[key] = std::move(shape);
}

bool PhysicsWorld::IsEnabled(ColliderId id) const {
    const ColliderRec* c = s_->colliders.Get(id);
    return c && c->desc.enabled;
}

void PhysicsWorld::SetEnabled(ColliderId id, bool enabled) {
    ColliderRec* c = s_->colliders.Get(id);
    if (!c) return State::Stale("collider");
    if (c->desc.enabled == enabled) return;
    c->desc.enabled = enabled;
    AfterShapeChange(*s_, *c);
}

bool PhysicsWorld::IsTrigger(ColliderId id) const {
    const ColliderRec* c = s_->colliders.Get(id);
    return c && c->desc.trigger;
}

void PhysicsWorld::SetTrigger(ColliderId id, bool trigger) {
    ColliderRec* c = s_->colliders.Get(id);
    if (!c) return State::Stale("collider");
    if (c->desc.trigger == trigger || c->controllerSlot >= 0) return;
    const bool wasAttachedSolid = !c->desc.body.IsNull() && c->Solid();
    c->desc.trigger = trigger;
    s_->UpdateCollisionPresence(*c);
    if (!c->desc.body.IsNull() && (wasAttachedSolid || c->Solid()))
        s_->RebuildBody(s_->bodies.items[c->bodySlot]);
}

int PhysicsWorld::Layer(ColliderId id) const {
    const ColliderRec* c = s_->colliders.Get(id);
    return c ? c->desc.layer : 0;
}

void PhysicsWorld::SetLayer(ColliderId id, int layer) {
    ColliderRec* c = s_->colliders.Get(id);
    if (!c) return State::Stale("collider");
    if (!ValidLayer(layer)) return Log::Warning("PhysicsWorld: layer out of range");
    if (c->desc.layer == layer) return;
    c->desc.layer = layer;
    if (c->inWorld) {
        s_->dynamics->refreshBroadphaseProxy(c->object.get());
        s_->WakeNear(c->object.get());
    }
    if (!c->desc.body.IsNull() && c->Solid() && c->controllerSlot < 0) {
        BodyRec& b = s_->bodies.items[c->bodySlot];
        s_->RebuildBody(b);
    }
}

void PhysicsWorld::SetColliderPose(ColliderId id, glm::vec3 position, glm::quat rotation) {
    ColliderRec* c = s_->colliders.Get(id);
    if (!c) return State::Stale("collider");
    if (c->controllerSlot >= 0) return;
    if (c->inWorld) s_->WakeNear(c->object.get());
    c->desc.position = position;
    c->desc.rotation = rotation;
    if (c->object)
        s_->PlaceOwnObject(*c);
    else if (!c->desc.body.IsNull())
        s_->RebuildBody(s_->bodies.items[c->bodySlot]);
    if (c->inWorld) s_->WakeNear(c->object.get());
}

glm::vec3 PhysicsWorld::ColliderWorldPosition(ColliderId id) const {
    const ColliderRec* c = s_->colliders.Get(id);
    if (!c) return glm::vec3(0.0f);
    const btTransform centreInverse(btQuaternion::getIdentity(), ToBt(-c->desc.center));
    return ToGlm((s_->ColliderShapeWorld(*c) * centreInverse).getOrigin());
}

void PhysicsWorld::SetMaterial(ColliderId id, float friction, float restitution) {
    ColliderRec* c = s_->colliders.Get(id);
    if (!c) return State::Stale("collider");
    c->desc.friction = friction;
    c->desc.restitution = restitution;
    if (c->object) {
        c->object->setFriction(friction);
        c->object->setRestitution(restitution);
    } else if (!c->desc.body.IsNull()) {
        // Bullet keeps one material per object: the body takes its first solid collider's.
        BodyRec& b = s_->bodies.items[c->bodySlot];
        if (!b.childColliders.empty() && b.childColliders[0] == id.index) {
            b.rigid->setFriction(friction);
            b.rigid->setRestitution(restitution);
        }
    }
}

std::uint64_t PhysicsWorld::UserData(ColliderId id) const {
    const ColliderRec* c = s_->colliders.Get(id);
    return c ? c->desc.userData : 0;
}

void PhysicsWorld::SetUserData(ColliderId id, std::uint64_t userData) {
    ColliderRec* c = s_->colliders.Get(id);
    if (!c) return State::Stale("collider");
    c->desc.userData = userData;
}

// --- queries ----------------------------------------------------------------------------------

namespace {
bool QueryAccepts(const ColliderRec& c, LayerMask mask, QueryTriggers triggers) {
    if (!c.desc.enabled || !c.Shape()) return false;
    if ((mask & LayerBit(c.desc.layer)) == 0) return false;
    return !c.desc.trigger || triggers == QueryTriggers::Collide;
}

}  // namespace

namespace {
/// Everything the broadphase finds along a ray; the shapes are tested afterwards, one by one.
struct RayCandidates final : btCollisionWorld::RayResultCallback {
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        objects.push_back(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        return false;
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult&, bool) override { return 1; }
    mutable std::vector<const btCollisionObject*> objects;
};

/// Exact ray against a box (Bullet's convex ray test drifts by centimetres on large boxes, which
/// shakes anything resting on ray-cast suspension). A ray starting inside misses the box.
bool RayBox(const btBoxShape& box, const btTransform& t, const btVector3& from, const btVector3& to,
            float& fraction, btVector3& normal) {
    const btTransform inv = t.inverse();
    const btVector3 a = inv * from, d = inv * to - a;
    const btVector3 h = box.getHalfExtentsWithMargin();
    float enter = -1.0f, exit = 1.0f;
    int axis = -1;
    float sign = 0.0f;
    for (int k = 0; k < 3; ++k) {
        if (std::abs(d[k]) < 1e-12f) {
            if (a[k] < -h[k] || a[k] > h[k]) return false;
            continue;
        }
        float t0 = (-h[k] - a[k]) / d[k], t1 = (h[k] - a[k]) / d[k];
        float s = -1.0f;
        if (t0 > t1) {
            std::swap(t0, t1);
            s = 1.0f;
        }
        if (t0 > enter) {
            enter = t0;
            axis = k;
            sign = s;
        }
        exit = std::min(exit, t1);
    }
    if (axis < 0 || enter < 0.0f || enter > exit || enter > 1.0f) return false;
    btVector3 local(0, 0, 0);
    local[axis] = sign;
    fraction = enter;
    normal = t.getBasis() * local;
    return true;
}
}  // namespace

PhysicsWorld::State::RayResult PhysicsWorld::State::RayClosest(
    const btVector3& from, const btVector3& to,
    const std::function<bool(const ColliderRec&)>& accept, int excludeBody) const {
    RayCandidates candidates;
    dynamics->rayTest(from, to, candidates);
    RayResult best;
    best.fraction = 2.0f;
    const btTransform fromT(btQuaternion::getIdentity(), from),
        toT(btQuaternion::getIdentity(), to);
    auto test = [&](const btCollisionObject* o, const btCollisionShape* shape, const btTransform& t,
                    std::uint32_t slot) {
        float fraction = 2.0f;
        btVector3 normal(0, 1, 0);
        if (shape->getShapeType() == BOX_SHAPE_PROXYTYPE) {
            if (!RayBox(*static_cast<const btBoxShape*>(shape), t, from, to, fraction, normal))
                return;
        } else {
            btCollisionWorld::ClosestRayResultCallback one(from, to);
            btCollisionWorld::rayTestSingle(fromT, toT, const_cast<btCollisionObject*>(o), shape, t,
                                            one);
            if (!one.hasHit()) return;
            fraction = one.m_closestHitFraction;
            normal = one.m_hitNormalWorld;
        }
        // Ties go to the collider made first, whatever order the broadphase listed them in.
        const bool better = fraction < best.fraction ||
                            (fraction == best.fraction &&
                             colliders.items[slot].serial < colliders.items[best.collider].serial);
        if (!better) return;
        best.hit = true;
        best.fraction = fraction;
        best.normal = normal;
        best.collider = slot;
    };
    for (const btCollisionObject* o : candidates.objects) {
        if (o->getUserIndex2() == static_cast<int>(OwnerKind::Body)) {
            if (o->getUserIndex() == excludeBody) continue;
            const BodyRec& b = bodies.items[static_cast<std::size_t>(o->getUserIndex())];
            for (int i = 0; i < b.compound->getNumChildShapes(); ++i) {
                const std::uint32_t slot = b.childColliders[static_cast<std::size_t>(i)];
                if (!accept(colliders.items[slot])) continue;
                test(o, b.compound->getChildShape(i),
                     o->getWorldTransform() * b.compound->getChildTransform(i), slot);
            }
            continue;
        }
        const ColliderRec& c = colliders.items[static_cast<std::size_t>(o->getUserIndex())];
        if (excludeBody >= 0 && ObjectBelongsTo(o, excludeBody)) continue;
        if (!accept(c)) continue;
        test(o, o->getCollisionShape(), o->getWorldTransform(),
             static_cast<std::uint32_t>(o->getUserIndex()));
    }
    return best;
}

std::optional<RayHit> PhysicsWorld::RayCast(glm::vec3 origin, glm::vec3 direction,
                                            float maxDistance, LayerMask mask,
                                            QueryTriggers triggers) {
    const float length = glm::length(direction);
    if (!(length > 1e-9f) || !(maxDistance > 0.0f)) return std::nullopt;
    maxDistance = std::min(maxDistance, 1e6f);
    const glm::vec3 dir = direction / length;
    const btVector3 from = ToBt(origin), to = ToBt(origin + dir * maxDistance);
    const State::RayResult r = s_->RayClosest(
        from, to, [&](const ColliderRec& c) { return QueryAccepts(c, mask, triggers); });
    if (!r.hit) return std::nullopt;
    RayHit hit;
    hit.distance = r.fraction * maxDistance;
    hit.point = origin + dir * hit.distance;
    hit.normal = glm::normalize(ToGlm(r.normal));
    hit.hit = s_->HitOf(s_->colliders.items[r.collider]);
    return hit;
}

namespace {
struct OverlapCollect final : btCollisionWorld::ContactResultCallback {
    OverlapCollect(const PhysicsWorld::State& s, const btCollisionObject* q, LayerMask m,
                   QueryTriggers t)
        : state(s), query(q), mask(m), triggers(t) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (o == query) return false;
        if (o->getUserIndex2() == static_cast<int>(OwnerKind::Body)) return true;
        return QueryAccepts(state.colliders.items[o->getUserIndex()], mask, triggers);
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper* w1, int, int) override {
        if (cp.getDistance() > 1e-4f) return 0;
        const btCollisionObjectWrapper* other = w0->getCollisionObject() == query ? w1 : w0;
        const btCollisionObject* o = other->getCollisionObject();
        std::uint32_t slot;
        if (o->getUserIndex2() == static_cast<int>(OwnerKind::Body)) {
            // The wrapper just below the body's own names the compound child that was touched.
            const BodyRec& body = state.bodies.items[static_cast<std::size_t>(o->getUserIndex())];
            if (body.direct) {
                slot = body.childColliders[0];
                if (!QueryAccepts(state.colliders.items[slot], mask, triggers)) return 0;
                found.push_back(slot);
                return 0;
            }
            const btCollisionObjectWrapper* w = other;
            while (w->m_parent && w->m_parent->m_parent)
                w = w->m_parent;
            if (!w->m_parent) return 0;
            const BodyRec& b = state.bodies.items[static_cast<std::size_t>(o->getUserIndex())];
            if (w->m_index < 0 || static_cast<std::size_t>(w->m_index) >= b.childColliders.size())
                return 0;
            slot = b.childColliders[static_cast<std::size_t>(w->m_index)];
            if (!QueryAccepts(state.colliders.items[slot], mask, triggers)) return 0;
        } else {
            slot = static_cast<std::uint32_t>(o->getUserIndex());
        }
        found.push_back(slot);
        return 0;
    }
    const PhysicsWorld::State& state;
    const btCollisionObject* query;
    LayerMask mask;
    QueryTriggers triggers;
    std::vector<std::uint32_t> found;
};
}  // namespace

std::vector<ColliderHit> PhysicsWorld::OverlapSphere(glm::vec3 center, float radius, LayerMask mask,
                                                     QueryTriggers triggers) {
    std::vector<ColliderHit> result;
    if (!(radius > 0.0f)) return result;
    btSphereShape sphere(radius);
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
    OverlapCollect collect(*s_, &probe, mask, triggers);
    s_->dynamics->contactTest(&probe, collect);
    std::vector<std::uint32_t>& slots = collect.found;
    std::sort(slots.begin(), slots.end(), [this](std::uint32_t x, std::uint32_t y) {
        return s_->colliders.items[x].serial < s_->colliders.items[y].serial;
    });
    slots.erase(std::unique(slots.begin(), slots.end()), slots.end());
    result.reserve(slots.size());
    for (std::uint32_t slot : slots)
        result.push_back(s_->HitOf(s_->colliders.items[slot]));
    return result;
}

std::span<const ContactEvent> PhysicsWorld::Events() const {
    return std::span<const ContactEvent>(s_->events.data(), s_->eventCount);
}

}  // namespace engine

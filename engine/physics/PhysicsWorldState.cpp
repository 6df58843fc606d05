// The world's internal state: Bullet setup, the pair filter, and the helpers that place,
// rebuild and wake bodies and colliders. Shared by every PhysicsWorld source file.
#include "engine/physics/PhysicsWorldState.h"

#include <algorithm>
#include <string>

#include "engine/base/Log.h"
#include "engine/physics/MeshShapeNative.h"
#include "engine/physics/WheelVehicleAction.h"

namespace engine {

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
    // Only awake objects get their boxes refreshed each step; static colliders sleep (see
    // UpdateCollisionPresence) and are refreshed where they move (PlaceOwnObject) or are added.
    dynamics->setForceUpdateAllAabbs(false);
    filter = std::make_unique<LayerFilter>(*this);
    // Room for the contacts of a busy scene (a street battle with its debris), so the steps that
    // first reach such numbers take nothing from the heap.
    touchPoints.reserve(1024);
    touching.reserve(512);
    touchingNext.reserve(512);
    events.reserve(512);
    events.resize(256);
    for (ContactEvent& e : events)
        e.points.reserve(kContactPointsPerPair);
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
    ++stats.bodyRebuilds;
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
    const bool inWorld = b.rigid && b.rigid->getBroadphaseHandle() != nullptr;
    if (b.rigid) {
        WakeNear(b.rigid.get());
        // The body stays in the world: taking it out and in again searches Bullet's object
        // lists, which made every rebuild (three per spawned body) cost as much as the scene
        // has bodies. Dropping its pairs is what a new shape needs: their algorithms and
        // manifolds were made for the old one.
        if (inWorld)
            dynamics->getPairCache()->cleanProxyFromPairs(b.rigid->getBroadphaseHandle(),
                                                          dispatcher.get());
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
    // Bullet marks a body of mass 0 static as well; ours never are (a kinematic body is only
    // kinematic), so every body stays in the world's list of moving bodies whatever its flags,
    // and a rebuild never needs to take it out of the world.
    int flags = b.rigid->getCollisionFlags() &
                ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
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
    if (inWorld) {
        // The filter bits addRigidBody would choose for the (possibly changed) kinematic flag.
        btBroadphaseProxy* proxy = b.rigid->getBroadphaseHandle();
        proxy->m_collisionFilterGroup =
            kinematic ? btBroadphaseProxy::StaticFilter : btBroadphaseProxy::DefaultFilter;
        proxy->m_collisionFilterMask =
            kinematic ? btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter
                      : btBroadphaseProxy::AllFilter;
        dynamics->updateSingleAabb(b.rigid.get());
    } else {
        dynamics->addRigidBody(b.rigid.get());
    }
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
    // A static solid collider sleeps: Bullet then skips its box each step (a city has
    // thousands) and pairs it only with awake bodies, which is all it collides with anyway.
    // Moving ones and triggers, which must see sleeping bodies, stay awake.
    const bool still = (flags & btCollisionObject::CF_STATIC_OBJECT) != 0 && !c.desc.trigger;
    c.object->forceActivationState(still ? ISLAND_SLEEPING : DISABLE_DEACTIVATION);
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
    Unsilence(slot);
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
}  // namespace engine

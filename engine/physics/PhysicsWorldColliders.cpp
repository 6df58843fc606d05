// Collider edits: creation, shapes (primitives and meshes), switches, layers, poses, materials.
#include <utility>

#include "engine/base/Log.h"
#include "engine/base/MeshData.h"
#include "engine/physics/PhysicsWorldState.h"

namespace engine {

namespace {
// Brings Bullet in line after a record's shape or switch changed. A solid collider on a body is a
// child of that body's compound, so the whole body is rebuilt; the others only have their presence
// in the world updated.
void AfterShapeChange(PhysicsWorld::State& s, ColliderRec& c) {
    if (!c.desc.body.IsNull() && c.Solid() && c.controllerSlot < 0)
        s.RebuildBody(s.bodies.items[c.bodySlot]);
    else
        s.UpdateCollisionPresence(c);
    // Released last, because until the rebuild or update above has run, Bullet objects may still
    // point at the old shapes.
    c.retired.reset();
    c.retiredMesh.reset();
}
}  // namespace

// A stale body id ends the call before a serial or slot is used up, whereas a bad layer is only
// replaced by layer 0 and creation goes on.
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
    // Contact events are keyed and sorted by these serials, so the counter must only grow.
    rec.serial = s_->nextSerial++;
    const ColliderId id = s_->colliders.Add<ColliderId>(std::move(rec));
    // The record is fetched from the pool again because rec was moved into it; edits to rec from
    // here on would be lost.
    ColliderRec& c = s_->colliders.items[id.index];
    s_->BuildPrimitive(c);
    // The body has to list the collider before AfterShapeChange runs, since that call may rebuild
    // the body from its colliders.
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
    // A stale id also reads as Box, so a caller that must tell the two apart has to ask IsValid
    // first.
    return c ? c->desc.shape : ColliderShape::Box;
}

namespace {
// Common gate of the shape setters: it logs the reason and returns null for a stale id, a
// controller's capsule or a shape of another kind, so callers only test for null. A setter
// therefore never turns one kind of shape into another.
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
    // BuildPrimitive receives nothing but the record, so centre and size must be stored first;
    // AfterShapeChange then carries the new shape to Bullet. SetSphere and SetCapsule follow the
    // same order.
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

// Looks for a shape in three places, cheapest to justify first: a waiting bake, a shape another
// collider still holds, and finally a build on this thread.
void PhysicsWorld::SetMesh(ColliderId id, const MeshData* mesh) {
    ColliderRec* c = EditableShape(*s_, id, ColliderShape::Mesh);
    if (!c) return;
    // The old shape is parked, not dropped, so it outlives the Bullet objects using it until
    // AfterShapeChange lets go. The move also leaves c->mesh null, which is all the nullptr case
    // needs. Setting the same mesh again can find the parked shape through liveShapes and share
    // it.
    c->retiredMesh = std::move(c->mesh);
    if (!mesh) {
        AfterShapeChange(*s_, *c);
        return;
    }
    // The convex flag is part of the key, as one mesh id can have both a convex and a non-convex
    // shape in use.
    const auto key = std::make_pair(mesh->id, c->desc.convex);
    std::shared_ptr<BakedMeshShape> shape;
    // A waiting bake wins over a live shape, so a newer bake of the same mesh is picked up. It is
    // taken out of the map here; later colliders find it through liveShapes instead.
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
    // The map holds weak pointers, so it never keeps a shape alive. An entry replaced here does
    // not affect colliders that hold the earlier shape.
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
    // A collider without a mesh only records the flag, which the next SetMesh uses for its lookup
    // key and its build.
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
    // Colliders that already use this mesh keep their shape; the bake waits until a SetMesh asks
    // for the same id and convex flag. The key is made before this line because the move empties
    // shape.
    s_->pendingBakes[key] = std::move(shape);
}

bool PhysicsWorld::IsEnabled(ColliderId id) const {
    const ColliderRec* c = s_->colliders.Get(id);
    return c && c->desc.enabled;
}

void PhysicsWorld::SetEnabled(ColliderId id, bool enabled) {
    ColliderRec* c = s_->colliders.Get(id);
    if (!c) return State::Stale("collider");
    // Without this return, a repeated call would rebuild the body for nothing.
    if (c->desc.enabled == enabled) return;
    c->desc.enabled = enabled;
    // Takes the collider's pairs out of the touching list before the next CollectEvents, which
    // would otherwise report them as Exit. Pairs whose trigger asks for exits stay listed and do
    // get one.
    if (!enabled) s_->Silence(id.index);
    AfterShapeChange(*s_, *c);
}

bool PhysicsWorld::ExitsOnSwitchOff(ColliderId id) const {
    const ColliderRec* c = s_->colliders.Get(id);
    return c && c->desc.exitOnSwitchOff;
}

void PhysicsWorld::SetExitOnSwitchOff(ColliderId id, bool report) {
    ColliderRec* c = s_->colliders.Get(id);
    if (!c) return State::Stale("collider");
    c->desc.exitOnSwitchOff = report;
}

bool PhysicsWorld::IsTrigger(ColliderId id) const {
    const ColliderRec* c = s_->colliders.Get(id);
    return c && c->desc.trigger;
}

void PhysicsWorld::SetTrigger(ColliderId id, bool trigger) {
    ColliderRec* c = s_->colliders.Get(id);
    if (!c) return State::Stale("collider");
    if (c->desc.trigger == trigger || c->controllerSlot >= 0) return;
    // Read before the flag flips and compared with Solid() afterwards: the body must be rebuilt
    // when a collider leaves its compound as well as when it joins.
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
    // Refreshing the proxy discards the pairs Bullet cached under the old layer, so they are
    // filtered again. Sleeping neighbours are woken because they would not notice the change by
    // themselves.
    if (c->inWorld) {
        s_->dynamics->refreshBroadphaseProxy(c->object.get());
        s_->WakeNear(c->object.get());
    }
    // The body's layer comes from its first solid collider, so a new layer on an attached solid
    // one can change how the whole body is filtered.
    if (!c->desc.body.IsNull() && c->Solid() && c->controllerSlot < 0) {
        BodyRec& b = s_->bodies.items[c->bodySlot];
        s_->RebuildBody(b);
    }
}

void PhysicsWorld::SetColliderPose(ColliderId id, glm::vec3 position, glm::quat rotation) {
    ColliderRec* c = s_->colliders.Get(id);
    if (!c) return State::Stale("collider");
    if (c->controllerSlot >= 0) return;
    // Neighbours are woken at the old place here and at the new place at the end: a body resting
    // on the collider loses its support, and one at the new spot may now be touched.
    if (c->inWorld) s_->WakeNear(c->object.get());
    c->desc.position = position;
    c->desc.rotation = rotation;
    // A collider with its own Bullet object is simply moved; one that exists only as a child of a
    // compound needs the body rebuilt to get its new pose.
    if (c->object)
        s_->PlaceOwnObject(*c);
    else if (!c->desc.body.IsNull())
        s_->RebuildBody(s_->bodies.items[c->bodySlot]);
    if (c->inWorld) s_->WakeNear(c->object.get());
}

glm::vec3 PhysicsWorld::ColliderWorldPosition(ColliderId id) const {
    const ColliderRec* c = s_->colliders.Get(id);
    if (!c) return glm::vec3(0.0f);
    // The shape's world transform includes the centre offset, and this takes it off again in the
    // collider's rotated frame. With the frame at (5, 0, 0), turned 90 degrees about Y, and centre
    // (1, 0, 0), the shape sits at (5, 0, -1) and the result is (5, 0, 0).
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
        // For any other child the values are kept in its record only, and the body's material
        // stays as it is.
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

}  // namespace engine

// Queries: ray casts (exact against boxes, ties broken by creation order), sphere overlaps and
// sphere casts.
#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/physics/PhysicsWorldState.h"

namespace engine {

namespace {
// Answers ray casts, sphere overlaps and sphere casts against the live world. Rays and sphere
// casts first gather whole Bullet objects from the broadphase into the shared queryObjects list,
// then test each collider's shape on its own and keep the nearest hit that passes the filter.
// Overlaps instead let Bullet report contacts with a temporary sphere and collect the collider
// slots in the shared overlapSlots list. Both lists are overwritten by the next query of their
// kind, so one query on a world must finish before another begins, and an accept callback must not
// start one.
bool QueryAccepts(const ColliderRec& c, LayerMask mask, QueryTriggers triggers) {
    // A collider can exist without a shape, for instance a mesh collider with no mesh or a box
    // whose size is zero on all three axes.
    if (!c.desc.enabled || !c.Shape()) return false;
    if ((mask & LayerBit(c.desc.layer)) == 0) return false;
    return !c.desc.trigger || triggers == QueryTriggers::Collide;
}

}  // namespace

namespace {
/// Everything the broadphase finds along a ray; the shapes are tested afterwards, one by one.
struct RayCandidates final : btCollisionWorld::RayResultCallback {
    explicit RayCandidates(std::vector<const btCollisionObject*>& out) : objects(out) {
        // The list is borrowed and only emptied, so its capacity carries over from one query to
        // the next.
        objects.clear();
    }
    // Recording happens as a side effect of the filter call. Returning false stops Bullet from
    // running its own shape test, while the broadphase walk goes on to the next object.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        objects.push_back(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        return false;
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult&, bool) override { return 1; }
    std::vector<const btCollisionObject*>& objects;
};

/// Everything whose box the broadphase finds overlapping an axis-aligned box.
struct BoxCandidates final : btBroadphaseAabbCallback {
    explicit BoxCandidates(std::vector<const btCollisionObject*>& out) : objects(out) {
        objects.clear();
    }
    bool process(const btBroadphaseProxy* proxy) override {
        objects.push_back(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        return true;
    }
    std::vector<const btCollisionObject*>& objects;
};

/// Exact ray against a box (Bullet's convex ray test drifts by centimetres on large boxes, which
/// shakes anything resting on ray-cast suspension). A ray starting inside misses the box.
bool RayBox(const btBoxShape& box, const btTransform& t, const btVector3& from, const btVector3& to,
            float& fraction, btVector3& normal) {
    // The ray is moved into the box's frame, where the faces line up with the axes. The transform
    // has no scale, so a fraction along the local ray is the same fraction along the world ray.
    const btTransform inv = t.inverse();
    const btVector3 a = inv * from, d = inv * to - a;
    const btVector3 h = box.getHalfExtentsWithMargin();
    // Slab test: enter is the latest entry over the three axes, exit the earliest way out, both as
    // fractions of the ray. With half extent 1 and a ray from x = -3 to x = 3, t0 = 2/6 and t1 =
    // 4/6, so the hit is at one third with normal -x.
    float enter = -1.0f, exit = 1.0f;
    int axis = -1;
    float sign = 0.0f;
    for (int k = 0; k < 3; ++k) {
        // A ray parallel to this pair of faces would divide by almost zero. It either misses
        // outright or is unconstrained on this axis; a ray of zero length skips all three axes and
        // is turned down below because axis is still -1.
        if (std::abs(d[k]) < 1e-12f) {
            if (a[k] < -h[k] || a[k] > h[k]) return false;
            continue;
        }
        float t0 = (-h[k] - a[k]) / d[k], t1 = (h[k] - a[k]) / d[k];
        // Moving along +k meets the face at -h first, so the normal points to -k. Moving the other
        // way gives t0 > t1, and the swap flips the sign along with the order.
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
    // A start inside the box has a negative entry on every axis it moves along: either enter ends
    // below zero, or no entry exceeds -1 and axis is never set. Both count as a miss.
    if (axis < 0 || enter < 0.0f || enter > exit || enter > 1.0f) return false;
    btVector3 local(0, 0, 0);
    local[axis] = sign;
    fraction = enter;
    // Only the rotation is applied, as a normal is a direction and must not pick up the box's
    // position.
    normal = t.getBasis() * local;
    return true;
}
}  // namespace

PhysicsWorld::State::RayResult PhysicsWorld::State::RayClosest(
    const btVector3& from, const btVector3& to,
    const std::function<bool(const ColliderRec&)>& accept, int excludeBody) const {
    RayCandidates candidates(queryObjects);
    dynamics->rayTest(from, to, candidates);
    RayResult best;
    // Real fractions end at 1, so 2 makes the first hit win on distance alone. The tie rule
    // therefore never reads best.collider before it has been set.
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
            // A fresh callback for each shape reports that shape's own nearest hit, not cut short
            // by earlier ones, so equal fractions still reach the tie rule.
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
        // The user index is a body slot here and a collider slot otherwise; the second user index
        // tells which.
        if (o->getUserIndex2() == static_cast<int>(OwnerKind::Body)) {
            if (o->getUserIndex() == excludeBody) continue;
            const BodyRec& b = bodies.items[static_cast<std::size_t>(o->getUserIndex())];
            // Child i of the compound belongs to childColliders[i], an order RebuildBody sets up.
            // A body that hands Bullet its single shape directly still keeps its compound, so this
            // loop covers it too.
            for (int i = 0; i < b.compound->getNumChildShapes(); ++i) {
                const std::uint32_t slot = b.childColliders[static_cast<std::size_t>(i)];
                if (!accept(colliders.items[slot])) continue;
                test(o, b.compound->getChildShape(i),
                     o->getWorldTransform() * b.compound->getChildTransform(i), slot);
            }
            continue;
        }
        const ColliderRec& c = colliders.items[static_cast<std::size_t>(o->getUserIndex())];
        // A collider with its own Bullet object, such as a trigger, can still be attached to the
        // excluded body and must be skipped with it.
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
    // Written as negated comparisons so that NaN is rejected along with zero and negative values.
    if (!(length > 1e-9f) || !(maxDistance > 0.0f)) return std::nullopt;
    // The cap also turns an infinite distance into a finite end point, which the ray needs.
    maxDistance = std::min(maxDistance, 1e6f);
    const glm::vec3 dir = direction / length;
    const btVector3 from = ToBt(origin), to = ToBt(origin + dir * maxDistance);
    const State::RayResult r = s_->RayClosest(
        from, to, [&](const ColliderRec& c) { return QueryAccepts(c, mask, triggers); });
    if (!r.hit) return std::nullopt;
    RayHit hit;
    // The direction was normalised, so distance is in world units whatever its original length: a
    // fraction of 0.25 over 40 gives 10.
    hit.distance = r.fraction * maxDistance;
    hit.point = origin + dir * hit.distance;
    hit.normal = glm::normalize(ToGlm(r.normal));
    // HitOf works out the id from the record's address inside the collider array, so it needs the
    // element itself and not a copy.
    hit.hit = s_->HitOf(s_->colliders.items[r.collider]);
    return hit;
}

namespace {
struct OverlapCollect final : btCollisionWorld::ContactResultCallback {
    OverlapCollect(const PhysicsWorld::State& s, const btCollisionObject* q, LayerMask m,
                   QueryTriggers t, std::vector<std::uint32_t>& out)
        : state(s), query(q), mask(m), triggers(t), found(out) {
        found.clear();
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (o == query) return false;
        // A body's colliders may differ in layer, so the body is let through here and each touched
        // collider is filtered when its contact arrives.
        if (o->getUserIndex2() == static_cast<int>(OwnerKind::Body)) return true;
        return QueryAccepts(state.colliders.items[o->getUserIndex()], mask, triggers);
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper* w1, int, int) override {
        // A positive distance is a gap; up to 0.0001 still counts as touching.
        if (cp.getDistance() > 1e-4f) return 0;
        // Bullet may pass the probe as either side of the pair.
        const btCollisionObjectWrapper* other = w0->getCollisionObject() == query ? w1 : w0;
        const btCollisionObject* o = other->getCollisionObject();
        std::uint32_t slot;
        if (o->getUserIndex2() == static_cast<int>(OwnerKind::Body)) {
            // The wrapper just below the body's own names the compound child that was touched.
            const BodyRec& body = state.bodies.items[static_cast<std::size_t>(o->getUserIndex())];
            // With no compound under Bullet's object there is no child wrapper to look up, and the
            // only collider is entry 0.
            if (body.direct) {
                slot = body.childColliders[0];
                if (!QueryAccepts(state.colliders.items[slot], mask, triggers)) return 0;
                found.push_back(slot);
                return 0;
            }
            const btCollisionObjectWrapper* w = other;
            // A mesh child can add a wrapper per triangle. For the chain triangle, mesh child,
            // body, the climb stops at the mesh child, whose m_index is its place in the compound.
            while (w->m_parent && w->m_parent->m_parent)
                w = w->m_parent;
            if (!w->m_parent) return 0;
            const BodyRec& b = state.bodies.items[static_cast<std::size_t>(o->getUserIndex())];
            if (w->m_index < 0 || static_cast<std::size_t>(w->m_index) >= b.childColliders.size())
                return 0;
            slot = b.childColliders[static_cast<std::size_t>(w->m_index)];
            if (!QueryAccepts(state.colliders.items[slot], mask, triggers)) return 0;
        } else {
            // This collider already passed the filter in needsCollision.
            slot = static_cast<std::uint32_t>(o->getUserIndex());
        }
        found.push_back(slot);
        return 0;
    }
    const PhysicsWorld::State& state;
    const btCollisionObject* query;
    LayerMask mask;
    QueryTriggers triggers;
    std::vector<std::uint32_t>& found;
};
}  // namespace

void PhysicsWorld::State::OverlapSlots(glm::vec3 center, float radius, LayerMask mask,
                                       QueryTriggers triggers) {
    // Cleared before the radius check, so a zero, negative or NaN radius gives an empty result
    // instead of the previous query's.
    overlapSlots.clear();
    if (!(radius > 0.0f)) return;
    btSphereShape sphere(radius);
    // The probe is never added to the world; it lives on the stack just for this contact test.
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
    OverlapCollect collect(*this, &probe, mask, triggers, overlapSlots);
    dynamics->contactTest(&probe, collect);
    // One collider can be reported once per contact point. Sorting by serial gives creation order
    // and also puts repeats side by side, which std::unique needs: slots 7, 3, 7 with 7 made first
    // become 7, 7, 3 and then 7, 3.
    std::sort(overlapSlots.begin(), overlapSlots.end(), [this](std::uint32_t x, std::uint32_t y) {
        return colliders.items[x].serial < colliders.items[y].serial;
    });
    overlapSlots.erase(std::unique(overlapSlots.begin(), overlapSlots.end()), overlapSlots.end());
}

std::vector<ColliderHit> PhysicsWorld::OverlapSphere(glm::vec3 center, float radius, LayerMask mask,
                                                     QueryTriggers triggers) {
    s_->OverlapSlots(center, radius, mask, triggers);
    std::vector<ColliderHit> result;
    result.reserve(s_->overlapSlots.size());
    for (std::uint32_t slot : s_->overlapSlots)
        result.push_back(s_->HitOf(s_->colliders.items[slot]));
    return result;
}

std::size_t PhysicsWorld::OverlapSphereInto(glm::vec3 center, float radius,
                                            std::span<ColliderHit> out, LayerMask mask,
                                            QueryTriggers triggers) {
    s_->OverlapSlots(center, radius, mask, triggers);
    const std::size_t n = std::min(out.size(), s_->overlapSlots.size());
    for (std::size_t i = 0; i < n; ++i)
        out[i] = s_->HitOf(s_->colliders.items[s_->overlapSlots[i]]);
    // The return value is the number found, not the number written. With five overlaps and room
    // for three, the three oldest are written and 5 is returned, so callers must limit their reads
    // to the span's size.
    return s_->overlapSlots.size();
}

std::optional<RayHit> PhysicsWorld::SphereCast(glm::vec3 origin, float radius, glm::vec3 direction,
                                               float maxDistance, LayerMask mask,
                                               QueryTriggers triggers) {
    const float length = glm::length(direction);
    if (!(length > 1e-9f) || !(maxDistance > 0.0f) || !(radius > 0.0f)) return std::nullopt;
    maxDistance = std::min(maxDistance, 1e6f);
    const glm::vec3 dir = direction / length;
    const glm::vec3 end = origin + dir * maxDistance;
    const btSphereShape sphere(radius);
    const btTransform fromT(btQuaternion::getIdentity(), ToBt(origin)),
        toT(btQuaternion::getIdentity(), ToBt(end));
    // The broadphase lists what the swept sphere's box touches; each collider is then swept
    // against on its own, so layers and triggers filter per collider (a body's colliders share
    // one Bullet object) and ties go to the collider made first, as for rays.
    const glm::vec3 lo = glm::min(origin, end) - glm::vec3(radius);
    const glm::vec3 hi = glm::max(origin, end) + glm::vec3(radius);
    // On a diagonal sweep this box is much larger than the path of the sphere, so it may list
    // objects the sphere never meets; the sweep below drops them.
    BoxCandidates candidates(s_->queryObjects);
    s_->broadphase->aabbTest(ToBt(lo), ToBt(hi), candidates);
    // Above any real fraction, so it both lets the first hit win and marks that nothing was hit.
    float bestFraction = 2.0f;
    std::uint32_t best = 0;
    btVector3 bestNormal(0, 1, 0), bestPoint(0, 0, 0);
    auto test = [&](const btCollisionObject* o, const btCollisionShape* shape, const btTransform& t,
                    std::uint32_t slot) {
        if (!QueryAccepts(s_->colliders.items[slot], mask, triggers)) return;
        btCollisionWorld::ClosestConvexResultCallback one(fromT.getOrigin(), toT.getOrigin());
        // Bullet's signature takes mutable objects; the sweep only reads them.
        btCollisionWorld::objectQuerySingle(&sphere, fromT, toT, const_cast<btCollisionObject*>(o),
                                            shape, t, one, 0.0f);
        if (!one.hasHit()) return;
        const float fraction = one.m_closestHitFraction;
        const bool better = fraction < bestFraction ||
                            (fraction == bestFraction &&
                             s_->colliders.items[slot].serial < s_->colliders.items[best].serial);
        if (!better) return;
        bestFraction = fraction;
        best = slot;
        bestNormal = one.m_hitNormalWorld;
        bestPoint = one.m_hitPointWorld;
    };
    for (const btCollisionObject* o : s_->queryObjects) {
        if (o->getUserIndex2() == static_cast<int>(OwnerKind::Body)) {
            const BodyRec& b = s_->bodies.items[static_cast<std::size_t>(o->getUserIndex())];
            for (int i = 0; i < b.compound->getNumChildShapes(); ++i) {
                // Child transforms are relative to the body's centre of mass, which is where
                // Bullet places the body, so the product is the shape's world placement.
                test(o, b.compound->getChildShape(i),
                     o->getWorldTransform() * b.compound->getChildTransform(i),
                     b.childColliders[static_cast<std::size_t>(i)]);
            }
            continue;
        }
        test(o, o->getCollisionShape(), o->getWorldTransform(),
             static_cast<std::uint32_t>(o->getUserIndex()));
    }
    if (bestFraction > 1.0f) return std::nullopt;
    RayHit hit;
    // This is how far the sphere's centre travels, while the point below lies on the touched
    // surface; origin plus direction times distance therefore gives the centre at impact, not the
    // hit point.
    hit.distance = bestFraction * maxDistance;
    hit.point = ToGlm(bestPoint);
    const glm::vec3 n = ToGlm(bestNormal);
    // Normalising a zero vector would give NaN, so the normal then faces back along the sweep.
    hit.normal = glm::dot(n, n) > 0.0f ? glm::normalize(n) : -dir;
    hit.hit = s_->HitOf(s_->colliders.items[best]);
    return hit;
}

}  // namespace engine

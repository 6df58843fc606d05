// Contact and trigger events: which collider of a body was touched, the relative velocity before
// the step, and the Enter / Stay / Exit bookkeeping of touching pairs.
#include <algorithm>

#include "engine/physics/PhysicsWorldState.h"

namespace engine {

namespace {
// Contacts Bullet keeps alive up to its breaking threshold; a pair counts as touching only
// while a point is at most this far apart.
constexpr float kTouchDistance = 0.01f;
}  // namespace

std::uint32_t PhysicsWorld::State::ColliderAtPoint(const BodyRec& b, const btVector3& point) const {
    // A body's solid colliders share one Bullet object; the child whose box lies nearest the
    // contact point is the one touched (exact for separate children, a fair guess for overlaps).
    if (b.childColliders.size() == 1) return b.childColliders[0];
    // Slot 0 for a body without solid colliders is only a filler; CollectEvents skips such bodies
    // before it asks.
    std::uint32_t best = b.childColliders.empty() ? 0 : b.childColliders[0];
    float bestDistance = 1e30f;
    const btTransform& t = b.rigid->getWorldTransform();
    for (int i = 0; i < b.compound->getNumChildShapes(); ++i) {
        btVector3 lo, hi;
        b.compound->getChildShape(i)->getAabb(t * b.compound->getChildTransform(i), lo, hi);
        // Clamping the point into the box gives the box's nearest point. For a box from 0 to 1 on
        // each axis and the point (3, 0.5, -1) that is (1, 0.5, 0), a squared distance of 5; a
        // point inside gives 0.
        btVector3 closest = point;
        closest.setMax(lo);
        closest.setMin(hi);
        const float d = (closest - point).length2();
        // The strict comparison leaves ties, such as a point inside two overlapping boxes, with
        // the earlier child.
        if (d < bestDistance) {
            bestDistance = d;
            // Relies on childColliders having the same order as the compound's children.
            best = b.childColliders[static_cast<std::size_t>(i)];
        }
    }
    return best;
}

// Uses the velocities saved before the step, as the solver has already changed the current ones by
// the time events are collected. For a body the result is v + w × r: v (1, 0, 0), w (0, 2, 0) and
// r (0, 0, 3) give (7, 0, 0).
glm::vec3 PhysicsWorld::State::PrePointVelocity(const btCollisionObject* o,
                                                const btVector3& point) const {
    if (o->getUserIndex2() == static_cast<int>(OwnerKind::Body)) {
        const BodyRec& b = bodies.items[o->getUserIndex()];
        return b.preVelocity + glm::cross(b.preAngular, ToGlm(point) - b.preCenter);
    }
    // For objects not owned by a body the user index is a collider slot. A capsule moves with its
    // controller, an attached collider with its body, and a free one counts as still.
    const ColliderRec& c = colliders.items[o->getUserIndex()];
    if (c.controllerSlot >= 0) return controllers.items[c.controllerSlot].velocity;
    if (!c.desc.body.IsNull()) {
        const BodyRec& b = bodies.items[c.bodySlot];
        return b.preVelocity + glm::cross(b.preAngular, ToGlm(point) - b.preCenter);
    }
    return glm::vec3(0.0f);
}

// Flattens Bullet's manifolds into touch points, sorts them by pair, then merges them with the
// sorted list of pairs that touched last time. Which of the two lists holds a pair decides its
// phase.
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
    // Such a body would resolve to the filler slot 0 and blame an unrelated collider.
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
            // Resolved for each point, since the points of one manifold can lie on different
            // colliders of a compound body.
            const std::uint32_t s0 = resolve(o0, pt.getPositionWorldOnA());
            const std::uint32_t s1 = resolve(o1, pt.getPositionWorldOnB());
            const ColliderRec& c0 = colliders.items[s0];
            const ColliderRec& c1 = colliders.items[s1];
            const bool trigger = c0.desc.trigger || c1.desc.trigger;
            if (trigger) {
                // The test is on the side opposite the trigger, so static geometry inside a
                // trigger volume raises no events.
                if (ObjectIsStatic(c0.desc.trigger ? o1 : o0)) continue;
            } else if (!dynamicSide(o0) && !dynamicSide(o1)) {
                // A kinematic body against a wall, or a controller's capsule against one, ends
                // here.
                continue;
            }
            // Bullet's normal points from object 1 toward object 0.
            TouchPoint t;
            t.normal = ToGlm(pt.m_normalWorldOnB);
            const btVector3 mid = (pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f;
            // Velocity of object 1 as seen from object 0. As the normal points the same way, a
            // positive dot product of the two means the sides were approaching.
            t.relativeVelocity = PrePointVelocity(o1, mid) - PrePointVelocity(o0, mid);
            t.point = PhysicsContactPoint{ToGlm(mid), pt.getDistance()};
            t.a = s0;
            t.b = s1;
            // Bullet may list a pair either way round, but its key must match from step to step.
            // Serials 9 and 4 become the key (4, 9), and the normal and velocity flip along so
            // that they still run from b toward a.
            if (c1.serial < c0.serial) {
                std::swap(t.a, t.b);
                t.normal = -t.normal;
                t.relativeVelocity = -t.relativeVelocity;
            }
            t.key = PairKey{colliders.items[t.a].serial, colliders.items[t.b].serial};
            t.trigger = trigger;
            t.order = static_cast<std::uint32_t>(now.size());
            now.push_back(t);
        }
    }
    // A pair's points keep Bullet's manifold order, so its first point stays first. The walk
    // position breaks ties instead of a stable sort, which takes a buffer from the heap.
    std::sort(now.begin(), now.end(), [](const TouchPoint& x, const TouchPoint& y) {
        return x.key < y.key || (x.key == y.key && x.order < y.order);
    });

    std::size_t used = 0;
    auto next = [this, &used]() -> ContactEvent& {
        // Entries are reused from step to step to keep the capacity of their point lists. Phase,
        // trigger, a and b are not reset here, so both branches of the merge must set them.
        if (used == events.size()) events.emplace_back().points.reserve(kContactPointsPerPair);
        ContactEvent& e = events[used++];
        e.points.clear();
        e.normal = glm::vec3(0.0f);
        e.relativeVelocity = glm::vec3(0.0f);
        return e;
    };
    std::vector<std::pair<PairKey, TrackedPair>>& after = touchingNext;
    after.clear();
    std::size_t prev = 0, cur = 0;
    // With (1,2) and (3,4) touching before and (3,4) and (5,6) now, the merge writes Exit, Stay
    // and Enter, in key order.
    while (prev < touching.size() || cur < now.size()) {
        if (cur == now.size() || (prev < touching.size() && touching[prev].first < now[cur].key)) {
            const TrackedPair& p = touching[prev++].second;
            ContactEvent& e = next();
            e.phase = ContactPhase::Exit;
            e.trigger = p.trigger;
            // The sides come from the stored copy, because a collider of an ended pair may no
            // longer exist.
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
        // Normal and relative velocity are those of the pair's first point; the loop below gathers
        // the points of all its contacts into this one event.
        e.normal = first.normal;
        e.relativeVelocity = first.relativeVelocity;
        for (; cur < now.size() && now[cur].key == first.key; ++cur)
            e.points.push_back(now[cur].point);
        // Entries are added in key order, which the next merge and the binary search in Unsilence
        // both depend on.
        after.emplace_back(first.key, TrackedPair{e.a, e.b, e.trigger});
    }
    // The vector can hold leftovers of a busier step beyond this count.
    eventCount = used;
    touching.swap(after);
    // Silenced pairs can be restored only until the next collection; after that their exits are
    // gone for good.
    silenced.clear();
}

void PhysicsWorld::State::Silence(std::uint32_t slot) {
    const ColliderId id = ColliderIdOf(slot);
    auto asksForExit = [this](const ColliderHit& side) {
        const ColliderRec* c = colliders.Get(side.collider);
        return c != nullptr && c->desc.trigger && c->desc.exitOnSwitchOff;
    };
    // Removal keeps the remaining pairs in order, so the list stays sorted for the next merge.
    std::erase_if(touching, [&](const std::pair<PairKey, TrackedPair>& entry) {
        const TrackedPair& p = entry.second;
        if (p.a.collider != id && p.b.collider != id) return false;
        // Left in the list, the pair gets its Exit from the next CollectEvents once its contact is
        // gone.
        if (p.trigger && (asksForExit(p.a) || asksForExit(p.b))) return false;
        // Saved under the slot that was switched off, so that Unsilence can put the pair back.
        silenced.emplace_back(slot, entry);
        return true;
    });
}

// Undoes Silence for one slot: its pairs return to the touching list, so the next CollectEvents
// reports Exit for those no longer in contact.
void PhysicsWorld::State::Unsilence(std::uint32_t slot) {
    for (auto it = silenced.begin(); it != silenced.end();) {
        if (it->first != slot) {
            ++it;
            continue;
        }
        const auto at = std::lower_bound(
            touching.begin(), touching.end(), it->second.first,
            [](const std::pair<PairKey, TrackedPair>& e, const PairKey& k) { return e.first < k; });
        // Inserted at its sorted place, and only if the key is not there already, as a key listed
        // twice would yield an extra event.
        if (at == touching.end() || at->first != it->second.first) touching.insert(at, it->second);
        it = silenced.erase(it);
    }
}

// The span views buffers that the next CollectEvents overwrites, so events needed for longer must
// be copied.
std::span<const ContactEvent> PhysicsWorld::Events() const {
    return std::span<const ContactEvent>(s_->events.data(), s_->eventCount);
}

}  // namespace engine

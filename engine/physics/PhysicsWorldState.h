#pragma once
// Internal state of PhysicsWorld, shared by its source files (world, controllers, vehicles).
// Every Bullet collision object carries its owner in its user indices: user index = slot,
// user index 2 = OwnerKind.

#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/physics/MeshShapeBake.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

enum class OwnerKind : int { Body = 1, Collider = 2 };

inline bool ValidLayer(int layer) {
    return layer >= 0 && layer < kLayerCount;
}

/// Slots with generations. A slot is reused after removal with the next generation.
template <class Rec>
struct SlotTable {
    std::vector<Rec> items;
    std::vector<std::uint32_t> freeSlots;

    template <class Id>
    Rec* Get(Id id) {
        if (id.generation == 0 || id.index >= items.size()) return nullptr;
        Rec& r = items[id.index];
        return (r.alive && r.generation == id.generation) ? &r : nullptr;
    }
    template <class Id>
    const Rec* Get(Id id) const {
        return const_cast<SlotTable*>(this)->Get(id);
    }
    template <class Id>
    Id Add(Rec rec) {
        std::uint32_t index;
        if (!freeSlots.empty()) {
            index = freeSlots.back();
            freeSlots.pop_back();
            rec.generation = items[index].generation + 1;
            items[index] = std::move(rec);
        } else {
            index = static_cast<std::uint32_t>(items.size());
            rec.generation = 1;
            items.push_back(std::move(rec));
        }
        items[index].alive = true;
        return Id{index, items[index].generation};
    }
    void Remove(std::uint32_t index) {
        Rec& r = items[index];
        const std::uint32_t gen = r.generation;
        r = Rec{};
        r.generation = gen;
        r.alive = false;
        freeSlots.push_back(index);
    }
};

struct ColliderRec {
    std::uint32_t generation = 0;
    bool alive = false;
    std::uint64_t serial = 0;
    ColliderDesc desc;
    std::uint32_t bodySlot = 0;  ///< valid when desc.body is set
    int controllerSlot = -1;     ///< the controller whose capsule this is
    std::unique_ptr<btCollisionShape> primitive;
    std::shared_ptr<BakedMeshShape> mesh;
    // Shapes just replaced, kept alive until Bullet no longer refers to them.
    std::unique_ptr<btCollisionShape> retired;
    std::shared_ptr<BakedMeshShape> retiredMesh;
    /// Own collision object: static colliders, triggers and controller capsules. Solid colliders
    /// on a body are children of the body's compound instead.
    std::unique_ptr<btCollisionObject> object;
    bool inWorld = false;

    btCollisionShape* Shape() const;
    bool Solid() const { return !desc.trigger; }
    bool OwnObject() const { return desc.body.IsNull() || desc.trigger || controllerSlot >= 0; }
};

struct BodyRec {
    std::uint32_t generation = 0;
    bool alive = false;
    std::uint64_t serial = 0;
    BodyDesc desc;
    glm::vec3 centerOfMass{0.0f};
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> rigid;
    std::vector<std::uint32_t> colliders;       ///< slots, in creation order
    std::vector<std::uint32_t> childColliders;  ///< collider slot of each compound child
    int vehicleSlot = -1;
    int layer = 0;        ///< layer of the first solid collider
    bool direct = false;  ///< Bullet holds compound child 0 itself, not the compound
    // Velocities before the step, for the relative velocity of contacts.
    glm::vec3 preVelocity{0.0f};
    glm::vec3 preAngular{0.0f};
    glm::vec3 preCenter{0.0f};
};

struct ControllerRec {
    std::uint32_t generation = 0;
    bool alive = false;
    ControllerDesc desc;  ///< desc.layer is the layer at creation; the capsule collider's rules
    std::uint32_t colliderSlot = 0;
    std::unique_ptr<btCapsuleShape> sweepShape;
    glm::vec3 position{0.0f};
    glm::vec3 velocity{0.0f};
    bool enabled = true;
    bool grounded = false;
    float groundHeight = 0.0f;  ///< height of the point last stood on, while grounded
};

struct WheelState {
    WheelDesc desc;
    float motorTorque = 0.0f;
    float brakeTorque = 0.0f;
    float steerDegrees = 0.0f;
    bool enabled = true;
    bool grounded = false;
    float compression = 0.0f;
    float angularVelocity = 0.0f;  ///< rad/s about the axle, positive rolling forward
    float spin = 0.0f;             ///< accumulated rotation about the axle, radians
    float hitDistance = 0.0f;
};

class WheelVehicleAction;

struct VehicleRec {
    std::uint32_t generation = 0;
    bool alive = false;
    BodyId body;
    std::vector<WheelState> wheels;
    std::unique_ptr<WheelVehicleAction> action;
};

/// A touching pair's points come from one contact manifold, which holds at most four.
inline constexpr std::size_t kContactPointsPerPair = 4;

struct PairKey {
    std::uint64_t a = 0;
    std::uint64_t b = 0;
    auto operator<=>(const PairKey&) const = default;
};

struct TrackedPair {
    ColliderHit a;
    ColliderHit b;
    bool trigger = false;
};

class LayerFilter;

struct PhysicsWorld::State {
    State(PhysicsWorld& owner, glm::vec3 gravity);
    ~State();

    PhysicsWorld& world;
    std::unique_ptr<btDefaultCollisionConfiguration> config;
    std::unique_ptr<btCollisionDispatcher> dispatcher;
    std::unique_ptr<btDbvtBroadphase> broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
    std::unique_ptr<btDiscreteDynamicsWorld> dynamics;
    std::unique_ptr<LayerFilter> filter;

    std::array<LayerMask, kLayerCount> matrix{};
    SlotTable<BodyRec> bodies;
    SlotTable<ColliderRec> colliders;
    SlotTable<ControllerRec> controllers;
    SlotTable<VehicleRec> vehicles;
    std::uint64_t nextSerial = 1;
    float lastStep = 1.0f / 50.0f;
    PhysicsWorldStats stats;

    std::map<std::pair<std::uint64_t, bool>, std::shared_ptr<BakedMeshShape>> pendingBakes;
    std::map<std::pair<std::uint64_t, bool>, std::weak_ptr<BakedMeshShape>> liveShapes;

    struct TouchPoint {
        PairKey key;
        std::uint32_t a = 0, b = 0;  ///< collider slots, a the older
        bool trigger = false;
        PhysicsContactPoint point;
        glm::vec3 normal{0.0f};
        glm::vec3 relativeVelocity{0.0f};
        std::uint32_t order = 0;  ///< position in Bullet's manifold walk, for a stable sort
    };
    std::vector<TouchPoint> touchPoints;
    std::vector<std::pair<PairKey, TrackedPair>> touching;  ///< pairs of the last step, sorted
    std::vector<std::pair<PairKey, TrackedPair>> touchingNext;
    /// Pairs a collider left silently by being switched off since the last step, with its slot:
    /// put back if it is destroyed before the step, so the destruction reports their exits.
    std::vector<std::pair<std::uint32_t, std::pair<PairKey, TrackedPair>>> silenced;
    /// Events of the last step are the first `eventCount`; later entries keep their buffers.
    /// Every entry has room for kContactPointsPerPair points from the start.
    std::vector<ContactEvent> events;
    std::size_t eventCount = 0;

    // Scratch of the queries, kept so a query allocates nothing once they have grown.
    mutable std::vector<const btCollisionObject*> queryObjects;
    std::vector<std::uint32_t> overlapSlots;

    // --- helpers shared by the source files ---
    static void Stale(std::string_view kind);
    ColliderHit HitOf(const ColliderRec& c) const;
    BodyId BodyIdOf(std::uint32_t slot) const {
        return BodyId{slot, bodies.items[slot].generation};
    }
    ColliderId ColliderIdOf(std::uint32_t slot) const {
        return ColliderId{slot, colliders.items[slot].generation};
    }
    /// Layer a Bullet object collides as.
    int ObjectLayer(const btCollisionObject* object) const;
    bool ObjectIsStatic(const btCollisionObject* object) const;
    bool ObjectBelongsTo(const btCollisionObject* object, int bodySlot) const;
    bool PairAllowed(const btCollisionObject* a, const btCollisionObject* b) const;

    btTransform BodyOrigin(const BodyRec& b) const;  ///< pose of the body's origin
    btTransform ColliderShapeWorld(const ColliderRec& c) const;
    void PlaceOwnObject(ColliderRec& c);
    void WakeNear(const btCollisionObject* object);
    void RemoveOwnObject(ColliderRec& c);
    void RebuildBody(BodyRec& b);
    void SyncAttached(BodyRec& b);
    void UpdateCollisionPresence(ColliderRec& c);
    void RefreshProxies();
    void BuildPrimitive(ColliderRec& c);
    void DestroyColliderSlot(std::uint32_t slot);
    std::uint32_t ColliderAtPoint(const BodyRec& b, const btVector3& point) const;
    glm::vec3 PrePointVelocity(const btCollisionObject* object, const btVector3& point) const;
    void CollectEvents();
    /// The collider in `slot` was switched off: its pairs end without an Exit.
    void Silence(std::uint32_t slot);
    /// The collider in `slot` is being destroyed: pairs it left silently report their Exit.
    void Unsilence(std::uint32_t slot);

    struct RayResult {
        bool hit = false;
        float fraction = 1.0f;
        btVector3 normal{0, 1, 0};
        std::uint32_t collider = 0;
    };
    /// Nearest hit from `from` to `to` over the enabled colliders `accept` takes, ignoring the
    /// body in slot `excludeBody` and its own colliders.
    RayResult RayClosest(const btVector3& from, const btVector3& to,
                         const std::function<bool(const ColliderRec&)>& accept,
                         int excludeBody = -1) const;
    /// Slots of the colliders overlapping a sphere, in creation order, each once (in
    /// overlapSlots).
    void OverlapSlots(glm::vec3 center, float radius, LayerMask mask, QueryTriggers triggers);
};

inline btVector3 ToBt(glm::vec3 v) {
    return {v.x, v.y, v.z};
}
inline glm::vec3 ToGlm(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline btQuaternion ToBt(glm::quat q) {
    return {q.x, q.y, q.z, q.w};
}
inline glm::quat ToGlm(const btQuaternion& q) {
    return {q.w(), q.x(), q.y(), q.z()};
}

}  // namespace engine

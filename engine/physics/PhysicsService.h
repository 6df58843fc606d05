#pragma once
// PhysicsService: the physics service of one Engine. It owns the PhysicsWorld, fills the frame's
// physics slots (Engine::Slots().stepPhysicsWorld and dispatchContacts), and keeps the map
// between world entries and the components that made them: RigidBody, the colliders,
// CharacterController and WheelCollider. Those components reach it through Of(engine); game
// rules ask Queries() for rays and overlaps, which a rule test swaps for ScriptedPhysicsQueries.
//
// Each fixed step, in this order:
//   1. what the game moved is pushed to the world: a kinematic body whose object moved is driven
//      there over the step (bodies it pushes see that speed); a dynamic body whose object was
//      moved by the game jumps there; static colliders, attached colliders on child objects and
//      controllers are placed; object layers and scales are taken over; colliders and bodies
//      whose component was destroyed stop touching anything;
//   2. the world steps;
//   3. every awake dynamic body writes its pose (position and rotation) to its object.
// Then DispatchContacts sends the step's events, in the world's order (see PhysicsWorld::
// Events), each first to the lower collider's object, then to the other's, through
// Engine::SendContact: contact enter / stay / exit for solid pairs, trigger enter / stay / exit
// when either side is a trigger (without points, normal or relative velocity, as Contact says).
// An object that reads as missing gets nothing. When one side was
// destroyed, the other still gets its exit, with `other` reading as missing. A collider,
// controller or object switched off leaves silently: neither side gets an exit, and switched on
// again inside a trigger it gets a fresh enter (a trigger may opt in to exits on switch-off,
// Collider::SetExitOnSwitchOff).
//
// The layer collision matrix and its ignore pairs belong to the scene: every scene load starts
// from the defaults (all layers collide) before the scene's builder runs.
//
// Collider scale: box, sphere and capsule colliders follow their object's world scale (a box
// per axis, a sphere by its largest axis, a capsule's radius by x/z and height by y); mesh
// colliders use the mesh as it is.

#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/Contact.h"
#include "engine/core/Engine.h"
#include "engine/physics/PhysicsQueries.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

class RigidBody;
class Collider;
class CharacterController;
class WheelCollider;

class PhysicsService {
public:
    /// The engine's physics service, made (with default gravity) and installed on first use.
    static PhysicsService& Of(Engine& engine);

    /// Use Of(); constructing one directly is for Engine::SetService.
    explicit PhysicsService(Engine& engine, glm::vec3 gravity = {0.0f, -9.81f, 0.0f});
    ~PhysicsService();
    PhysicsService(const PhysicsService&) = delete;
    PhysicsService& operator=(const PhysicsService&) = delete;

    Engine& OwnerEngine() const { return engine_; }
    /// The world itself: layer matrix, gravity, stats, and everything the components do not
    /// wrap. Entries made here directly are not mapped to objects.
    PhysicsWorld& World() { return world_; }
    const PhysicsWorld& World() const { return world_; }

    // --- queries for game rules ---------------------------------------------------------------
    /// Rays and overlaps: the world, unless a stand-in was installed.
    PhysicsQueries& Queries() { return standIn_ ? *standIn_ : world_; }
    /// Installs a stand-in (a ScriptedPhysicsQueries in rule tests) and returns it.
    template <class T>
    T& ReplaceQueries(std::unique_ptr<T> queries) {
        T& raw = *queries;
        standIn_ = std::move(queries);
        return raw;
    }
    /// Back to the world's own answers.
    void RestoreQueries() { standIn_.reset(); }

    /// The object whose collider (or controller) a query or event names; null when that
    /// object is gone or the collider was not made by a component.
    GameObject* ObjectOf(const ColliderHit& hit) const;
    /// The collider component (a Collider or a CharacterController) a hit names, or null.
    Component* ColliderComponentOf(const ColliderHit& hit) const;
    /// The rigid body the hit collider moves with, or null (static collider, controller).
    RigidBody* BodyOf(const ColliderHit& hit) const;
    /// The record a query would return for this collider or controller component, e.g. to
    /// script a hit on it. Empty (null ids) while the component has no world entry.
    ColliderHit HitOf(const Component& colliderOrController) const;

    /// Shorthands on the world's layer matrix.
    void IgnoreLayerCollision(int a, int b, bool ignore = true) {
        world_.IgnoreLayerCollision(a, b, ignore);
    }

    // --- the frame's slots --------------------------------------------------------------------
    /// Sync, step, write back (see the header comment).
    void Step(float dt);
    /// Sends the events of the last Step to the objects' components.
    void DispatchContacts();

    /// Registered components, for tools and tests.
    std::size_t BodyCount() const { return bodies_.size(); }
    std::size_t ColliderCount() const { return colliders_.size(); }

private:
    friend class RigidBody;
    friend class Collider;
    friend class CharacterController;
    friend class WheelCollider;

    struct Owner {
        ObjectRef object;
        Ref<Component> component;
        Ref<Component> body;
    };
    struct Vehicle {
        const RigidBody* body = nullptr;
        BodyId bodyId;
        VehicleId id;
        std::vector<WheelCollider*> wheels;
    };

    // Components call these from their hooks.
    std::uint64_t AddOwner(const Component& component, const RigidBody* body);
    void SetOwnerBody(std::uint64_t key, const RigidBody* body);
    /// The key stays readable until the events of the next step were sent, so the exit of a
    /// pair whose collider is gone still names its object.
    void RetireOwner(std::uint64_t key);
    const Owner* FindOwner(std::uint64_t key) const;

    void AddBody(RigidBody& body);
    void RemoveBody(RigidBody& body);
    void AddCollider(Collider& collider);
    void RemoveCollider(Collider& collider);
    void AddController(CharacterController& controller);
    void RemoveController(CharacterController& controller);
    void AddWheel(WheelCollider& wheel);
    void RemoveWheel(WheelCollider& wheel);

    /// The nearest created, live body on `object` or its parents, passing over `skip`.
    static RigidBody* NearestBody(const GameObject& object, const RigidBody* skip);
    /// Attaches each collider on `object` and below it to its nearest created body.
    void RefreshSubtree(const GameObject& object);
    /// Regroups wheels into vehicles when wheels or bodies came or went.
    void EnsureVehicles();
    void DropVehicle(Vehicle& vehicle);

    void PushToWorld();
    void PullFromWorld();

    /// The local transforms from a collider's object up to its root, as last pushed: while none
    /// changed, the collider's scale and pose are the ones pushed last and need no recomputing.
    struct TransformChain {
        static constexpr int kMaxDepth = 6;
        struct Link {
            const GameObject* object = nullptr;
            glm::vec3 position{0.0f};
            glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
            glm::vec3 scale{1.0f};
        };
        Link links[kMaxDepth];
        int depth = 0;  ///< 0: nothing recorded (or a chain too deep to record)

        /// Whether `object`'s chain is the recorded one; records it when not.
        bool Unchanged(const GameObject& object);
    };

    Engine& engine_;
    PhysicsWorld world_;
    std::unique_ptr<PhysicsQueries> standIn_;

    std::unordered_map<std::uint64_t, Owner> owners_;
    std::vector<std::uint64_t> retiring_;  // retired since the last step began
    std::vector<std::uint64_t> retired_;   // retired before this step: dropped after dispatch
    std::uint64_t nextKey_ = 1;

    // Registration order, which is creation order: the sync loops walk these.
    std::vector<RigidBody*> bodies_;
    std::vector<Collider*> colliders_;
    std::unordered_map<const Collider*, TransformChain> colliderChains_;
    std::vector<CharacterController*> controllers_;
    std::vector<WheelCollider*> wheels_;
    std::vector<Vehicle> vehicles_;
    bool vehiclesDirty_ = false;
    Contact scratchContact_;  // reused by every hook call of DispatchContacts
};

}  // namespace engine

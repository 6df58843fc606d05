#pragma once
// The physics world: bodies, colliders, capsule controllers and wheeled vehicles over Bullet,
// addressed by generational ids. The frame loop calls Step at its fixed step; the component
// layer creates and edits the objects, and reads the contact events of the last step after it.
//
// Contracts that hold everywhere:
// - A stale or null id is never followed: getters return a neutral value, setters do nothing
//   and log "PhysicsWorld: stale <kind> id" once per call.
// - Same calls in the same order give the same poses, bit for bit (single thread, no clock).
// - Layers: a collision matrix of 32 × 32 (all pairs collide at first). The solid colliders of
//   one body collide as the layer of its first solid collider (Bullet filters per body);
//   queries and triggers filter by each collider's own layer.
// - A body's centre of mass is its origin until SetCenterOfMass moves it.
// - Main thread only. Mesh shapes can be pre-computed on a worker (MeshShapeBake.h) and are
//   handed over here with AdoptBakedShape.

#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "engine/physics/PhysicsQueries.h"
#include "engine/physics/PhysicsTypes.h"

namespace engine {

struct MeshData;
class BakedMeshShape;

struct PhysicsWorldStats {
    std::uint64_t steps = 0;
    /// Mesh shapes built on the main thread because no pre-computed one matched.
    std::uint64_t meshShapesBuiltInline = 0;
    /// Mesh shapes taken from a pre-computed bake.
    std::uint64_t meshShapesFromBake = 0;
    /// Bodies rebuilt (their compound made again) after a collider or body setting changed.
    std::uint64_t bodyRebuilds = 0;
};

class PhysicsWorld final : public PhysicsQueries {
public:
    explicit PhysicsWorld(glm::vec3 gravity = {0.0f, -9.81f, 0.0f});
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    /// Advances the world by one fixed step of `dt` seconds, then moves trigger volumes with their
    /// bodies and collects this step's contact and trigger events.
    void Step(float dt);
    glm::vec3 Gravity() const;
    void SetGravity(glm::vec3 gravity);
    PhysicsWorldStats Stats() const;

    // --- layers -------------------------------------------------------------------------------
    /// Whether colliders on layers a and b collide (symmetric). Takes effect at once, also for
    /// pairs already touching (they report Exit after the next step). The matrix belongs to a
    /// scene: PhysicsService puts it back to the defaults whenever a scene loads.
    void SetLayerCollision(int a, int b, bool collide);
    void IgnoreLayerCollision(int a, int b, bool ignore = true) {
        SetLayerCollision(a, b, !ignore);
    }
    bool LayersCollide(int a, int b) const;
    /// Every pair of layers collides again (the state of a new world).
    void ResetLayerCollisions();
    /// The layers that layer `layer` collides with.
    LayerMask CollisionMask(int layer) const;

    // --- bodies -------------------------------------------------------------------------------
    BodyId CreateBody(const BodyDesc& desc);
    /// Also destroys every collider attached to it and any vehicle on it.
    void DestroyBody(BodyId id);
    bool IsValid(BodyId id) const;

    glm::vec3 BodyPosition(BodyId id) const;
    glm::quat BodyRotation(BodyId id) const;
    /// Teleports the body (no velocity comes of it).
    void SetBodyPose(BodyId id, glm::vec3 position, glm::quat rotation);
    /// Moves a kinematic body to a pose it reaches over the next step; bodies it pushes see the
    /// velocity that takes. On a dynamic body this is SetBodyPose.
    void MoveKinematic(BodyId id, glm::vec3 position, glm::quat rotation);

    glm::vec3 Velocity(BodyId id) const;
    void SetVelocity(BodyId id, glm::vec3 velocity);
    glm::vec3 AngularVelocity(BodyId id) const;  ///< radians per second, world axes
    void SetAngularVelocity(BodyId id, glm::vec3 angularVelocity);
    /// Velocity of the body's material at world point `point`.
    glm::vec3 PointVelocity(BodyId id, glm::vec3 point) const;

    /// Linear push at the centre of mass; see ForceMode for the units. No effect on kinematic
    /// bodies.
    void AddForce(BodyId id, glm::vec3 force, ForceMode mode = ForceMode::Force);
    /// Force applied at world point `point` (adds the torque it gives).
    void AddForceAtPosition(BodyId id, glm::vec3 force, glm::vec3 point,
                            ForceMode mode = ForceMode::Force);
    /// Turning push in world axes; VelocityChange adds to the angular velocity directly.
    void AddTorque(BodyId id, glm::vec3 torque, ForceMode mode = ForceMode::Force);
    /// A blast at `origin`: the body's centre of mass is pushed away from the origin with
    /// force × (1 − distance / radius); nothing beyond `radius` (radius 0: no falloff). The
    /// origin is first lowered by `upwardsModifier`, which lifts the push upwards.
    void AddExplosionForce(BodyId id, float force, glm::vec3 origin, float radius,
                           float upwardsModifier = 0.0f, ForceMode mode = ForceMode::Force);

    bool IsKinematic(BodyId id) const;
    void SetKinematic(BodyId id, bool kinematic);
    bool UsesGravity(BodyId id) const;
    void SetUseGravity(BodyId id, bool useGravity);
    std::uint32_t Constraints(BodyId id) const;
    void SetConstraints(BodyId id, std::uint32_t constraints);
    float Mass(BodyId id) const;
    void SetMass(BodyId id, float mass);
    /// In the body's frame.
    glm::vec3 CenterOfMass(BodyId id) const;
    void SetCenterOfMass(BodyId id, glm::vec3 localCenter);
    void SetDamping(BodyId id, float linear, float angular);
    bool IsSleeping(BodyId id) const;
    void WakeUp(BodyId id);
    std::uint64_t UserData(BodyId id) const;
    void SetUserData(BodyId id, std::uint64_t userData);

    // --- colliders ----------------------------------------------------------------------------
    ColliderId CreateCollider(const ColliderDesc& desc);
    void DestroyCollider(ColliderId id);
    bool IsValid(ColliderId id) const;
    BodyId ColliderBody(ColliderId id) const;
    ColliderShape Shape(ColliderId id) const;

    /// Box with centre and full size; a size of zero on every axis leaves the collider without
    /// a shape (it touches nothing) until it gets a size again.
    void SetBox(ColliderId id, glm::vec3 center, glm::vec3 size);
    void SetSphere(ColliderId id, glm::vec3 center, float radius);
    void SetCapsule(ColliderId id, glm::vec3 center, float radius, float height);
    /// Gives a mesh collider its mesh (nullptr: no mesh, it touches nothing). When a shape for
    /// (mesh.id, convex) was adopted from a bake it is used as is; otherwise the shape is built
    /// here, on the caller's thread.
    void SetMesh(ColliderId id, const MeshData* mesh);
    bool IsConvex(ColliderId id) const;
    void SetConvex(ColliderId id, bool convex);
    /// Identity of the mesh in use (0 when none).
    std::uint64_t MeshId(ColliderId id) const;
    /// Hands a shape computed on a worker to the world; the next SetMesh with its mesh uses it.
    void AdoptBakedShape(std::shared_ptr<BakedMeshShape> shape);

    bool IsEnabled(ColliderId id) const;
    /// Switched off, a collider leaves its contacts and triggers silently (no Exit for either
    /// side), unless a trigger of the pair asks for exits on switch-off; switched on again
    /// where it touches, it reports a fresh Enter. Destroying a collider does report its exits,
    /// also when it was switched off since the last step.
    void SetEnabled(ColliderId id, bool enabled);
    bool ExitsOnSwitchOff(ColliderId id) const;
    /// See ColliderDesc::exitOnSwitchOff.
    void SetExitOnSwitchOff(ColliderId id, bool report);
    bool IsTrigger(ColliderId id) const;
    void SetTrigger(ColliderId id, bool trigger);
    int Layer(ColliderId id) const;
    void SetLayer(ColliderId id, int layer);
    /// Pose of the collider frame: world for static colliders, body-local for attached ones.
    void SetColliderPose(ColliderId id, glm::vec3 position, glm::quat rotation);
    glm::vec3 ColliderWorldPosition(ColliderId id) const;
    void SetMaterial(ColliderId id, float friction, float restitution);
    std::uint64_t UserData(ColliderId id) const;
    void SetUserData(ColliderId id, std::uint64_t userData);

    // --- queries ------------------------------------------------------------------------------
    std::optional<RayHit> RayCast(glm::vec3 origin, glm::vec3 direction, float maxDistance,
                                  LayerMask mask = kAllLayers,
                                  QueryTriggers triggers = QueryTriggers::Ignore) override;
    std::vector<ColliderHit> OverlapSphere(glm::vec3 center, float radius,
                                           LayerMask mask = kAllLayers,
                                           QueryTriggers triggers = QueryTriggers::Ignore) override;
    /// Allocates nothing once the world's query buffers have grown.
    std::size_t OverlapSphereInto(glm::vec3 center, float radius, std::span<ColliderHit> out,
                                  LayerMask mask = kAllLayers,
                                  QueryTriggers triggers = QueryTriggers::Ignore) override;
    std::optional<RayHit> SphereCast(glm::vec3 origin, float radius, glm::vec3 direction,
                                     float maxDistance, LayerMask mask = kAllLayers,
                                     QueryTriggers triggers = QueryTriggers::Ignore) override;

    /// Contact and trigger events of the last Step, sorted by (a's creation serial, b's creation
    /// serial); one event per touching pair and step. Enter in the first step a pair touches,
    /// Stay in every further step, Exit in the first step it no longer does (also when one side
    /// was destroyed or stopped colliding through the layers; not when one side was switched
    /// off, see SetEnabled and SetControllerEnabled). Solid contacts are
    /// reported when at least one side is a dynamic body; trigger events when the other side is
    /// a body or a controller.
    std::span<const ContactEvent> Events() const;

    // --- character controllers ----------------------------------------------------------------
    ControllerId CreateController(const ControllerDesc& desc);
    void DestroyController(ControllerId id);
    bool IsValid(ControllerId id) const;
    /// Moves the capsule by `displacement` with collide-and-slide: it slides along walls, climbs
    /// ledges up to the step offset and walkable slopes, never climbs steeper slopes, and ends on
    /// the ground when it touched it. Returns ControllerCollision bits. Disabled: does nothing.
    std::uint32_t Move(ControllerId id, glm::vec3 displacement);
    bool IsGrounded(ControllerId id) const;
    glm::vec3 ControllerPosition(ControllerId id) const;
    /// Places the capsule without sweeping (teleport).
    void SetControllerPosition(ControllerId id, glm::vec3 position);
    /// A disabled controller does not move, collide, or show up in queries and events; it leaves
    /// its triggers and contacts silently, as a collider switched off does (see SetEnabled).
    void SetControllerEnabled(ControllerId id, bool enabled);
    bool IsControllerEnabled(ControllerId id) const;
    /// The capsule as a collider, for matching query hits and events.
    ColliderId ControllerCollider(ControllerId id) const;
    /// Velocity of the last move (displacement / step).
    glm::vec3 ControllerVelocity(ControllerId id) const;

    // --- vehicles -----------------------------------------------------------------------------
    VehicleId CreateVehicle(const VehicleDesc& desc);
    void DestroyVehicle(VehicleId id);
    bool IsValid(VehicleId id) const;
    int WheelCount(VehicleId id) const;
    void SetMotorTorque(VehicleId id, int wheel, float torque);
    void SetBrakeTorque(VehicleId id, int wheel, float torque);
    void SetSteerAngle(VehicleId id, int wheel, float degrees);
    float MotorTorque(VehicleId id, int wheel) const;
    float BrakeTorque(VehicleId id, int wheel) const;
    float SteerAngle(VehicleId id, int wheel) const;
    /// Revolutions per minute; positive while rolling forward.
    float Rpm(VehicleId id, int wheel) const;
    float WheelRadius(VehicleId id, int wheel) const;
    void SetWheelRadius(VehicleId id, int wheel, float radius);
    WheelFrictionCurve SidewaysFriction(VehicleId id, int wheel) const;
    void SetSidewaysFriction(VehicleId id, int wheel, const WheelFrictionCurve& curve);
    /// A disabled wheel gives no force and does not spin.
    void SetWheelEnabled(VehicleId id, int wheel, bool enabled);
    bool IsWheelEnabled(VehicleId id, int wheel) const;
    bool IsWheelGrounded(VehicleId id, int wheel) const;
    /// World position of the wheel's centre and its rotation (steer, then spin about local X).
    WheelPose WorldPose(VehicleId id, int wheel) const;

    struct State;

private:
    std::unique_ptr<State> s_;
};

}  // namespace engine

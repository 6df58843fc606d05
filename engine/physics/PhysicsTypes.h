#pragma once
// Value types of the physics layer: generational ids of bodies, colliders, controllers and
// vehicles, the descriptions they are made from, and the records queries and steps hand back.
// Everything here is plain data; the game rules and their fakes use these types without a world.

#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <vector>

namespace engine {

/// An id with a generation: a slot index and the generation of the object that lived there.
/// Generation 0 is the null id. A destroyed object's id stays stale forever: the world detects
/// it and never follows it to a newer object in the same slot.
template <class Tag>
struct PhysicsId {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;

    bool IsNull() const { return generation == 0; }
    explicit operator bool() const { return generation != 0; }
    bool operator==(const PhysicsId&) const = default;
};

using BodyId = PhysicsId<struct BodyIdTag>;
using ColliderId = PhysicsId<struct ColliderIdTag>;
using ControllerId = PhysicsId<struct ControllerIdTag>;
using VehicleId = PhysicsId<struct VehicleIdTag>;

/// Bit n stands for layer n (0..31).
using LayerMask = std::uint32_t;
inline constexpr int kLayerCount = 32;
inline constexpr LayerMask kAllLayers = 0xFFFFFFFFu;
constexpr LayerMask LayerBit(int layer) {
    return LayerMask{1} << layer;
}

enum class QueryTriggers : std::uint8_t { Ignore, Collide };

enum class ForceMode : std::uint8_t {
    Force,           ///< newtons, acting over the next step (force × step / mass)
    Acceleration,    ///< like Force, ignoring mass
    Impulse,         ///< instant, newton-seconds (impulse / mass)
    VelocityChange,  ///< instant, ignoring mass
};

/// Freezes of a body's motion, one bit per axis, in world axes.
enum BodyConstraint : std::uint32_t {
    kFreezeNone = 0,
    kFreezePositionX = 1u << 0,
    kFreezePositionY = 1u << 1,
    kFreezePositionZ = 1u << 2,
    kFreezeRotationX = 1u << 3,
    kFreezeRotationY = 1u << 4,
    kFreezeRotationZ = 1u << 5,
    kFreezePosition = kFreezePositionX | kFreezePositionY | kFreezePositionZ,
    kFreezeRotation = kFreezeRotationX | kFreezeRotationY | kFreezeRotationZ,
};

struct BodyDesc {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    float mass = 1.0f;
    bool kinematic = false;
    bool useGravity = true;
    std::uint32_t constraints = kFreezeNone;  ///< BodyConstraint bits
    float linearDamping = 0.0f;
    float angularDamping = 0.05f;
    /// Sweeps fast small bodies (bullets) so they do not pass through thin walls.
    bool continuous = false;
    std::uint64_t userData = 0;
};

enum class ColliderShape : std::uint8_t { Box, Sphere, Capsule, Mesh };

struct ColliderDesc {
    ColliderShape shape = ColliderShape::Box;
    /// The body it moves with; null for a static collider placed at `position`/`rotation` in
    /// the world. An attached collider's `position`/`rotation` are local to the body.
    BodyId body;
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 center{0.0f};  ///< offset of the shape in the collider's frame
    glm::vec3 size{1.0f};    ///< box: full extents
    float radius = 0.5f;     ///< sphere, capsule
    float height = 2.0f;     ///< capsule: total height including both caps, along local Y
    bool convex = false;     ///< mesh: collide as the convex hull of its vertices
    bool trigger = false;
    /// Trigger only: a collider switched off inside it (or the trigger itself switched off)
    /// reports its exit, as a destroyed one does. Off by default: switching off leaves silently.
    bool exitOnSwitchOff = false;
    bool enabled = true;
    int layer = 0;
    float friction = 0.6f;  ///< a contact uses the product of both sides' frictions
    float restitution = 0.0f;
    std::uint64_t userData = 0;
};

/// A collider found by a query, with what the caller needs to map it back to its object.
struct ColliderHit {
    ColliderId collider;
    BodyId body;                 ///< null for a static collider or a controller
    std::uint64_t userData = 0;  ///< the collider's user data
    bool operator==(const ColliderHit&) const = default;
};

struct RayHit {
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    float distance = 0.0f;
    ColliderHit hit;
};

enum class ContactPhase : std::uint8_t { Enter, Stay, Exit };

struct PhysicsContactPoint {
    glm::vec3 point{0.0f};
    float separation = 0.0f;  ///< negative while penetrating
};

/// One touching pair in one step. `a` has the lower creation serial of the two colliders.
/// `normal` points from b toward a. `relativeVelocity` is b's velocity relative to a (b minus a)
/// at the first contact point, taken before the step solved the contact (so an impact reports
/// its speed). Exit events carry no points.
struct ContactEvent {
    ContactPhase phase = ContactPhase::Enter;
    bool trigger = false;
    ColliderHit a;
    ColliderHit b;
    std::vector<PhysicsContactPoint> points;
    glm::vec3 normal{0.0f};
    glm::vec3 relativeVelocity{0.0f};

    /// The event as seen from `self`: `other` is the collider that is not `self`, the normal
    /// points from the other toward `self`, and the relative velocity is the other's velocity
    /// relative to `self`.
    struct View {
        ColliderHit other;
        glm::vec3 normal{0.0f};
        glm::vec3 relativeVelocity{0.0f};
    };
    View From(ColliderId self) const {
        if (self == a.collider) return {b, normal, relativeVelocity};
        return {a, -normal, -relativeVelocity};
    }
};

struct ControllerDesc {
    glm::vec3 position{0.0f};  ///< the capsule's centre
    float radius = 0.5f;
    float height = 2.0f;  ///< total, caps included
    float stepOffset = 0.3f;
    float slopeLimitDegrees = 45.0f;
    float skinWidth = 0.02f;
    int layer = 0;
    std::uint64_t userData = 0;
};

/// Where a controller's last move touched something.
enum ControllerCollision : std::uint32_t {
    kCollidedNone = 0,
    kCollidedSides = 1u << 0,
    kCollidedAbove = 1u << 1,
    kCollidedBelow = 1u << 2,
};

/// The sideways grip of a wheel against its slip, the lateral speed of its contact in m/s: a
/// smooth rise from 0 to (extremumSlip, extremumValue), a smooth fall to (asymptoteSlip,
/// asymptoteValue), flat beyond. The grip force is value × stiffness × the wheel's load.
struct WheelFrictionCurve {
    float extremumSlip = 0.2f;
    float extremumValue = 1.0f;
    float asymptoteSlip = 0.5f;
    float asymptoteValue = 0.75f;
    float stiffness = 1.0f;

    float Evaluate(float slip) const;
};

struct WheelDesc {
    glm::vec3 position{0.0f};  ///< mount point in the body's frame (top of the suspension)
    float radius = 0.4f;
    float mass = 20.0f;
    float suspensionDistance = 0.3f;
    float spring = 35000.0f;
    float damper = 4500.0f;
    float forwardGrip = 1.0f;  ///< cap of the driving/braking force, × load
    WheelFrictionCurve sidewaysFriction;
};

/// A car on wheels: the body is forward along its local +Z, up along +Y; a positive steer angle
/// turns a wheel toward the body's local +X.
struct VehicleDesc {
    BodyId body;
    std::vector<WheelDesc> wheels;
};

struct WheelPose {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace engine

#pragma once
// RigidBody: the component that makes its object a body of the physics world. Colliders on the
// object and on its children (down to the next RigidBody) move with it. A dynamic body drives
// its object's position and rotation after every physics step; a kinematic one follows its
// object, pushing dynamic bodies aside as it goes. Game code sets velocities and pushes it;
// PhysicsService does the per-step syncing.
//
// Settings (mass, kinematic, gravity, constraints, centre of mass, damping, continuous) can be
// set before the body exists (on a template, say) and at run time. A copy takes the settings
// and makes its own body when it is created; a velocity set before creation is applied then.
// While the body is inactive (object deactivated or component disabled) it is held still and
// pushed by nothing; when it comes back it starts at rest where its object is.

#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/physics/PhysicsTypes.h"

namespace engine {

class PhysicsService;

class RigidBody final : public ComponentOf<RigidBody> {
public:
    RigidBody() = default;
    /// Copies the settings only: the copy makes its own body.
    RigidBody(const RigidBody& other);
    ~RigidBody() override;

    float Mass() const { return settings_.mass; }
    void SetMass(float mass);
    bool IsKinematic() const { return settings_.kinematic; }
    void SetKinematic(bool kinematic);
    bool UsesGravity() const { return settings_.useGravity; }
    void SetUseGravity(bool useGravity);
    /// BodyConstraint bits (world axes).
    std::uint32_t Constraints() const { return settings_.constraints; }
    void SetConstraints(std::uint32_t constraints);
    /// In the object's frame; the origin until set.
    glm::vec3 CenterOfMass() const { return centerOfMass_; }
    void SetCenterOfMass(glm::vec3 localCenter);
    void SetDamping(float linear, float angular);
    /// Swept against thin walls (for fast, small bodies); set before creation.
    void SetContinuous(bool continuous) { settings_.continuous = continuous; }

    glm::vec3 Velocity() const;
    void SetVelocity(glm::vec3 velocity);
    /// Radians per second, world axes.
    glm::vec3 AngularVelocity() const;
    void SetAngularVelocity(glm::vec3 angularVelocity);
    /// Velocity of the body's material at world point `point`.
    glm::vec3 PointVelocity(glm::vec3 point) const;

    /// See ForceMode for the units; nothing happens to a kinematic or inactive body, or before
    /// the body exists.
    void AddForce(glm::vec3 force, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(glm::vec3 force, glm::vec3 point, ForceMode mode = ForceMode::Force);
    void AddTorque(glm::vec3 torque, ForceMode mode = ForceMode::Force);
    /// Pushes the body away from `origin` with force × (1 − distance / radius), nothing beyond
    /// `radius`; `upwardsModifier` lowers the origin to lift the push.
    void AddExplosionForce(float force, glm::vec3 origin, float radius,
                           float upwardsModifier = 0.0f, ForceMode mode = ForceMode::Force);

    /// The body's pose in the world (the object's, before the body exists).
    glm::vec3 Position() const;
    glm::quat Rotation() const;
    bool IsSleeping() const;
    void WakeUp();

    /// The world entry; null before creation and after destruction.
    BodyId Id() const { return id_; }

    void OnCreated() override;
    void OnEnabled() override;
    void OnDisabled() override;
    void OnDestroyed() override;

private:
    friend class PhysicsService;

    void Release();
    /// Kinematic in the world: by setting, or held still while inactive.
    void ApplyKinematic();
    void RememberPose();

    BodyDesc settings_;
    glm::vec3 centerOfMass_{0.0f};
    glm::vec3 velocity_{0.0f};  // before creation
    glm::vec3 angularVelocity_{0.0f};

    // Live state, never copied.
    PhysicsService* service_ = nullptr;
    BodyId id_;
    bool wasInactive_ = false;
    glm::vec3 lastPosition_{0.0f};  // the object's pose as last written or pushed
    glm::quat lastRotation_{1.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace engine

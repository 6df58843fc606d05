#pragma once
// The collider components: BoxCollider, SphereCollider, CapsuleCollider and MeshCollider, over
// their common base Collider. A collider gives its object a shape in the physics world; it
// moves with the nearest RigidBody on its object or its parents (attached when that body is
// created, detached when it goes), else it stands still where its object is (the world follows
// when the game moves the object). Game code sets shapes, triggers and materials; contact and
// trigger hooks of the object's components are called by PhysicsService.
//
// A collider touches things while it is active and enabled; it takes its object's layer.
// Switched off (disabled, or its object deactivated) it leaves its contacts and triggers
// silently; switched on again inside a trigger it enters afresh; destroyed, it reports its exits
// (see PhysicsWorld::SetEnabled). Shape
// setters work before creation (on a template) and at run time. A copy takes the settings and
// makes its own world entry when it is created.

#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <memory>

#include "engine/core/Component.h"
#include "engine/physics/PhysicsTypes.h"

namespace engine {

class PhysicsService;
class PhysicsWorld;
class RigidBody;
struct MeshData;

class Collider : public Component {
public:
    ~Collider() override;

    bool IsTrigger() const { return trigger_; }
    void SetTrigger(bool trigger);
    /// For a trigger: a collider or controller switched off inside it reports its exit (as a
    /// destroyed one does) instead of leaving silently. Off by default.
    bool ExitsOnSwitchOff() const { return exitOnSwitchOff_; }
    void SetExitOnSwitchOff(bool report);
    float Friction() const { return friction_; }
    float Bounciness() const { return bounciness_; }
    /// A contact uses the product of both sides' frictions.
    void SetMaterial(float friction, float bounciness);

    /// The body this collider moves with, or null (static, or not created yet).
    RigidBody* AttachedBody() const;
    /// The world entry; null before creation and after destruction.
    ColliderId Id() const { return id_; }

    void OnCreated() override;
    void OnEnabled() override;
    void OnDisabled() override;
    void OnDestroyed() override;

protected:
    Collider() = default;
    /// Copies the settings only: the copy makes its own world entry.
    Collider(const Collider& other);

    /// Fills the shape part of a description, at object scale `scale`.
    virtual void Describe(ColliderDesc& desc, glm::vec3 scale) const = 0;
    /// Gives the world entry its current shape at object scale `scale`.
    virtual void ApplyShape(PhysicsWorld& world, glm::vec3 scale) = 0;
    /// For setters: re-applies the shape when the entry exists.
    void ShapeChanged();
    PhysicsWorld* WorldIfCreated() const;

private:
    friend class PhysicsService;

    /// Makes the world entry, attached to `body` (or static when null).
    void Build(RigidBody* body);
    void DestroyEntry();
    void Release();
    /// The collider frame: body-local when attached, else world.
    void FramePose(glm::vec3& position, glm::quat& rotation) const;

    bool trigger_ = false;
    bool exitOnSwitchOff_ = false;
    float friction_ = 0.6f;
    float bounciness_ = 0.0f;

    // Live state, never copied.
    PhysicsService* service_ = nullptr;
    ColliderId id_;
    std::uint64_t key_ = 0;
    RigidBody* body_ = nullptr;
    glm::vec3 lastPosition_{0.0f};  // frame pose as last pushed
    glm::quat lastRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 lastScale_{1.0f};
    int lastLayer_ = 0;
};

class BoxCollider final : public ComponentOf<BoxCollider, Collider> {
public:
    glm::vec3 Center() const { return center_; }
    glm::vec3 Size() const { return size_; }
    void SetCenter(glm::vec3 center);
    /// Full extents; zero on every axis: no shape (it touches nothing) until it gets a size.
    void SetSize(glm::vec3 size);
    void SetCenterAndSize(glm::vec3 center, glm::vec3 size);

protected:
    void Describe(ColliderDesc& desc, glm::vec3 scale) const override;
    void ApplyShape(PhysicsWorld& world, glm::vec3 scale) override;

private:
    glm::vec3 center_{0.0f};
    glm::vec3 size_{1.0f};
};

class SphereCollider final : public ComponentOf<SphereCollider, Collider> {
public:
    glm::vec3 Center() const { return center_; }
    float Radius() const { return radius_; }
    void SetCenter(glm::vec3 center);
    void SetRadius(float radius);

protected:
    void Describe(ColliderDesc& desc, glm::vec3 scale) const override;
    void ApplyShape(PhysicsWorld& world, glm::vec3 scale) override;

private:
    glm::vec3 center_{0.0f};
    float radius_ = 0.5f;
};

/// Upright along the object's local Y.
class CapsuleCollider final : public ComponentOf<CapsuleCollider, Collider> {
public:
    glm::vec3 Center() const { return center_; }
    float Radius() const { return radius_; }
    /// Total, both caps included.
    float Height() const { return height_; }
    void SetCenter(glm::vec3 center);
    void SetRadius(float radius);
    void SetHeight(float height);

protected:
    void Describe(ColliderDesc& desc, glm::vec3 scale) const override;
    void ApplyShape(PhysicsWorld& world, glm::vec3 scale) override;

private:
    glm::vec3 center_{0.0f};
    float radius_ = 0.5f;
    float height_ = 2.0f;
};

/// A triangle mesh, or with `convex` the convex hull of its vertices. The world keeps its own
/// copy of the triangles, so the mesh may change afterwards; give the collider the mesh again
/// to take the change. Setting a mesh builds its shape on the main thread unless a bake of the
/// same mesh identity and convex flag was handed over first (MeshColliderBake).
class MeshCollider final : public ComponentOf<MeshCollider, Collider> {
public:
    const std::shared_ptr<const MeshData>& Mesh() const { return mesh_; }
    /// nullptr: no mesh, the collider touches nothing.
    void SetMesh(std::shared_ptr<const MeshData> mesh);
    bool IsConvex() const { return convex_; }
    void SetConvex(bool convex);

protected:
    void Describe(ColliderDesc& desc, glm::vec3 scale) const override;
    void ApplyShape(PhysicsWorld& world, glm::vec3 scale) override;

private:
    std::shared_ptr<const MeshData> mesh_;
    bool convex_ = false;
};

}  // namespace engine

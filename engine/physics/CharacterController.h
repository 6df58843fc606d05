#pragma once
// CharacterController: an upright capsule that game code moves by displacements (collide and
// slide, steps and walkable slopes; see PhysicsWorld::Move). The object follows the capsule:
// every Move places the object at once. Moving the object by hand places the capsule there at
// the next Move or physics step, so a teleport is "disable, set the position, enable" or just
// setting the position. Triggers see it, and its object gets their trigger hooks.
//
// Settings are taken when the controller is created (a copy makes its own capsule then).
// Disabled (component or object), it does not move, collide or show up in queries.

#include <cstdint>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/physics/PhysicsTypes.h"

namespace engine {

class PhysicsService;

class CharacterController final : public ComponentOf<CharacterController> {
public:
    /// Offset of the capsule's centre from the object's origin, in the object's axes.
    glm::vec3 center{0.0f, 1.0f, 0.0f};
    float radius = 0.5f;
    /// Total, both caps included.
    float height = 2.0f;
    float stepOffset = 0.3f;
    float slopeLimitDegrees = 45.0f;
    float skinWidth = 0.02f;

    CharacterController() = default;
    /// Copies the settings only: the copy makes its own capsule.
    CharacterController(const CharacterController& other);
    ~CharacterController() override;

    /// Moves by `displacement` and places the object; returns ControllerCollision bits. Does
    /// nothing while disabled or before creation.
    std::uint32_t Move(glm::vec3 displacement);
    /// Touched the ground in the last move.
    bool IsGrounded() const;
    /// Flags of the last move.
    std::uint32_t CollisionFlags() const { return lastFlags_; }
    /// Velocity of the last move.
    glm::vec3 Velocity() const;

    ControllerId Id() const { return id_; }

    void OnCreated() override;
    void OnEnabled() override;
    void OnDisabled() override;
    void OnDestroyed() override;

private:
    friend class PhysicsService;

    void Release();
    glm::vec3 CapsuleCentreOfObject() const;
    /// Places the capsule where the object is, when the game moved the object.
    void TakeObjectPosition();
    void PlaceObject();

    PhysicsService* service_ = nullptr;
    ControllerId id_;
    std::uint64_t key_ = 0;
    std::uint32_t lastFlags_ = kCollidedNone;
    glm::vec3 lastObjectPosition_{0.0f};
    int lastLayer_ = 0;
};

}  // namespace engine

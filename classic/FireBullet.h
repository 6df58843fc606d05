#pragma once
// FireBullet: the flamethrower's pooled fire projectile. Init gives it velocity forward *
// kSpeed; it returns to the pool once farther than kRange from its start. On contact a
// flammable sandbox unit starts burning; anything else gets a fire patch (`field`, pooled) at
// the contact, facing the normal on "Concrete" and up elsewhere. Recycled either way.

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class RigidBody;
}

namespace Classic {

class FireBullet final : public engine::ComponentOf<FireBullet> {
public:
    static constexpr float kSpeed = 20.0f;
    static constexpr float kRange = 8.0f;

    engine::ObjectRef field;
    glm::vec3 initPos{0.0f};
    engine::Ref<engine::RigidBody> rigidbody;
    bool inited = false;

    void Init();
    void Recycle();
    /// The contact rule for a hit on `struck` at `point` with `normal`.
    void Hit(engine::GameObject& struck, glm::vec3 point, glm::vec3 normal);

    void OnCreated() override;
    void OnPhysicsStep() override;
    void OnContactEnter(const engine::Contact& contact) override;
};

}  // namespace Classic

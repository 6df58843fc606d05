#pragma once
// Bullet: the pooled projectile of the classic guns, ships, turrets and shooting units. Init
// starts it; it flies on its rigid body and returns to the shell's pool once farther than
// `distance` from its start, or at a contact (the rules below). Hurting goes through the
// sandbox units and the modes' links (StarLink, BattleLink, InvadeLink) for the running mode,
// which is the character's mode (Sandbox when there is no character).
//
// Contact, only while inited:
//  - A player-side rocket: the explosion; every distinct unit whose non-trigger collider tagged
//    "Enemy" lies within kBlastRadius is hurt once; recycled.
//  - An enemy rocket while an Invade match runs: the explosion; every "Allies" unit within
//    kBlastRadius takes a quarter of the damage and a push of kInvadePush; recycled.
//  - Otherwise by the struck tag: other tags explode and recycle; "Enemy" / "Allies" / "Player"
//    get the explosion (rockets, ship bullets) or the blood, then by side and mode. A shooter's
//    bullet never hurts its own side (the same Battle team; the same tag in Invade). In Battle
//    the player's shot at a team-0 fighter does nothing and the bullet flies on. An enemy's
//    bullet on "Allies" hurts the sandbox unit, else the Star ally, else the Invade unit there.

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class RigidBody;
}

namespace Classic {

class Bullet final : public engine::ComponentOf<Bullet> {
public:
    static constexpr float kBlastRadius = 4.0f;
    static constexpr float kInvadePush = 200.0f;

    bool enemyBullet = false;
    bool shipBullet = false;
    bool rocket = false;
    engine::ObjectRef explosion;
    engine::ObjectRef blood;
    float speed = 100.0f;
    float damage = 10.0f;
    float distance = 500.0f;
    glm::vec3 initPos{0.0f};
    engine::Ref<engine::RigidBody> rigidbody;
    engine::ObjectRef attacker;
    bool inited = false;

    void Init(float s, float d, float dis, engine::ObjectRef obj);
    /// Back to the pool: inited off, rotation and velocity zeroed.
    void Recycle();
    /// A pooled copy of `effect` at the bullet's position.
    void CreateEffect(const engine::ObjectRef& effect);

    /// The contact rules above for a hit on `struck` (the contact hook calls it).
    void Hit(engine::GameObject& struck);

    void OnCreated() override;
    void OnPhysicsStep() override;
    void OnContactEnter(const engine::Contact& contact) override;
    void OnTriggerEnter(const engine::Contact& contact) override;

private:
    void Blast();
    void InvadeBlast();
    /// Hurts the enemy unit on `struck` by mode; false when it is the player's friend in Battle
    /// (the bullet then flies on).
    bool HurtEnemy(engine::GameObject& struck);
};

}  // namespace Classic

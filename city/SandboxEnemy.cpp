/*
 * Runs the same trigger-then-event attack as SandboxAllies, with the sound moved out of
 * BeginAttack into the per-frame hook.
 */
#include "city/SandboxEnemy.h"

#include "city/AnimationEvent.h"
#include "city/HealthItem.h"
#include "engine/physics/RigidBody.h"

namespace Tarnok {

void SandboxEnemy::OnCreated() {
    if (AnimationEvent* events = body.aniEvent.Get())
        events->damageEvent.push_back([self = engine::Ref<SandboxEnemy>(this)] {
            if (SandboxEnemy* s = self.Get()) s->DamageEvent();
        });
}

void SandboxEnemy::AttackFrame() {
    // The enemy keeps its sound going while it fights in reach, not only when a swing starts.
    PlayAttackSound();
}

void SandboxEnemy::BeginAttack() {
    // No sound here: StateAttack calls AttackFrame just before this, so it has already been asked
    // for.
    if (atk == SandboxAtk::Melee) body.TriggerAttack();
    attacking = true;
    timer = atkTimer;
}

void SandboxEnemy::OnHurt() {
    // On the navigation mesh SyncBody keeps the body kinematic, so the stop takes effect only
    // while the unit is falling.
    if (engine::RigidBody* b = rigidbody.Get(); b != nullptr && !b->IsKinematic())
        b->SetVelocity({0.0f, 0.0f, 0.0f});
}

void SandboxEnemy::DamageEvent() {
    if (!inited || dead || !LiveTarget() || !InRange(0.0f)) return;
    target->Hurt(static_cast<float>(atkDamage));
}

void SandboxEnemy::StateDeath() {
    if (dead) return;
    dead = true;
    body.Break();
    Recycle();
}

}  // namespace Tarnok

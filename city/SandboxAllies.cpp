/*
 * Splits a melee attack in two: BeginAttack only sets the clip's trigger, and the clip's event
 * later reaches DamageEvent through the handler that OnCreated registered.
 */
#include "city/SandboxAllies.h"

#include "city/AnimationEvent.h"
#include "city/BodyDestroyPart.h"
#include "city/HealthItem.h"
#include "engine/anim/AnimatorComponent.h"

namespace Tarnok {

void AnimatedBody::Reset() const {
    for (const auto& part : bodys)
        if (BodyDestroyPart* p = part.Get()) p->BodyInit();
}

void AnimatedBody::Break() const {
    for (const auto& part : bodys)
        if (BodyDestroyPart* p = part.Get()) p->BodyDestroy();
}

void AnimatedBody::SetMove(bool on) const {
    if (engine::AnimatorComponent* a = animator.Get()) a->Control().SetBool("Move", on);
}

void AnimatedBody::TriggerAttack() const {
    if (engine::AnimatorComponent* a = animator.Get()) a->Control().SetTrigger("Attack");
}

void SandboxAllies::OnCreated() {
    // The handler keeps a Ref and looks it up on each call, so an event raised after the unit is
    // gone does nothing.
    if (AnimationEvent* events = body.aniEvent.Get())
        events->damageEvent.push_back([self = engine::Ref<SandboxAllies>(this)] {
            if (SandboxAllies* s = self.Get()) s->DamageEvent();
        });
}

void SandboxAllies::BeginAttack() {
    PlayAttackSound();
    if (atk == SandboxAtk::Melee) body.TriggerAttack();
    attacking = true;
    timer = atkTimer;
}

void SandboxAllies::DamageEvent() {
    // Tested again because the target may have died or moved off since the swing began; LiveTarget
    // also rules out a null target for the next line.
    if (!inited || dead || !LiveTarget() || !InRange(0.0f)) return;
    target->Hurt(static_cast<float>(atkDamage));
}

void SandboxAllies::StateDeath() {
    if (dead) return;
    // Set first, so a repeated death step stops at the check above.
    dead = true;
    body.Break();
    Recycle();
}

}  // namespace Tarnok

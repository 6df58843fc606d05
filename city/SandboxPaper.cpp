/*
 * Hurts the target directly in BeginAttack, without a null check, because StateAttack has just
 * confirmed a live target in range.
 */
#include "city/SandboxPaper.h"

#include "city/HealthItem.h"

namespace Tarnok {

void SandboxPaper::BeginAttack() {
    PlayAttackSound();
    if (atk == SandboxAtk::Melee) target->Hurt(static_cast<float>(atkDamage));
    attacking = true;
    timer = atkTimer;
}

void SandboxPaper::StateDeath() {
    dead = true;
    Recycle();
}

}  // namespace Tarnok

#pragma once
// SandboxEnemy: an animated fighter against the player and the allies; FindTarget gives it the
// nearest ally, else the player. As SandboxAllies, except that a hurt stops its body (velocity
// zero) and its attack sound is started on every Attack frame in reach (unless still playing).

#include "city/SandboxAllies.h"

namespace Tarnok {

class SandboxEnemy final : public engine::ComponentOf<SandboxEnemy, SandboxFighter> {
public:
    AnimatedBody body;

    SandboxEnemy() { type = SandboxType::Enemy; }

    void DamageEvent();
    void StateDeath() override;

    void OnCreated() override;

protected:
    void BeginAttack() override;
    void AttackFrame() override;
    void OnHurt() override;
    void ResetBody() override { body.Reset(); }
    void SetMoveFlag(bool on) override { body.SetMove(on); }
};

}  // namespace Tarnok

#pragma once
// SandboxAllies: an animated fighter on the player's side. NewSandboxMgr::FindTarget gives it
// the nearest paper figure or enemy. An attack plays the "Attack" clip (melee) and the damage
// lands when the clip raises its damage event (AnimationEvent), on a target still alive and in
// reach then. Death breaks every body part off and recycles the unit on the next frame.

#include <vector>

#include "city/SandboxFighter.h"

namespace engine {
class AnimatorComponent;
}

namespace Tarnok {

class AnimationEvent;
class BodyDestroyPart;

/// The animated units' parts: the animator, its events and the breakable body.
struct AnimatedBody {
    engine::Ref<engine::AnimatorComponent> animator;
    engine::Ref<AnimationEvent> aniEvent;
    std::vector<engine::Ref<BodyDestroyPart>> bodys;

    void Reset() const;
    void Break() const;
    void SetMove(bool on) const;
    void TriggerAttack() const;
};

class SandboxAllies final : public engine::ComponentOf<SandboxAllies, SandboxFighter> {
public:
    AnimatedBody body;

    SandboxAllies() { type = SandboxType::Allies; }

    /// The clip's damage event: hurts the target by atkDamage when it is alive and in range(0).
    void DamageEvent();
    void StateDeath() override;

    void OnCreated() override;

protected:
    void BeginAttack() override;
    void ResetBody() override { body.Reset(); }
    void SetMoveFlag(bool on) override { body.SetMove(on); }
};

}  // namespace Tarnok

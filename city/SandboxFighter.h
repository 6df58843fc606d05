#pragma once
// SandboxFighter: what the three fighting units (SandboxAllies, SandboxEnemy, SandboxPaper)
// share: the target, the navigation agent, the body, the attack sound, and the state machine
// that walks toward the target, attacks within reach and falls back to Idle to search again.
// The subclasses say how an attack starts, whether they face the target, what a hurt does and
// how death looks.
//
// The steps (a live target is set, inited and above 0; in range(k) is distance <= atkRange + k):
//   Idle   only while fighting: off the mesh wait; in range(0) Attack; a path Move; no live
//          target: FindTarget.
//   Move   in range(-5) Attack; a path: walk to the target; else Idle.
//   Attack no live target Idle; out of range(0) Move; else attack when not attacking.
// Grabbed: None, gravity and agent off. Dropped: Idle, gravity on; a contact with "ground"
// while off the mesh warps the agent back onto it. "Gravity on" lets the body fall only while
// the agent is off the mesh; on the mesh the agent moves the unit and the body follows.

#include <vector>

#include "city/NewSandboxItem.h"

namespace engine {
class AudioPlayerComponent;
class NavAgent;
class RigidBody;
}  // namespace engine

namespace Tarnok {

class HealthItem;

class SandboxFighter : public engine::ComponentOf<SandboxFighter, NewSandboxItem> {
public:
    bool fighting = false;
    engine::Ref<HealthItem> target;
    engine::Ref<engine::AudioPlayerComponent> audioSource;
    engine::Ref<engine::NavAgent> navAgent;
    engine::Ref<engine::RigidBody> rigidbody;

    /// Body parts reset, fighting = fight, gravity on, health set with its actions, Idle, then
    /// the base.
    void Init(bool fight) override;
    void Take() override;
    void Put() override;
    void GamePaused(bool paused) override;
    void FightState(bool fight) override;
    void Recycle() override;

    void StateIdle() override;
    void StateMove() override;
    void StateAttack() override;
    void ChangeNone() override;
    void ChangeIdle() override;
    void ChangeMove() override;
    void ChangeAttack() override;
    void ChangeHurt() override;
    void ChangeDeath() override;
    bool OnNavMesh() const override;

    /// The target is set, its health inited and above 0, and it is in play (not parked in the
    /// pool).
    bool LiveTarget() const;
    /// The straight-line distance to the target is at most atkRange + k.
    bool InRange(float k) const;

    void OnFrame() override;
    void OnContactEnter(const engine::Contact& contact) override;
    void OnContactStay(const engine::Contact& contact) override;

protected:
    /// Starts an attack on the live target in reach (attacking and timer set).
    virtual void BeginAttack() {}
    /// Runs on every Attack step in range, before BeginAttack (the enemy's sound).
    virtual void AttackFrame() {}
    virtual bool FacesTarget() const { return true; }
    /// Animated units: every body part shown again.
    virtual void ResetBody() {}
    /// Animated units: the "Move" flag.
    virtual void SetMoveFlag(bool) {}
    /// The health's hurt action (none by default).
    virtual void OnHurt() {}
    /// Plays the attack sound when sound is on and it is not already playing.
    void PlayAttackSound();
    void SetGravity(bool on);
    void SetAgent(bool on);

private:
    void SyncBody();
    void StopWhereItStands();
    bool gravity_ = false;
    void ReattachAfterContact(const engine::Contact& contact);
};

}  // namespace Tarnok

#include "city/SandboxFighter.h"

#include <glm/geometric.hpp>

#include "city/GlobalTool.h"
#include "city/HealthItem.h"
#include "city/NewSandboxMgr.h"
#include "engine/audio/AudioPlayerComponent.h"
#include "engine/core/Contact.h"
#include "engine/core/GameObject.h"
#include "engine/nav/NavAgent.h"
#include "engine/physics/RigidBody.h"
#include "shell/NewDataMgr.h"

namespace Tarnok {

void SandboxFighter::Init(bool fight) {
    ResetBody();
    fighting = fight;
    target = nullptr;
    attacking = false;
    timer = 0.0f;
    held = false;
    SetGravity(true);
    if (HealthItem* h = healthItem.Get()) {
        h->Init(
            static_cast<float>(health), [this] { ChangeDeath(); }, [this] { OnHurt(); });
    }
    // A copy from the pool starts from its template's state, not where the last one left off.
    state = SandboxState::None;
    ChangeIdle();
    NewSandboxItem::Init(fight);
}

void SandboxFighter::SetGravity(bool on) {
    gravity_ = on;
    SyncBody();
}

// The agent and a falling body would both move the object: while the agent stands on the mesh
// the body follows the object (kinematic); it falls freely only while the unit is off the mesh
// with gravity on (dropped, or placed in the air) until a ground contact puts the agent back.
void SandboxFighter::SyncBody() {
    engine::RigidBody* body = rigidbody.Get();
    if (body == nullptr) return;
    const bool falls = gravity_ && !held && !OnNavMesh();
    if (body->IsKinematic() == !falls && body->UsesGravity() == falls) return;
    body->SetKinematic(!falls);
    body->SetUseGravity(falls);
}

void SandboxFighter::OnFrame() {
    SyncBody();
    NewSandboxItem::OnFrame();
}

void SandboxFighter::SetAgent(bool on) {
    if (engine::NavAgent* agent = navAgent.Get(); agent != nullptr && agent->Enabled() != on)
        agent->SetEnabled(on);
}

void SandboxFighter::Take() {
    held = true;
    ChangeNone();
    SetGravity(false);
    SetAgent(false);
}

void SandboxFighter::Put() {
    held = false;
    ChangeIdle();
    SetGravity(true);
}

void SandboxFighter::GamePaused(bool paused) {
    if (paused)
        ChangeNone();
    else
        ChangeIdle();
}

void SandboxFighter::FightState(bool fight) {
    if (fight == fighting) return;
    target = nullptr;
    fighting = fight;
}

void SandboxFighter::Recycle() {
    if (!inited) return;
    target = nullptr;
    fighting = false;
    NewSandboxItem::Recycle();
}

bool SandboxFighter::OnNavMesh() const {
    const engine::NavAgent* agent = navAgent.Get();
    return agent != nullptr && agent->IsOnNavMesh();
}

bool SandboxFighter::LiveTarget() const {
    const HealthItem* t = target.Get();
    // A target recycled with health left (erased, or given back to the pool) is parked
    // inactive: it takes no damage and may come back as another unit, so it counts as dead.
    return t != nullptr && t->inited && t->value > 0.0f && t->IsActiveAndEnabled();
}

bool SandboxFighter::InRange(float k) const {
    const HealthItem* t = target.Get();
    if (t == nullptr) return false;
    return glm::distance(Object().Position(), t->Object().Position()) <=
           static_cast<float>(atkRange) + k;
}

void SandboxFighter::StateIdle() {
    if (!fighting) return;
    if (!LiveTarget()) {
        NewSandboxMgr* mgr = NewSandboxMgr::Instance();
        target = mgr != nullptr ? mgr->FindTarget(*this) : nullptr;
        return;
    }
    if (!OnNavMesh()) return;
    if (InRange(0.0f)) {
        ChangeAttack();
    } else if (GlobalTool::CalculatePath(navAgent.Get(), &target->Object())) {
        ChangeMove();
    }
}

void SandboxFighter::StateMove() {
    if (!LiveTarget()) {
        ChangeIdle();
        return;
    }
    if (InRange(-5.0f)) {
        ChangeAttack();
    } else if (GlobalTool::CalculatePath(navAgent.Get(), &target->Object())) {
        // Asking again for the same point would plan the same path every frame.
        const glm::vec3 to = target->Object().Position();
        const std::optional<glm::vec3> going = navAgent->Destination();
        if (!going || glm::distance(*going, to) > 0.25f) navAgent->SetDestination(to);
    } else {
        ChangeIdle();
    }
}

void SandboxFighter::StateAttack() {
    if (target.Get() != nullptr && !LiveTarget()) {
        target = nullptr;
        ChangeIdle();
        return;
    }
    if (target.Get() == nullptr) {
        ChangeIdle();
        return;
    }
    if (!InRange(0.0f)) {
        ChangeMove();
        return;
    }
    AttackFrame();
    if (!attacking) BeginAttack();
    if (FacesTarget()) Object().FaceTowardsLevel(target->Object().Position());
}

void SandboxFighter::PlayAttackSound() {
    engine::AudioPlayerComponent* sound = audioSource.Get();
    if (sound == nullptr || !NewDataMgr::Instance().Sound()) return;
    if (!sound->Player().IsPlaying()) sound->Player().Play();
}

void SandboxFighter::StopWhereItStands() {
    SetAgent(true);
    engine::NavAgent* agent = navAgent.Get();
    const glm::vec3 here = Object().Position();
    if (agent != nullptr && agent->IsOnNavMesh() && GlobalTool::CanPlaceItem(here, 0.1f))
        agent->SetDestination(here);
}

// A unit whose health ran out keeps its Death: whatever a pause, a grab or a drop says in the
// frame before its death step, that step must still break it up and recycle it (else it would
// stay listed at zero health and be chosen again as a target).
void SandboxFighter::ChangeNone() {
    if (Dying()) return;
    NewSandboxItem::ChangeNone();
    SetMoveFlag(false);
    StopWhereItStands();
}

void SandboxFighter::ChangeIdle() {
    if (Dying()) return;
    NewSandboxItem::ChangeIdle();
    SetMoveFlag(false);
    StopWhereItStands();
}

void SandboxFighter::ChangeMove() {
    if (Dying()) return;
    NewSandboxItem::ChangeMove();
    SetMoveFlag(true);
    SetAgent(true);
}

void SandboxFighter::ChangeAttack() {
    if (Dying()) return;
    NewSandboxItem::ChangeAttack();
    SetAgent(false);
}

void SandboxFighter::ChangeHurt() {
    if (Dying()) return;
    NewSandboxItem::ChangeHurt();
    SetAgent(false);
}

void SandboxFighter::ChangeDeath() {
    NewSandboxItem::ChangeDeath();
    SetAgent(false);
}

void SandboxFighter::ReattachAfterContact(const engine::Contact& contact) {
    const engine::GameObject* other = contact.other.Get();
    if (!inited || held || other == nullptr || !other->CompareTag("ground")) return;
    engine::NavAgent* agent = navAgent.Get();
    if (agent == nullptr || !agent->Enabled() || agent->IsOnNavMesh()) return;
    agent->Warp(Object().Position());
}

void SandboxFighter::OnContactEnter(const engine::Contact& contact) {
    ReattachAfterContact(contact);
}

void SandboxFighter::OnContactStay(const engine::Contact& contact) {
    ReattachAfterContact(contact);
}

}  // namespace Tarnok

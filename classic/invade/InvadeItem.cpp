/*
 * Runs one unit of the battle: each active physics step picks a state from health, target and
 * distance, and ApplyState turns it into walking, facing or attacking. Damage arrives through
 * Hurt, which can switch the target or call Die; Die leads, usually after a delay, to Recycle,
 * which reports to the manager and returns the object to the pool. Init has to run before each
 * use, because a pooled object keeps its old fields. A walking unit is a nav agent and a standing
 * one a nav obstacle, and a knock-back suspends both until ThrownRoutine ends.
 */
#include "classic/invade/InvadeItem.h"

#include <array>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "classic/Bullet.h"
#include "classic/DataMgr.h"
#include "classic/invade/InvadeMgr.h"
#include "engine/anim/AnimEventReceiver.h"
#include "engine/anim/AnimatorComponent.h"
#include "engine/audio/AudioPlayerComponent.h"
#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavObstacle.h"
#include "engine/physics/Colliders.h"
#include "engine/physics/PhysicsService.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/BarView.h"
#include "shell/PoolMgr.h"

namespace Classic {

namespace {

constexpr engine::Color kOwnBar{0, 1, 0, 1};
constexpr engine::Color kOtherBar{1, 0, 0, 1};
constexpr int kMaxFound = 128;

// Lands a melee blow after the delay. The unit is looked up again after the waits, since it may be
// gone or out of play by then.
engine::Routine MeleeRoutine(engine::Ref<InvadeItem> self, double delay) {
    co_await engine::WaitRealSeconds{delay};
    // Real time runs on while the game is paused, so the blow is held here, checking every 0.05 s.
    while (DataMgr::paused)
        co_await engine::WaitRealSeconds{0.05};
    InvadeItem* item = self.Get();
    if (item == nullptr || !item->InPlay()) co_return;
    // The target is read at the moment of impact: a unit that has switched targets hits the new
    // one, and a unit that is no longer attacking deals nothing.
    if (item->state == ITEM_STATE::ATTACK && item->target) {
        if (InvadeItem* target = item->target.Get(); target->InPlay())
            target->Hurt(item->damage, item);
    }
}

// Ends a knock-back after 0.6 s: the body is stopped and made kinematic so physics lets go of it,
// then the agent takes over from the spot where the unit landed.
engine::Routine ThrownRoutine(engine::Ref<InvadeItem> self, engine::Ref<engine::RigidBody> body) {
    co_await engine::WaitRealSeconds{0.6};
    if (engine::RigidBody* b = body.Get()) {
        b->SetVelocity(glm::vec3(0.0f));
        b->SetKinematic(true);
    }
    InvadeItem* item = self.Get();
    if (item == nullptr) co_return;
    if (auto* obstacle = item->Get<engine::NavObstacle>()) obstacle->SetEnabled(false);
    if (auto* agent = item->Get<engine::NavAgent>()) {
        agent->SetEnabled(true);
        agent->Warp(item->Object().Position());
    }
    // Cleared last, because OnPhysicsStep returns early while it is set and must not steer the
    // unit before the agent is back in place.
    item->hitting = false;
}

engine::Routine HideAfter(engine::ObjectRef object, double seconds) {
    co_await engine::WaitSeconds{seconds};
    if (engine::GameObject* o = object.Get()) o->SetActive(false);
}

}  // namespace

INVADE_TYPE InvadeItem::PlayerSide() {
    const InvadeMgr* mgr = InvadeMgr::Instance();
    return mgr != nullptr ? mgr->sandbox_Type : INVADE_TYPE::HUMAN;
}

void InvadeItem::OnCreated() {
    // The clips' events get empty handlers: MeleeRoutine times melee damage and Attack launches
    // bullets, so neither depends on the animation.
    engine::AnimEventReceiver::Of(Object())
        .Add("AnimationDamageEvent", *this, [] {})
        .Add("AnimationAttackEvent", *this, [] {});
}

void InvadeItem::Init() {
    timer = 0.0f;
    dead = hitting = false;
    inited = true;
    target = {};
    attacks = 0;
    searchFailed = false;
    pendingAgent = false;
    pendingDestination.reset();
    SetVolume();
    state = ITEM_STATE::IDLE;
    // Differs from `state`, so the first ApplyState counts as entering a state and fires its
    // trigger.
    stated = ITEM_STATE::NONE;
    if (auto* collider = Get<engine::BoxCollider>()) collider->SetEnabled(true);
    SetObstacle(false);
    if (engine::BarView* bar = img_Health.Get()) {
        bar->SetEnabled(true);
        // Colour is relative to the player: when the player's side is ENEMY, enemy units get the
        // green bar.
        bar->fillColor = type_Item == PlayerSide() ? kOwnBar : kOtherBar;
        // Init does not set health or health_Max, so both must hold their values before it is
        // called.
        bar->fill = health_Max > 0.0f ? health / health_Max : 0.0f;
    }
    if (engine::GameObject* effect = obj_Explosion.Get()) effect->SetActive(false);
}

void InvadeItem::SetVolume() {
    auto* audio = Get<engine::AudioPlayerComponent>();
    if (audio == nullptr) return;
    const int volume = DataMgr::Volume();
    if (volume > 0 && !dead) {
        audio->SetEnabled(true);
        // Half of the percentage is used: Volume 80 gives 0.4.
        audio->Player().SetVolume(static_cast<float>(volume) / 100.0f * 0.5f);
        if (!audio->Player().IsPlaying() && audio->Player().Clip()) audio->Player().Play();
    } else {
        audio->SetEnabled(false);
    }
}

// A missing target counts as dead, so one test covers both a first search and the loss of a
// target.
bool InvadeItem::TargetDead() const {
    const InvadeItem* t = target.Get();
    return t == nullptr || !t->InPlay();
}

void InvadeItem::Trigger(const char* name) {
    if (auto* animator = Get<engine::AnimatorComponent>()) animator->Control().SetTrigger(name);
}

void InvadeItem::Walk(bool walking, std::optional<glm::vec3> destination) {
    // Stopping also drops a queued switch-on. The agent goes off before the obstacle comes on, so
    // the unit is not navigating from inside its own obstacle.
    if (!walking) {
        pendingAgent = false;
        pendingDestination.reset();
        SetAgent(false);
        SetObstacle(true);
        return;
    }
    SetObstacle(false);
    pendingAgent = true;
    if (destination) pendingDestination = destination;
    // The manager switches the queued agents on together at the start of the next step, after
    // every obstacle change of this one: each switch-on rebuilds the carved tiles first, so one
    // at a time they would be rebuilt once per unit.
    if (InvadeMgr* mgr = InvadeMgr::Instance())
        mgr->QueueAgent(*this);
    else
        ApplyAgent();
}

void InvadeItem::ApplyAgent() {
    // The unit may have died or been thrown between queueing and this call, and its agent must
    // then stay off.
    if (!pendingAgent || !InPlay() || hitting) return;
    pendingAgent = false;
    SetAgent(true);
    // The goal is held back until here because it is given to the agent only once that is enabled.
    if (pendingDestination) {
        if (auto* agent = Get<engine::NavAgent>()) agent->SetDestination(*pendingDestination);
        pendingDestination.reset();
    }
}

void InvadeItem::SetAgent(bool on) {
    auto* agent = Get<engine::NavAgent>();
    // Walk runs on every step of a state, so the agent is touched only on a real change; repeated
    // switching would rebuild navigation tiles for nothing.
    if (agent != nullptr && agent->Enabled() != on) agent->SetEnabled(on);
}

void InvadeItem::SetObstacle(bool on) {
    auto* obstacle = Get<engine::NavObstacle>();
    if (obstacle != nullptr && obstacle->Enabled() != on) obstacle->SetEnabled(on);
}

void InvadeItem::Face(glm::vec3 at) {
    const InvadeItem* t = target.Get();
    if (t == nullptr) return;
    glm::vec3 to = at - Object().Position();
    // Height is dropped so the unit turns on the spot without tilting. If little is left, as when
    // the point is straight above, there is no direction to normalize and the heading is kept.
    to.y = 0.0f;
    if (glm::dot(to, to) < 1e-6f) return;
    Object().SetForward(glm::normalize(to));
}

void InvadeItem::OnPhysicsStep() {
    if (!inited || dead || hitting) return;
    auto* animator = Get<engine::AnimatorComponent>();
    // Either kind of pause freezes the animation at speed 0; the running branch below recognises
    // that 0 and restores 1.
    if (DataMgr::paused || InvadeMgr::state == INVADE_STATE::PAUSE) {
        if (animator != nullptr) animator->Control().SetSpeed(0.0f);
        SetAgent(false);
        return;
    }
    if (InvadeMgr::state != INVADE_STATE::START) return;
    if (animator != nullptr && animator->Control().Speed() == 0.0f)
        animator->Control().SetSpeed(1.0f);
    // Health is tested first, so a unit with none left goes to DEATH even when a living target is
    // in range.
    if (health <= 0.0f) {
        state = ITEM_STATE::DEATH;
    } else if (TargetDead()) {
        // A reference still set here means the target has just fallen, as opposed to there being
        // none yet. Clearing it limits the blast to one per lost target.
        if (target) {
            target = {};
            if (explosion && type_Item != PlayerSide()) SetExplosionForce();
        }
        FindTarget();
        // Stays IDLE even if the search succeeded: the unit turns to its new target now and moves
        // or attacks from the next step.
        state = ITEM_STATE::IDLE;
    } else {
        const float d = glm::distance(Object().Position(), target->Object().Position());
        // The test is strict: with range 2, a target at exactly 2 is still walked toward.
        state = d < attack_Range ? ITEM_STATE::ATTACK : ITEM_STATE::MOVE;
    }
    ApplyState(OwnerEngine().Time().DeltaTime());
}

void InvadeItem::FindTarget() {
    engine::PhysicsService& physics = engine::PhysicsService::Of(OwnerEngine());
    std::array<engine::ColliderHit, kMaxFound> hits{};
    const std::size_t found = physics.Queries().OverlapSphereInto(
        Object().Position(), kSearchRadius, hits, engine::LayerTable::Bit(kInvadeItemLayer));
    const char* wanted = TagOf(Other(type_Item));
    // Takes the first match in the query's order, which need not be the nearest; Hurt can later
    // switch to a closer attacker. The bound keeps the loop inside the buffer.
    for (std::size_t i = 0; i < std::min<std::size_t>(found, hits.size()); ++i) {
        engine::GameObject* object = physics.ObjectOf(hits[i]);
        if (object == nullptr || !object->CompareTag(wanted)) continue;
        InvadeItem* other = object->Get<InvadeItem>();
        if (other == nullptr || !other->InPlay()) continue;
        target = engine::Ref<InvadeItem>(other);
        searchFailed = false;
        return;
    }
    // A unit without a target searches on every step, so only the first of a row of failures is
    // logged.
    if (!searchFailed) engine::Log::Info("未发现目标对象");
    searchFailed = true;
}

void InvadeItem::ApplyState(float dt) {
    // The attack cooldown drains in every state, not just ATTACK: an interval of 1 s lasts about
    // 50 steps of 0.02 s. Losing the target zeroes it, so the next one can be struck without
    // waiting.
    if (timer > 0.0f) {
        timer -= dt;
        if (TargetDead()) timer = 0.0f;
    }
    // Idle and Move triggers fire once on entry, while Walk and Face repeat each step because the
    // target may move.
    const bool entering = stated != state;
    const InvadeItem* t = target.Get();
    switch (state) {
        case ITEM_STATE::IDLE:
            if (entering) Trigger("Idle");
            Walk(false);
            if (t != nullptr) Face(t->Object().Position());
            break;
        case ITEM_STATE::MOVE:
            if (entering) Trigger("Move");
            if (t != nullptr) {
                Walk(true, t->Object().Position());
                Face(t->Object().Position());
            } else {
                Walk(true);
            }
            break;
        case ITEM_STATE::ATTACK:
            if (t != nullptr) Face(t->Object().Position());
            Attack();
            break;
        case ITEM_STATE::DEATH:
            // Covers health that reached zero outside Hurt; after a death through Hurt, `dead`
            // already stops OnPhysicsStep before it gets here.
            if (entering) Die();
            SetAgent(false);
            SetObstacle(false);
            break;
        case ITEM_STATE::NONE:
            break;
    }
    stated = state;
}

void InvadeItem::Attack() {
    // The unit stands still during the cooldown too, not just when it strikes.
    Walk(false);
    if (timer > 0.0f) return;
    if (type_Atk == ATTACK_TYPE::RANGE) {
        const engine::GameObject* original = obj_Bullet.Get();
        const engine::GameObject* muzzle = point_Shoot.Get();
        // A shot counts as an attack only if a bullet was obtained, but the animation and the
        // cooldown follow either way.
        if (original != nullptr) {
            const glm::vec3 from =
                muzzle != nullptr ? muzzle->Position() : Object().Position() + glm::vec3(0, 1, 0);
            engine::GameObject* shot =
                Tarnok::PoolMgr::Instance().Get(*original, from, Object().Rotation());
            if (Bullet* bullet = shot != nullptr ? shot->Get<Bullet>() : nullptr) {
                bullet->Init(kBulletSpeed, damage, kBulletRange, ObjectHandle());
                ++attacks;
            }
        }
    } else {
        ++attacks;
        StartRoutine(MeleeRoutine(engine::Ref<InvadeItem>(this), attack_Interval * 0.5));
    }
    Trigger("Attack");
    if (!TargetDead()) timer = attack_Interval;
}

void InvadeItem::Hurt(float amount, InvadeItem* att) {
    if (dead || !inited) return;
    health = std::max(0.0f, health - amount);
    if (engine::BarView* bar = img_Health.Get()) bar->fill = health / health_Max;
    InvadeMgr* mgr = InvadeMgr::Instance();
    // Health is already lowered here, so the side's display includes this hit, even a fatal one.
    if (mgr != nullptr && type_Item == mgr->sandbox_Type) mgr->UpdateHealthInfo();
    if (health <= 0.0f) {
        Die();
        return;
    }
    const InvadeItem* current = target.Get();
    // Switches to the attacker only if it bears the current target's tag and is strictly nearer:
    // an attacker at 3 replaces a target at 5, but not one at 3. A unit without a target leaves
    // the choice to FindTarget.
    if (att != nullptr && att != this && current != nullptr && att->InPlay() &&
        att->Object().CompareTag(current->Object().Tag())) {
        const glm::vec3 at = Object().Position();
        if (glm::distance(at, att->Object().Position()) <
            glm::distance(at, current->Object().Position()))
            target = engine::Ref<InvadeItem>(att);
    }
}

void InvadeItem::SetExplosionForce() {
    engine::PhysicsService& physics = engine::PhysicsService::Of(OwnerEngine());
    std::array<engine::ColliderHit, kMaxFound> hits{};
    const glm::vec3 at = Object().Position();
    const std::size_t found = physics.Queries().OverlapSphereInto(
        at, kKnockRadius, hits, engine::LayerTable::Bit(kInvadeItemLayer));
    if (found == 0) return;
    if (engine::GameObject* effect = obj_Explosion.Get()) {
        effect->SetActive(true);
        StartRoutine(HideAfter(obj_Explosion, 0.5));
    }
    // Only units tagged as the opposing side are thrown, away from this unit's position; each
    // decides in GetExplosionForce whether it can be.
    const char* wanted = TagOf(Other(type_Item));
    for (std::size_t i = 0; i < std::min<std::size_t>(found, hits.size()); ++i) {
        engine::GameObject* object = physics.ObjectOf(hits[i]);
        if (object == nullptr || !object->CompareTag(wanted)) continue;
        if (InvadeItem* other = object->Get<InvadeItem>())
            other->GetExplosionForce(at, kKnockForce);
    }
}

void InvadeItem::GetExplosionForce(glm::vec3 pos, float force) {
    // `hitting` also blocks a second blast during a throw, so two ThrownRoutines do not overlap on
    // one unit.
    if (dead || hitting || !inited) return;
    hitting = true;
    SetAgent(false);
    SetObstacle(false);
    engine::RigidBody* body = Get<engine::RigidBody>();
    if (body != nullptr) {
        // A kinematic body ignores forces, so it is released before the push.
        body->SetKinematic(false);
        body->AddExplosionForce(force, pos, 150.0f, 5.0f);
    }
    // Started even without a body, because this routine is what clears `hitting` again.
    StartRoutine(
        ThrownRoutine(engine::Ref<InvadeItem>(this), engine::Ref<engine::RigidBody>(body)));
}

void InvadeItem::Die() {
    // Both Hurt and ApplyState can call this; the flag lets death run once per Init.
    if (dead) return;
    dead = true;
    state = stated = ITEM_STATE::DEATH;
    SetAgent(false);
    SetObstacle(false);
    if (engine::BarView* bar = img_Health.Get()) bar->SetEnabled(false);
    if (auto* collider = Get<engine::BoxCollider>()) collider->SetEnabled(false);
    if (auto* audio = Get<engine::AudioPlayerComponent>()) audio->SetEnabled(false);
    // Without an animator there is no death animation to wait for, so the unit is recycled at
    // once.
    if (Get<engine::AnimatorComponent>() == nullptr) {
        Recycle(false);
        return;
    }
    Trigger("Dead");
    // At most one recycle may be pending, or the object could be pushed to the pool twice.
    OwnerEngine().Timers().Cancel(action_Result);
    action_Result = OwnerEngine().Timers().After(
        kRecycleDelay, [this] { Recycle(true); }, engine::ClockKind::Game,
        engine::Ref<engine::Component>(this));
}

void InvadeItem::Recycle(bool afterDeathDelay) {
    target = {};
    // Cleared before the object is pooled, so OnPhysicsStep and Hurt ignore it until Init runs
    // again.
    inited = false;
    if (InvadeMgr* mgr = InvadeMgr::Instance()) mgr->UnitGone(*this, afterDeathDelay);
    Tarnok::PoolMgr::Instance().Push(Object());
}

// Takes the unit off the field without reporting it to the manager. The delayed recycle and
// running routines are stopped first, so nothing left over from this use acts on the pooled
// object.
void InvadeItem::Park() {
    target = {};
    inited = false;
    OwnerEngine().Timers().Cancel(action_Result);
    StopAllRoutines();
    Tarnok::PoolMgr::Instance().Push(Object());
}

}  // namespace Classic

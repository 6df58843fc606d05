/*
 * Runs one arena item from its spawn to its return to the pool. Init opens a life, and OnFrame
 * then drives it, settling pause, death, a missing target and a dead target in that order before
 * any walking or attacking. ChangeState is the gate through which footsteps, the agent and most
 * animator triggers follow the state. Shots leave through AttackStep on the frame path, while
 * contact hits begin in OnTriggerStay and land later in DelayedHit; both share canAttack and time
 * as one cooldown. DeathStep reports to StarMgr and the canvas, and Recycle ends the life.
 */
#include "classic/star/StarItem.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "classic/DataMgr.h"
#include "classic/star/StarCanvas.h"
#include "classic/star/StarMgr.h"
#include "classic/star/StarRules.h"
#include "engine/anim/AnimEventReceiver.h"
#include "engine/anim/AnimatorComponent.h"
#include "engine/anim/ClipPlayerComponent.h"
#include "engine/audio/AudioPlayerComponent.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/core/Contact.h"
#include "engine/core/Engine.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavService.h"
#include "engine/physics/Colliders.h"
#include "engine/render/BarView.h"
#include "shell/PoolMgr.h"

namespace Classic {

namespace {

bool Tagged(const engine::GameObject& object, std::string_view a, std::string_view b) {
    return object.CompareTag(a) || object.CompareTag(b);
}

// DeathStep switches the colliders off, so a reused object needs Init to switch them on again.
void SetColliders(engine::GameObject& object, bool on) {
    for (engine::Collider* c : object.GetAll<engine::Collider>())
        c->SetEnabled(on);
}

}  // namespace

engine::NavAgent* StarItem::Agent() const {
    return Object().Get<engine::NavAgent>();
}

void StarItem::OnCreated() {
    // The figure clips' own events: the hit's timing and the shot are this item's rules, so
    // they are taken and left alone.
    if (engine::AnimatorComponent* animator = Animator()) {
        // The receiver belongs to the animator's object, which may be a figure below the item
        // rather than the item itself.
        engine::AnimEventReceiver& events = engine::AnimEventReceiver::Of(animator->Object());
        for (const char* name :
             {"OnWeaponCanShoot", "AnimationAttackEvent", "AnimationDamageEvent"}) {
            // A handler that is already registered under the name stays in place.
            if (!events.Has(name)) events.Add(name, *this, [] {});
        }
    }
}

// Null when neither the figure nor the item has an animator; DeathStep then recycles without
// waiting for a death clip.
engine::AnimatorComponent* StarItem::Animator() const {
    if (engine::AnimatorComponent* figure = figureAnimator.Get()) return figure;
    return Object().Get<engine::AnimatorComponent>();
}

engine::GameObject& StarItem::Body() const {
    engine::GameObject* node = body.Get();
    return node != nullptr ? *node : Object();
}

void StarItem::Face(glm::vec3 point) {
    Body().FaceTowardsLevel(point);
}

void StarItem::SetHealthBar(bool shown) {
    if (engine::BarView* bar = healthFill.Get()) bar->Object().SetActive(shown);
}

// The name is recorded even without an animator. The list keeps the latest 64 names: the 65th
// pushes out the oldest.
void StarItem::SetTrigger(const char* name) {
    triggers.emplace_back(name);
    if (triggers.size() > 64) triggers.erase(triggers.begin());
    if (engine::AnimatorComponent* animator = Animator()) animator->Control().SetTrigger(name);
}

void StarItem::SetFootsteps(bool on) {
    engine::AudioPlayerComponent* step = audioStep.Get();
    if (step == nullptr) return;
    // The stored volume is a percentage, so 40 plays at 0.4. Zero takes the silent branch below.
    // The value is read only on a call, so a changed setting is heard at the next footstep switch.
    const int volume = DataMgr::Volume();
    if (on && volume > 0) {
        step->Player().SetVolume(static_cast<float>(volume) / 100.0f);
        step->SetEnabled(true);
        step->Player().Play();
    } else {
        step->Player().Stop();
        step->SetEnabled(false);
    }
}

// Everything a former life left behind must be reset here, because the object is pooled. `time`
// needs no reset: it is read only while canAttack is false, and clearing canAttack sets it.
void StarItem::Init(bool showCamera) {
    inited = canAttack = true;
    dead = false;
    attacker = {};
    target = {};
    targetIsPlayer = false;
    roaming = false;
    deathSteps = 0;
    const bool ally = type == ITEM_TYPE::ALLIES;
    // `health` is the template value and stays untouched; the scaled result goes to maxHealth, so
    // scaling does not pile up over several lives of the same object.
    maxHealth = StarRules::ItemHealth(StarMgr::Star_Mode, StarMgr::EnemyWave, health, ally, boss,
                                      StarMgr::Add_AlliesHealth);
    currHealth = maxHealth;
    SetColliders(Object(), true);
    // Written directly, since ChangeState refuses to leave DEATH, the state in which a killed item
    // was recycled.
    state = ITEM_STATE::NONE;
    distance_Max = StarRules::DistanceMax(boss, attackType);
    if (engine::NavAgent* agent = Agent()) {
        // Idling and dying disable the agent, so it is enabled before being warped to the spot
        // where the pool placed the object.
        agent->SetEnabled(true);
        agent->Warp(Object().Position());
    }
    if (engine::BarView* bar = healthFill.Get()) bar->fill = 1.0f;
    SetHealthBar(true);
    if (camera) StartRoutine(Intro(showCamera));
}

// Freezes the match for the intro. With several bosses at once only the first is passed `shown`;
// the others keep their cameras hidden and leave lifting the pause to the one whose camera is
// active.
engine::Routine StarItem::Intro(bool shown) {
    DataMgr::paused = true;
    StarMgr* mgr = StarMgr::Instance();
    if (mgr != nullptr && mgr->player) mgr->player->ShootState(false);
    if (StarCanvas* canvas = StarCanvas::Instance()) canvas->ShowControls(false);
    SetHealthBar(false);
    if (engine::GameObject* cam = camera.Get()) {
        cam->SetActive(shown);
        if (shown) {
            if (auto* clips = cam->Get<engine::ClipPlayerComponent>()) clips->Play(0);
        }
    }
    co_await engine::WaitSeconds{kIntroSeconds};
    engine::GameObject* cam = camera.Get();
    if (cam != nullptr && cam->ActiveSelf()) {
        cam->SetActive(false);
        // A popup opened during the intro (pause, revive, cards) keeps the match paused.
        StarCanvas* canvas = StarCanvas::Instance();
        if (canvas == nullptr || canvas->CurrentPopup() == STAR_POPUPS::NONE) {
            DataMgr::paused = false;
            if (canvas != nullptr) canvas->ShowControls(true);
        }
    }
    // An item that died or was recycled meanwhile keeps its bar hidden.
    if (!dead) SetHealthBar(true);
}

// Only lowers the health; the death itself is left to OnFrame, which finds currHealth at or below
// zero. The bar is clamped because health may go negative: 150 of 200 shows 0.75, -10 of 200 shows
// 0.
void StarItem::Hurt(float amount, engine::GameObject* att) {
    currHealth -= amount;
    if (engine::BarView* bar = healthFill.Get()) {
        bar->fill = maxHealth > 0.0f ? std::max(0.0f, currHealth / maxHealth) : 0.0f;
    }
    if (dead || !inited) return;
    // A null `att` (a contact hit) leaves the recorded attacker as it was, while an object with
    // neither tag clears it. DeathStep later uses this to decide whether the kill scores.
    if (att != nullptr) {
        attacker = Tagged(*att, "Enemy", "Allies") ? att->Handle() : engine::ObjectRef{};
    }
    engine::GameObject* by = attacker.Get();
    // Only an item that wanders or hunts the player turns on its attacker; one already fighting
    // another item keeps its target.
    if (by != nullptr && (roaming || targetIsPlayer)) {
        DropRoam();
        target = attacker;
        targetIsPlayer = false;
    }
}

void StarItem::DropRoam() {
    roaming = false;
}

// The player is judged through the manager, other items through their handle. A vanished or
// inactive object, or a missing manager for a player target, counts as dead, so OnFrame drops it
// and searches again.
bool StarItem::TargetDead() const {
    if (targetIsPlayer) {
        StarMgr* mgr = StarMgr::Instance();
        return mgr == nullptr || !mgr->player || mgr->player->Dead() ||
               mgr->player->Object() == nullptr;
    }
    engine::GameObject* object = target.Get();
    if (object == nullptr || !object->ActiveInHierarchy()) return true;
    const StarItem* item = object->Get<StarItem>();
    return item == nullptr || item->dead;
}

engine::GameObject* StarItem::TargetObject() const {
    return target.Get();
}

// Also ends a running cooldown. When nothing suitable exists the target stays empty and OnFrame
// asks again on its next pass.
void StarItem::FindTarget() {
    DropRoam();
    canAttack = true;
    target = {};
    targetIsPlayer = false;
    if (StarMgr* mgr = StarMgr::Instance()) mgr->GetTarget(*this);
}

void StarItem::FindRandomPosition() {
    StarMgr* mgr = StarMgr::Instance();
    engine::Engine& e = OwnerEngine();
    engine::NavQueries& nav = engine::NavService::Of(e).Queries();
    const glm::vec3 here = Object().Position();
    std::optional<glm::vec3> found;
    engine::Random* rng = mgr != nullptr ? &mgr->Rng() : e.Service<engine::Random>();
    for (int draw = 0; draw < kMaxDraws && !found && rng != nullptr; ++draw) {
        // The offset of 20..40 applies to each axis with its own random sign, so the straight
        // distance is about 28 to 57. From x 10, z 10, draws of -30 and 20 give x -20, z 30.
        const float dx = rng->Range(20.0f, 40.0f) * (rng->Range(0, 2) == 0 ? -1.0f : 1.0f);
        const float dz = rng->Range(20.0f, 40.0f) * (rng->Range(0, 2) == 0 ? -1.0f : 1.0f);
        const glm::vec3 candidate(here.x + dx, 0.5f, here.z + dz);
        // The drawn point itself is kept, not the position the navigation sample found near it.
        if (nav.SamplePosition(candidate, 1.0f)) found = candidate;
    }
    if (!found) {
        found = mgr != nullptr ? mgr->FallbackPosition() : here;
        engine::Log::Warning("StarItem: no walkable wander point after " +
                             std::to_string(kMaxDraws) + " draws; using the fallback point");
    }
    // One object is made per life and moved for later points; Recycle destroys it.
    engine::GameObject* point = roamTarget.Get();
    if (point == nullptr) {
        point = e.CreateObject("RoamTransform");
        roamTarget = point->Handle();
    }
    point->SetPosition(*found);
    roaming = true;
}

// DEATH is final until Init. Repeating the current state does nothing, which matters because
// OnFrame calls this on each pass and the triggers must fire on a change only.
void StarItem::ChangeState(ITEM_STATE next) {
    if (state == ITEM_STATE::DEATH) return;
    if (next == state) return;
    // NONE fires no trigger and leaves agent and sound alone; it only makes the next real state
    // count as a change.
    if (next == ITEM_STATE::NONE) {
        state = next;
        return;
    }
    state = next;
    engine::NavAgent* agent = Agent();
    switch (next) {
        case ITEM_STATE::IDLE:
            SetTrigger("Idle");
            if (boss) SetFootsteps(false);
            if (agent != nullptr) agent->SetEnabled(false);
            break;
        case ITEM_STATE::MOVE:
            SetTrigger("Move");
            if (boss) SetFootsteps(true);
            if (agent != nullptr) agent->SetEnabled(true);
            break;
        case ITEM_STATE::ATTACK:
            if (attackType == ATTACK_TYPE::RANGE) SetTrigger("Shoot");
            if (boss) SetFootsteps(false);
            break;
        case ITEM_STATE::DEATH:
            if (boss) SetFootsteps(false);
            if (agent != nullptr) agent->SetEnabled(false);
            DeathStep();
            break;
        case ITEM_STATE::NONE:
            break;
    }
}

void StarItem::OnFrame() {
    if (!inited || dead) return;
    // Tested before the health, so an item brought to zero during a pause dies once the pause
    // ends.
    if (DataMgr::paused) {
        ChangeState(ITEM_STATE::IDLE);
        return;
    }
    if (currHealth <= 0.0f) {
        ChangeState(ITEM_STATE::DEATH);
        return;
    }
    // The frame that picks a target only idles; movement starts on a later one.
    if (!target) {
        FindTarget();
        ChangeState(ITEM_STATE::IDLE);
        return;
    }
    if (TargetDead()) {
        target = {};
        targetIsPlayer = false;
        ChangeState(currHealth <= 0.0f ? ITEM_STATE::DEATH : ITEM_STATE::IDLE);
        return;
    }
    engine::GameObject* goal = target.Get();
    engine::NavAgent* agent = Agent();
    if (agent != nullptr) agent->SetEnabled(true);
    const glm::vec3 here = Object().Position();
    const glm::vec3 there = goal->Position();
    // Walking, it looks where it goes; otherwise at its target.
    const glm::vec3 velocity = agent != nullptr ? agent->Velocity() : glm::vec3(0.0f);
    Face(state == ITEM_STATE::MOVE && glm::length(velocity) > 0.1f ? here + velocity : there);

    // Only a player target needs a complete path. Other items, and an item without an agent, pass
    // as reachable.
    const bool reachable = !targetIsPlayer || agent == nullptr || agent->HasCompletePathTo(there);
    if (reachable) {
        const float distance = glm::distance(here, there);
        DropRoam();
        // Out of range and ready, it walks. Out of range on cooldown, it stays in ATTACK so that
        // AttackStep keeps counting down, and walks again afterwards. In range, it still heads for
        // the target, which lets a melee item close in until the colliders touch.
        if (distance > distance_Max && canAttack) {
            if (agent != nullptr) agent->SetDestination(there);
            ChangeState(ITEM_STATE::MOVE);
        } else if (distance > distance_Max) {
            ChangeState(ITEM_STATE::ATTACK);
        } else {
            if (agent != nullptr) agent->SetDestination(there);
            ChangeState(ITEM_STATE::ATTACK);
        }
    } else if (!roaming) {
        // The first unreachable frame only chooses the point; later frames walk there and draw a
        // new one on arrival.
        FindRandomPosition();
    } else if (engine::GameObject* roam = roamTarget.Get()) {
        if (agent != nullptr) agent->SetDestination(roam->Position());
        ChangeState(ITEM_STATE::MOVE);
        if (glm::distance(here, roam->Position()) <= distance_Max) FindRandomPosition();
    }
    if (state == ITEM_STATE::ATTACK) AttackStep(OwnerEngine().Time().DeltaTime());
}

void StarItem::AttackStep(float dt) {
    if (engine::NavAgent* agent = Agent()) agent->SetEnabled(true);
    if (engine::GameObject* goal = target.Get()) Face(goal->Position());
    // With an interval of 1.0 and frames of 0.02 the cooldown lasts about 50 frames. The frame
    // that ends it does not fire; the next one may.
    if (!canAttack) {
        time -= dt;
        if (time <= 0.0f) canAttack = true;
        return;
    }
    // A melee item keeps canAttack set here, ready for OnTriggerStay to spend.
    if (attackType != ATTACK_TYPE::RANGE) return;
    canAttack = false;
    time = attackInterval;
    SetTrigger("Shoot");
    Shoot();
}

void StarItem::Shoot() {
    ++shots;
    StarMgr* mgr = StarMgr::Instance();
    engine::GameObject* templ = bullet.Get();
    if (templ == nullptr || mgr == nullptr) return;
    engine::GameObject* from = muzzle.Get();
    const glm::vec3 at = from != nullptr ? from->Position() : Object().Position();
    // Takes the rotation of the turning body, because the item's own object may stay unturned.
    engine::GameObject* shot = Tarnok::PoolMgr::Instance().Get(*templ, at, Body().Rotation());
    if (shot == nullptr) return;
    // An ally's bonus is read at each shot: 20 damage with a bonus of 0.1 hits for 22.
    const float hit =
        type == ITEM_TYPE::ALLIES ? damage * (1.0f + StarMgr::Add_AlliesDamage) : damage;
    if (mgr->startBullet) mgr->startBullet(*shot, kBulletSpeed, hit, kBulletRange, Object());
}

// Contact repeats while the colliders overlap, so canAttack limits it to one swing per interval.
void StarItem::OnTriggerStay(const engine::Contact& contact) {
    if (type != ITEM_TYPE::ENEMIES || dead || !inited || DataMgr::paused) return;
    engine::GameObject* other = contact.other.Get();
    if (other == nullptr || !Tagged(*other, "Player", "Allies")) return;
    const bool isPlayer = other->CompareTag("Player");
    if (canAttack) {
        canAttack = false;
        time = attackInterval;
        SetTrigger("Attack");
        const float hit = StarRules::MeleeDamage(StarMgr::Star_Mode, StarMgr::EnemyWave, damage);
        StartRoutine(DelayedHit(other->Handle(), isPlayer, hit));
    } else if (state != ITEM_STATE::ATTACK && isPlayer && !targetIsPlayer) {
        canAttack = true;
        target = other->Handle();
        targetIsPlayer = true;
    }
}

// With an interval of 1.0 a boss's hit lands after 0.25 real seconds, another's after 0.5. It
// counts only if the item is still in ATTACK; AttackStep then finishes the cooldown. Otherwise the
// rest of the interval is waited out here and the item is made ready again.
engine::Routine StarItem::DelayedHit(engine::ObjectRef victim, bool player, float hit) {
    co_await engine::WaitRealSeconds{attackInterval * (boss ? 0.25 : 0.5)};
    if (state == ITEM_STATE::ATTACK) {
        StarMgr* mgr = StarMgr::Instance();
        if (player) {
            if (mgr != nullptr && mgr->player) mgr->player->Hurt(hit);
        } else if (engine::GameObject* object = victim.Get()) {
            if (StarItem* item = object->Get<StarItem>()) item->Hurt(hit, nullptr);
        }
        co_return;
    }
    co_await engine::WaitRealSeconds{attackInterval * (boss ? 0.75 : 0.5)};
    if (!dead) ChangeState(ITEM_STATE::NONE);
    canAttack = true;
}

void StarItem::DeathStep() {
    // Makes scoring and list removal happen once per life.
    if (++deathSteps > 1) return;
    dead = true;
    SetColliders(Object(), false);
    SetTrigger("Death");
    StarMgr* mgr = StarMgr::Instance();
    StarCanvas* canvas = StarCanvas::Instance();
    // An enemy scores only with no attacker on record, as after the player's own hits; one last
    // marked by an ally brings no points.
    if (type == ITEM_TYPE::ENEMIES && !attacker) {
        const int points = boss ? 500 : 100;
        if (boss) {
            ++StarMgr::BossCount;
        } else {
            ++StarMgr::EnemyCount;
        }
        DataMgr::StarScore += points;
        if (canvas != nullptr) canvas->ShowScore(points);
    }
    // May bring the next wave or restart the boss countdown at once, while this body is still
    // lying there.
    if (mgr != nullptr) mgr->ClearItem(*this);
    if (canvas != nullptr) canvas->Update_Score();
    SetHealthBar(false);
    if (Animator() == nullptr) {
        Recycle();
    } else {
        StartRoutine(RecycleLater());
    }
}

engine::Routine StarItem::RecycleLater() {
    co_await engine::WaitSeconds{kRecycleSeconds};
    Recycle();
}

// StarMgr also calls this directly to remove enemies without a death, hence without points.
// Clearing `inited` makes OnFrame and OnTriggerStay ignore the object until the next Init.
void StarItem::Recycle() {
    target = {};
    targetIsPlayer = false;
    inited = false;
    dead = true;
    if (engine::GameObject* cam = camera.Get()) cam->SetActive(false);
    if (engine::GameObject* roam = roamTarget.Get()) OwnerEngine().Destroy(roam);
    roamTarget = {};
    roaming = false;
    SetFootsteps(false);
    if (Object().ActiveSelf()) Tarnok::PoolMgr::Instance().Push(Object());
}

}  // namespace Classic

/*
 * Runs a combat unit as a state machine. Each frame OnFrame derives a state from pause, health,
 * the fight flag and the target, and SetState applies it. Attacking runs down `time` until
 * CanAttack is set; then a ranged unit shoots, while a melee unit waits until ContactAttack finds
 * something to strike. Blows only lower currHealth, and death is noticed in OnFrame. Init must run
 * before each use, since Recycle clears the owner and hands the object back to the pool.
 */
#include "classic/sandbox/SandboxItem.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/geometric.hpp>
#include <string>

#include "classic/Bullet.h"
#include "classic/Character.h"
#include "classic/ClassicLayers.h"
#include "classic/ClassicSound.h"
#include "classic/DataMgr.h"
#include "classic/MessageMgr.h"
#include "classic/sandbox/SandboxMgr.h"
#include "classic/sandbox/UnitGroup.h"
#include "engine/anim/AnimatorComponent.h"
#include "engine/audio/AudioPlayerComponent.h"
#include "engine/base/Log.h"
#include "engine/core/Contact.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/nav/NavAgent.h"
#include "engine/physics/Colliders.h"
#include "engine/physics/PhysicsService.h"
#include "engine/render/ObjectBounds.h"
#include "shell/PoolMgr.h"

namespace Classic {

namespace {

constexpr double kTimeTolerance = 1e-6;
constexpr double kToastTime = 2.0;
constexpr float kShrinkStep = -0.1f;
constexpr float kGrowStep = 0.2f;

void Toast(const char* text) {
    if (MessageMgr* messages = MessageMgr::Instance()) messages->Show(text, kToastTime);
}

engine::GameObject* PlayerObject() {
    Character* self = Character::Instance();
    return self != nullptr ? &self->Object() : nullptr;
}

// Looks on the object and its direct parent only; a collider nested deeper is not matched to its
// unit.
SandboxItem* UnitOn(engine::GameObject& object) {
    if (SandboxItem* unit = object.Get<SandboxItem>()) return unit;
    return object.Parent() != nullptr ? object.Parent()->Get<SandboxItem>() : nullptr;
}

}  // namespace

float SandboxItem::StepScaleRate(float rate, float step) {
    const double next = std::clamp(static_cast<double>(rate) + static_cast<double>(step),
                                   static_cast<double>(kScaleMin), static_cast<double>(kScaleMax));
    // One decimal, ties to even; a sum a hair off a tie (0.25 as 0.2499999) counts as the tie.
    const double tenths = next * 10.0;
    const double floor = std::floor(tenths);
    double rounded = std::nearbyint(tenths);
    // Plain rounding would take 13.499999 to 13, but it counts as the tie 13.5. Its floor 13 is
    // odd, so it goes up to 14 and the rate becomes 1.4; 12.5 has an even floor and gives 1.2.
    if (std::abs(tenths - floor - 0.5) < 1e-4) {
        rounded = std::fmod(floor, 2.0) == 0.0 ? floor : floor + 1.0;
    }
    return static_cast<float>(rounded / 10.0);
}

// Takes the values that later calls change, before they change them. Init and Recycle return to
// scaleBase, and Init computes the speed from agentSpeed, so neither scaling nor the run rate
// builds up as a pooled unit is reused.
void SandboxItem::OnCreated() {
    scaleBase = Object().LocalScale();
    CenterPos = Object().Position();
    if (auto bounds = engine::WorldBoundsOf(Object(), true)) CenterPos = bounds->center;
    OffsetPos = Object().Position() - CenterPos;
    if (!agentCom) agentCom = Get<engine::NavAgent>();
    if (const engine::NavAgent* agent = agentCom.Get()) agentSpeed = agent->Speed();
    if (!animatorCom) animatorCom = Object().GetInChildren<engine::AnimatorComponent>(true);
}

// Brings a fresh or reused unit to its starting state. The owner fields must be set before the
// call, because runMonsters decides the speed and Recycle has cleared it.
void SandboxItem::Init(bool fight) {
    attacker = {};
    Dead = false;
    flaming = false;
    CanAttack = false;
    flamTime = 0.0;
    scaleRate = 1.0f;
    Inited = true;
    fighting = fight;
    currHealth = health;
    flamInterval = kFlameTick;
    state = ITEM_STATE::IDLE;
    // Differs from any state OnFrame chooses, so the first SetState counts as a change and fires
    // its trigger.
    currentState = ITEM_STATE::NONE;
    recycleAt_ = -1.0;
    // With no time left to wait, the first AttackStep makes the unit ready at once.
    time = 0.0;
    flameTicker_.Stop();
    // A movable unit loses the invincibility a syringe gave it; a fixed one keeps its setting.
    if (movable) invincible = false;
    Object().SetLocalScale(scaleBase);
    if (!animatorCom) animatorCom = Object().GetInChildren<engine::AnimatorComponent>(true);
    if (engine::GameObject* fire = fireEffect.Get()) fire->SetActive(false);
    if (engine::NavAgent* agent = agentCom.Get()) {
        agent->Warp(Object().Position());
        agent->SetSpeed(runMonsters ? agentSpeed * kRunSpeedRate : agentSpeed);
    }
    if (OwnerEngine().Scenes().ActiveName() == "Game") {
        PlayAtVolume(audioSource.Get(), 0.5f);
    } else {
        StopSound(audioSource.Get());
    }
}

void SandboxItem::Hurt(engine::ObjectRef item, float amount) {
    // A NaN would make every later health test false, leaving a unit that could not die, so such
    // amounts are dropped.
    if (invincible || !std::isfinite(amount)) return;
    attacker = item;
    currHealth -= amount;
}

void SandboxItem::Flaming() {
    if (engine::GameObject* fire = fireEffect.Get()) fire->SetActive(true);
    // The ticker starts only when the unit was not yet burning. Restarting it on each call would
    // push the next tick away for as long as the flames kept coming.
    if (!flaming) {
        flameTicker_ = engine::Ticker(flamInterval > 0.0 ? flamInterval : kFlameTick);
        flameTicker_.Start(OwnerEngine().Time());
    }
    flaming = true;
}

void SandboxItem::SyringeBuff() {
    const int kind = DataMgr::SyringeType();
    switch (kind) {
        case 0:
        case 1: {
            if (!scalable) {
                Toast(kNoEffectToast);
                return;
            }
            const bool shrink = kind == 0;
            // At the limit the syringe does nothing and shows no message.
            if (shrink ? scaleRate <= kScaleMin : scaleRate >= kScaleMax) return;
            scaleRate = StepScaleRate(scaleRate, shrink ? kShrinkStep : kGrowStep);
            // Scales from scaleBase, not from the present size, so repeated doses follow scaleRate
            // exactly.
            Object().SetLocalScale(scaleBase * scaleRate);
            return;
        }
        case 2:
        case 3:
            return;
        case 4:
            if (!movable) {
                Toast(kNoEffectToast);
                return;
            }
            invincible = true;
            return;
        case 5:
            if (invincible) {
                Toast(movable ? kInvincibleToast : kNoEffectToast);
                return;
            }
            // Clears the attacker so that Death does not make an earlier one drop its target.
            // Dying itself waits for OnFrame to see the health at or below zero.
            attacker = {};
            currHealth -= kKillDamage;
            return;
        default:
            engine::Log::Warning("SandboxItem: syringe kind " + std::to_string(kind) +
                                 " is not one of 0..5");
            return;
    }
}

// The order matters: a run monster takes the player, otherwise the sandbox picks the nearest
// target, and only without a sandbox does a hostile planet unit take the player. In other cases
// the target becomes null.
void SandboxItem::FindTarget() {
    if (runMonsters) {
        target = PlayerObject();
        return;
    }
    if (const SandboxMgr* sandbox = SandboxMgr::Instance()) {
        target = sandbox->NearestTarget(*this);
        return;
    }
    target = planetMgr && Hostile() ? PlayerObject() : nullptr;
}

void SandboxItem::RemoveTarget() {
    target = {};
}

void SandboxItem::Trigger(const char* name) {
    if (engine::AnimatorComponent* animator = animatorCom.Get())
        animator->Control().SetTrigger(name);
}

// With a single animation "Fight" is the blow itself and fires each time. Otherwise SetState fires
// "Fight" once on entering the attack, and each blow fires "attack0".
void SandboxItem::AttackTrigger() {
    Trigger(singleAni ? "Fight" : "attack0");
}

void SandboxItem::OnFrame() {
    const engine::Clocks& clocks = OwnerEngine().Time();
    // Must stand before the Dead test, since a unit waiting for its recycling is already dead and
    // would never get past it. The tolerance lets a time that sums to a hair short still count.
    if (recycleAt_ >= 0.0 && clocks.GameTime() + kTimeTolerance >= recycleAt_) {
        recycleAt_ = -1.0;
        Recycle();
        return;
    }
    if (!Inited || Dead) return;

    ITEM_STATE next = state;
    if (DataMgr::paused) {
        next = ITEM_STATE::IDLE;
    } else if (currHealth <= 0.0f) {
        next = ITEM_STATE::DEATH;
    } else if (!fighting) {
        // A unit that is not fighting idles, but it can still burn and die.
        next = ITEM_STATE::IDLE;
    } else if (engine::GameObject* aim = target.Get()) {
        if (!aim->ActiveInHierarchy()) {
            RemoveTarget();
            // A player too far above or below is not chased, except by planet units. The target is
            // looked up again and the unit idles for this frame; a run monster gets the player
            // back, so it idles until the heights are close again.
            next = ITEM_STATE::IDLE;
        } else if (aim->CompareTag("Player") &&
                   std::abs(aim->Position().y - Object().Position().y) > kPlayerHeightLimit &&
                   !planetMgr) {
            FindTarget();
            next = ITEM_STATE::IDLE;
        } else {
            engine::NavAgent* agent = agentCom.Get();
            float remaining = glm::distance(aim->Position(), Object().Position());
            float stopping = 0.0f;
            if (agent != nullptr) {
                agent->SetDestination(aim->Position());
                const float planned = agent->RemainingDistance();
                // An unusable path length leaves the straight distance in place. Taking a zero
                // would start an attack from any range, and an infinite one would never let the
                // unit attack.
                if (std::isfinite(planned) && planned > 0.0f) remaining = planned;
                stopping = agent->StoppingDistance();
            }
            next = remaining > stopping ? ITEM_STATE::MOVE : ITEM_STATE::ATTACK;
        }
    } else {
        FindTarget();
        next = ITEM_STATE::IDLE;
    }

    if (flaming && !Dead && !DataMgr::paused) {
        // A long frame can owe several ticks, each worth 1 health. They bypass Hurt, so the
        // recorded attacker stays as it was.
        for (int ticks = flameTicker_.Due(clocks); ticks > 0; --ticks) {
            currHealth -= 1.0f;
            flamTime += flamInterval;
        }
    }
    // Tested again because the burning above may have used up the last health after the state was
    // chosen.
    if (currHealth <= 0.0f && !DataMgr::paused) next = ITEM_STATE::DEATH;
    SetState(next);
}

void SandboxItem::SetState(ITEM_STATE next) {
    // Triggers fire on entry only; firing them every frame would keep restarting the animation.
    // AttackStep, in contrast, has to run each frame.
    const bool changed = next != currentState;
    state = next;
    engine::NavAgent* agent = agentCom.Get();
    switch (next) {
        case ITEM_STATE::IDLE:
            if (!movable) break;
            if (changed) {
                if (agent != nullptr) agent->Stop();
                Trigger("Idle");
            }
            break;
        case ITEM_STATE::MOVE:
            if (!movable) break;
            if (changed) Trigger("Run");
            break;
        case ITEM_STATE::ATTACK:
            if (!movable) break;
            if (changed && !singleAni) Trigger("Fight");
            AttackStep();
            break;
        case ITEM_STATE::DEATH:
            Death();
            if (movable) {
                if (agent != nullptr) agent->Stop();
                Trigger("Death");
            }
            break;
        case ITEM_STATE::NONE:
            break;
    }
    currentState = next;
}

// The wait runs down only while the unit is in the attack state, so walking after a target does
// not shorten it. An interval of 1.0 at 0.25 per frame takes four frames. A melee unit then stays
// ready until a blow lands.
void SandboxItem::AttackStep() {
    if (engine::GameObject* aim = target.Get()) Object().FaceTowardsLevel(aim->Position());
    if (!CanAttack) {
        time -= OwnerEngine().Time().DeltaTime();
        if (time <= kTimeTolerance) {
            time = 0.0;
            CanAttack = true;
        }
    }
    if (attack == ATTACK_TYPE::RANGE && CanAttack) Shoot();
}

void SandboxItem::Shoot() {
    // The wait begins and the animation plays even when no bullet is set or the pool returns none.
    CanAttack = false;
    time = interval;
    AttackTrigger();
    const engine::GameObject* shot = bullet.Get();
    if (shot == nullptr) return;
    const engine::GameObject* from = ShootPoint.Get();
    const glm::vec3 at = from != nullptr ? from->Position() : Object().Position();
    engine::GameObject* copy = Tarnok::PoolMgr::Instance().Get(*shot, at, Object().Rotation());
    if (Bullet* round = copy != nullptr ? copy->Get<Bullet>() : nullptr) {
        round->Init(kBulletSpeed, damage, kBulletRange, engine::ObjectRef(&Object()));
    }
}

void SandboxItem::OnPhysicsStep() {
    // Units are kinematic and the character is a controller, so the engine reports no solid
    // contact between them; the unit looks for what its capsule touches itself, within a
    // small reach around it.
    if (!CanAttack || !Inited || Dead || !fighting) return;
    const engine::CapsuleCollider* capsule = Get<engine::CapsuleCollider>();
    if (capsule == nullptr || capsule->Radius() <= 0.0f) return;
    const glm::vec3 scale = Object().LossyScale();
    // The scaled radius follows the wider of x and z, and the height is at least two radii, so the
    // shaft is never negative.
    const float radius = capsule->Radius() * std::max(std::abs(scale.x), std::abs(scale.z));
    const float height = std::max(capsule->Height() * std::abs(scale.y), 2.0f * radius);
    const float shaft = height - 2.0f * radius;
    const glm::vec3 up = Object().Up();
    const glm::vec3 base = Object().LocalToWorldPoint(capsule->Center()) - up * (shaft * 0.5f);
    engine::PhysicsService& physics = engine::PhysicsService::Of(OwnerEngine());
    std::array<engine::ColliderHit, kReachCapacity> hits{};
    // Only the character and the units can be struck; the ground would crowd them out.
    constexpr engine::LayerMask kReachMask =
        ClassicLayers::Bits(ClassicLayers::Character) | ClassicLayers::kGravyObject;
    // Spheres along the capsule's axis, a radius apart, each the capsule's radius plus the reach.
    const int spheres = 1 + static_cast<int>(std::ceil(shaft / radius));
    // Both loops end when ContactAttack clears CanAttack, so one step deals one blow at most.
    for (int i = 0; i < spheres && CanAttack; ++i) {
        // A single sphere sits at the base; the test avoids dividing by zero.
        const float along =
            spheres > 1 ? shaft * static_cast<float>(i) / static_cast<float>(spheres - 1) : 0.0f;
        const std::size_t found =
            std::min(physics.Queries().OverlapSphereInto(base + up * along, radius + kMeleeReach,
                                                         hits, kReachMask),
                     hits.size());
        for (std::size_t h = 0; h < found && CanAttack; ++h) {
            engine::GameObject* touched = physics.ObjectOf(hits[h]);
            if (touched == nullptr) continue;
            // A part's collider stands for its unit.
            if (SandboxItem* unit = UnitOn(*touched)) {
                // The mask also covers units, so the search can find this unit's own colliders.
                if (unit == this) continue;
                // ContactAttack judges by tag, so the unit's object is passed and not the part's.
                touched = &unit->Object();
            }
            ContactAttack(*touched);
        }
    }
}

void SandboxItem::OnContactEnter(const engine::Contact& contact) {
    if (engine::GameObject* other = contact.other.Get()) ContactAttack(*other);
}

void SandboxItem::OnContactStay(const engine::Contact& contact) {
    if (engine::GameObject* other = contact.other.Get()) ContactAttack(*other);
}

// Shared end of the physics search and the contact callbacks. Friendly units strike enemies;
// hostile ones strike the player and allies.
void SandboxItem::ContactAttack(engine::GameObject& other) {
    if (!CanAttack || !Inited || Dead || !fighting) return;
    const bool hits = Friendly()
                          ? other.CompareTag("Enemy")
                          : Hostile() && (other.CompareTag("Player") || other.CompareTag("Allies"));
    if (!hits) return;
    // Cleared before any damage is dealt, so further contacts in the same step find the unit not
    // ready.
    CanAttack = false;
    time = interval;
    AttackTrigger();
    if (other.CompareTag("Player")) {
        Character* self = other.Get<Character>();
        if (self == nullptr && other.Parent() != nullptr) self = other.Parent()->Get<Character>();
        if (self != nullptr) self->Hurt(damage);
        return;
    }
    if (SandboxItem* unit = UnitOn(other)) unit->Hurt(engine::ObjectRef(&Object()), damage);
}

void SandboxItem::Death() {
    if (Dead) return;
    Dead = true;
    if (engine::GameObject* killer = attacker.Get()) {
        // Frees the killer to look for a new target on its next frame.
        if (SandboxItem* unit = killer->Get<SandboxItem>()) unit->RemoveTarget();
    }
    // With an animator the object stays for kRecycleDelay so the death can play; without one it
    // goes at once.
    if (animatorCom) {
        recycleAt_ = OwnerEngine().Time().GameTime() + kRecycleDelay;
    } else {
        Recycle();
    }
}

void SandboxItem::Recycle() {
    RemoveTarget();
    Inited = false;
    flaming = false;
    flameTicker_.Stop();
    recycleAt_ = -1.0;
    StopSound(audioSource.Get());
    Object().SetLocalScale(scaleBase);
    // Only one owner is told, the planet group first. The fields are cleared after that, as they
    // decide whom to tell, and the push comes last, when the unit is fully reset.
    if (UnitGroup* planet = planetMgr.Get()) {
        planet->Remove_Item(*this);
    } else if (UnitGroup* group = runMonsters.Get()) {
        group->Remove_Item(*this);
    } else if (SandboxMgr* sandbox = SandboxMgr::Instance()) {
        sandbox->ClearItem(*this);
    }
    planetMgr = nullptr;
    runMonsters = nullptr;
    Tarnok::PoolMgr::Instance().Push(Object());
}

}  // namespace Classic

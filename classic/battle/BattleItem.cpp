/*
 * Drives one computer-controlled fighter through roaming, chasing, attacking, dying and coming
 * back. On each live frame OnFrame sets MOVE and calls Roam, which looks for a target, steers the
 * navigation agent and switches to ATTACK once in range. Hurt takes health and leads to DEATH,
 * where Die chains two timers that end in Revive and a fresh Init. Human fighters shoot pooled
 * bullets, while paper fighters strike their target directly. Targets are held as references and
 * checked again before use, since they can die or vanish between frames.
 */
#include "classic/battle/BattleItem.h"

#include <array>
#include <cmath>
#include <glm/geometric.hpp>

#include "classic/Bullet.h"
#include "classic/Character.h"
#include "classic/ClassicLayers.h"
#include "classic/DataMgr.h"
#include "classic/battle/BattleMgr.h"
#include "engine/anim/AnimatorComponent.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioPlayerComponent.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/nav/NavAgent.h"
#include "engine/physics/Colliders.h"
#include "engine/physics/PhysicsService.h"
#include "shell/PoolMgr.h"

namespace Classic {

namespace {

// Two hits of 35 use up a paper fighter's 70 health, and a single paper hit of 100 uses up a human
// fighter's.
constexpr float kHumanHealth = 100.0f;
constexpr float kHumanDamage = 35.0f;
constexpr float kHumanRange = 5.0f;
constexpr float kPaperHealth = 70.0f;
constexpr float kPaperDamage = 100.0f;
constexpr float kPaperRange = 1.5f;
constexpr std::size_t kSearchCapacity = 64;

// Height is ignored, so a target on a ledge counts as being as near as its ground distance.
float Flat(glm::vec3 a, glm::vec3 b) {
    return glm::length(glm::vec3(a.x - b.x, 0.0f, a.z - b.z));
}

}  // namespace

engine::NavAgent* BattleItem::Agent() const {
    return const_cast<engine::GameObject&>(Object()).Get<engine::NavAgent>();
}

void BattleItem::Trigger(const char* name) {
    if (engine::AnimatorComponent* a = animator.Get()) a->Control().SetTrigger(name);
}

// Serves both the first spawn and each revival, so state left over from the last life has to be
// reset here.
void BattleItem::Init(int t1, int t2) {
    team = t1 == 0 ? 0 : 1;
    team_Index = t2;
    health = HumanTeam() ? kHumanHealth : kPaperHealth;
    damage = HumanTeam() ? kHumanDamage : kPaperDamage;
    attack_Range = HumanTeam() ? kHumanRange : kPaperRange;
    Dead = false;
    attacking = false;
    target_Att = {};
    // The zero vector means no roam point has been chosen yet; Roam and HeadBack both test for it.
    target_Roam = glm::vec3(0.0f);
    timer = 0.0f;
    timer_Stopped = 0.0f;
    Object().SetLayer(HumanTeam() ? ClassicLayers::BattleHuman : ClassicLayers::BattlePaper);
    for (engine::Collider* c : Object().GetAll<engine::Collider>())
        c->SetEnabled(true);
    if (engine::GameObject* shown = figure.Get()) shown->SetActive(true);
    // Going through NONE makes the IDLE below count as a change, so its animation trigger fires
    // even if the fighter was already idle.
    state = ITEM_STATE::NONE;
    inited = true;
    SetState(ITEM_STATE::IDLE);
}

void BattleItem::SetState(ITEM_STATE next) {
    // OnFrame asks for MOVE every frame, so the idle and move triggers fire only on a change of
    // state. ATTACK and DEATH act on every call.
    const bool entering = next != state;
    state = next;
    engine::NavAgent* agent = Agent();
    switch (next) {
        case ITEM_STATE::IDLE:
            if (entering) Trigger("Idle");
            if (agent != nullptr) agent->Stop();
            break;
        case ITEM_STATE::MOVE:
            if (entering) Trigger("Move");
            break;
        case ITEM_STATE::ATTACK:
            Attack();
            break;
        case ITEM_STATE::DEATH:
            if (agent != nullptr) agent->Stop();
            Die();
            break;
        case ITEM_STATE::NONE:
            break;
    }
}

bool BattleItem::Qualifies(const engine::GameObject& other) const {
    if (other.CompareTag("Player")) {
        const Character* player = Character::Instance();
        // The player is an enemy only to fighters of the side the player did not choose.
        return team != DataMgr::BattleTeamIndex && player != nullptr && !player->Dead;
    }
    if (!other.CompareTag("Enemy")) return false;
    const BattleMgr* mgr = BattleMgr::Instance();
    const BattleItem* item = mgr != nullptr ? mgr->ItemOn(other) : nullptr;
    return item != nullptr && item != this && item->team != team && !item->Dead;
}

void BattleItem::SearchTarget() {
    engine::PhysicsService& physics = engine::PhysicsService::Of(OwnerEngine());
    const engine::LayerMask mask =
        ClassicLayers::Bits(ClassicLayers::Character) |
        ClassicLayers::Bits(HumanTeam() ? ClassicLayers::BattlePaper : ClassicLayers::BattleHuman);
    std::array<engine::ColliderHit, kSearchCapacity> hits{};
    const glm::vec3 at = Object().Position();
    // The clamp keeps the loop inside the array if the query reports more hits than it holds.
    const std::size_t found =
        std::min(physics.Queries().OverlapSphereInto(at, kSearchRadius, hits, mask), hits.size());
    const glm::vec3 facing = Object().Forward();
    // Comparing cosines avoids an acos per hit. The angle is measured to either side of the facing
    // direction, so the cone is twice kSearchAngle wide.
    const float cosLimit = std::cos(glm::radians(kSearchAngle));
    engine::GameObject* chosen = nullptr;
    const BattleMgr* mgr = BattleMgr::Instance();
    for (std::size_t i = 0; i < found; ++i) {
        engine::GameObject* hit = physics.ObjectOf(hits[i]);
        if (hit == nullptr) continue;
        // A collider on a child (the figure's parts) stands for its fighter.
        engine::GameObject* owner = hit;
        if (mgr != nullptr && !hit->CompareTag("Player")) {
            if (BattleItem* item = mgr->ItemOn(*hit)) owner = &item->Object();
        }
        if (!Qualifies(*owner)) continue;
        glm::vec3 to = owner->Position() - at;
        to.y = 0.0f;
        const float length = glm::length(to);
        // A target almost on the same spot has no usable direction; it skips the angle test, and
        // with it a division by zero, and counts as seen.
        if (length > 1e-5f && glm::dot(to / length, facing) < cosLimit) continue;
        chosen = owner;  // the last one in the query's order
    }
    if (chosen != nullptr) target_Att = engine::ObjectRef(chosen);
}

bool BattleItem::TargetGone() const {
    const engine::GameObject* target = target_Att.Get();
    if (target == nullptr || !target->ActiveInHierarchy()) return true;
    if (target->CompareTag("Player")) {
        const Character* player = Character::Instance();
        return player == nullptr || player->Dead;
    }
    const BattleMgr* mgr = BattleMgr::Instance();
    const BattleItem* item = mgr != nullptr ? mgr->ItemOn(*target) : nullptr;
    return item == nullptr || item->Dead;
}

void BattleItem::HeadFor(glm::vec3 goal) {
    if (engine::NavAgent* agent = Agent()) agent->SetDestination(goal);
}

void BattleItem::HeadBack() {
    target_Att = {};
    attacking = false;
    // Without a roam point no new destination is set here; the next Roam picks one.
    if (target_Roam != glm::vec3(0.0f)) HeadFor(target_Roam);
}

void BattleItem::Remove_Target() {
    HeadBack();
}

void BattleItem::Roam(float /*dt*/) {
    BattleMgr* mgr = BattleMgr::Instance();
    if (!target_Att) {
        if (!BattleMgr::Battled) {
            SetState(ITEM_STATE::IDLE);
            return;
        }
        SearchTarget();
    }
    if (!target_Att) {
        const float reach = Flat(Object().Position(), target_Roam);
        // A new point is drawn only when there is none or the old one is reached, otherwise the
        // fighter would change course every frame.
        if (mgr != nullptr && (target_Roam == glm::vec3(0.0f) || reach <= stop_Distance))
            target_Roam = mgr->Get_RandomPos();
        HeadFor(target_Roam);
        return;
    }
    if (TargetGone()) {
        HeadBack();
        return;
    }
    const glm::vec3 goal = target_Att.Get()->Position();
    const float distance = Flat(Object().Position(), goal);
    // Beyond max_Range the chase is dropped and the fighter returns to its earlier roam point.
    if (distance >= max_Range) {
        HeadBack();
        return;
    }
    HeadFor(goal);
    // Only the human attack sets timer, so paper fighters are held back between strikes by
    // timer_Stopped alone.
    if (distance <= attack_Range && timer <= 0.0f) SetState(ITEM_STATE::ATTACK);
}

void BattleItem::Attack() {
    // SetState can be called from elsewhere, so the target is checked again before it is
    // dereferenced below.
    if (TargetGone()) {
        HeadBack();
        return;
    }
    engine::GameObject* target = target_Att.Get();
    Object().FaceTowardsLevel(target->Position());
    attacking = true;
    if (!HumanTeam()) {
        timer_Stopped = kPaperStand;
        Trigger("Attack");
        if (target->CompareTag("Player")) {
            Character* player = Character::Instance();
            // Armour makes the strike harmless and the attacker also lets go of the player, so it
            // has to find a target anew.
            if (player != nullptr && player->Armored) {
                HeadBack();
            } else if (player != nullptr) {
                player->Hurt(damage, engine::ObjectRef(&Object()));
            }
        } else if (BattleMgr* mgr = BattleMgr::Instance()) {
            if (BattleItem* item = mgr->ItemOn(*target))
                item->Hurt(damage, engine::ObjectRef(&Object()));
        }
    } else {
        timer = attack_Interval;
        timer_Stopped = kHumanStand;
        Trigger("Shoot");
        Sound(clip_Shot);
        const engine::GameObject* shot = bullet.Get();
        const engine::GameObject* from = muzzle.Get();
        if (shot != nullptr) {
            const glm::vec3 at = from != nullptr ? from->Position() : Object().Position();
            engine::GameObject* copy =
                Tarnok::PoolMgr::Instance().Get(*shot, at, Object().Rotation());
            if (copy != nullptr) {
                // The copy comes from a pool, so speed, damage, range and shooter are set on every
                // shot.
                if (Bullet* b = copy->Get<Bullet>())
                    b->Init(kBulletSpeed, damage, kBulletRange, engine::ObjectRef(&Object()));
            }
        }
    }
    // This also halts the route HeadBack may have just set; Roam sets a destination again once the
    // standing time is over.
    if (engine::NavAgent* agent = Agent()) agent->Stop();
}

void BattleItem::Hurt(float amount, engine::ObjectRef attacked) {
    // Hits before Init or after death are ignored, so one death cannot score twice.
    if (Dead || !inited) return;
    health -= amount;
    BattleMgr* mgr = BattleMgr::Instance();
    if (health <= 0.0f) {
        if (mgr != nullptr) {
            if (engine::GameObject* killer = attacked.Get()) {
                // The killer drops its dead target at once and goes back to roaming instead of
                // finding out on a later frame.
                if (BattleItem* other = mgr->ItemOn(*killer)) other->Remove_Target();
            }
            mgr->Add_Score(attacked);
        }
        SetState(ITEM_STATE::DEATH);
        return;
    }
    // A fighter without a target turns on whoever hit it, even from outside its search cone. One
    // that already has a target keeps it.
    if (!target_Att) {
        engine::GameObject* attacker = attacked.Get();
        if (attacker != nullptr) {
            engine::GameObject* owner = attacker;
            if (mgr != nullptr && !attacker->CompareTag("Player")) {
                if (BattleItem* item = mgr->ItemOn(*attacker)) owner = &item->Object();
            }
            if (Qualifies(*owner)) target_Att = engine::ObjectRef(owner);
        }
        SetState(ITEM_STATE::MOVE);
    }
}

void BattleItem::Sound(const std::optional<engine::AudioClip>& clip) {
    engine::AudioPlayerComponent* source = audioSource.Get();
    if (source == nullptr || !clip) return;
    const int volume = DataMgr::Volume();
    source->SetEnabled(volume > 0);
    if (volume <= 0) return;
    source->Player().PlayOneShot(*clip, static_cast<float>(volume) / 100.0f * kSoundScale);
}

void BattleItem::Die() {
    // A second call would start another pair of timers and revive the fighter twice.
    if (Dead) return;
    Dead = true;
    attacking = false;
    target_Att = {};
    // With its colliders off the body can no longer be found by searches or block anything; Init
    // switches them on again.
    for (engine::Collider* c : Object().GetAll<engine::Collider>())
        c->SetEnabled(false);
    Trigger("Death");
    Sound(clip_Death);
    engine::TimerQueue& timers = OwnerEngine().Timers();
    const engine::Ref<engine::Component> self(this);
    auto back = [this] {
        backTimer_ = {};
        Revive();
    };
    auto hide = [this, back] {
        hideTimer_ = {};
        if (engine::GameObject* shown = figure.Get()) shown->SetActive(false);
        backTimer_ = OwnerEngine().Timers().After(kReviveDelay, back, engine::ClockKind::Game,
                                                  engine::Ref<engine::Component>(this));
    };
    // With an animator the figure stays for kDeathHide so the death animation can be seen; without
    // one it is hidden at once. Either way the revival follows kReviveDelay of game time after the
    // hiding.
    if (animator) {
        hideTimer_ = timers.After(kDeathHide, hide, engine::ClockKind::Game, self);
    } else {
        hide();
    }
}

void BattleItem::Revive() {
    if (engine::GameObject* shown = figure.Get()) shown->SetActive(true);
    const BattleMgr* mgr = BattleMgr::Instance();
    // Without a manager there is no spawn point, so the fighter revives where it fell.
    if (mgr != nullptr) {
        const glm::vec3 spot = mgr->Get_TeamRandomPos(team);
        if (engine::NavAgent* agent = Agent()) agent->Warp(spot);
        Object().SetPosition(spot);
    }
    // Init comes last because it clears Dead; until then OnFrame and Hurt leave the fighter alone
    // during the move.
    Init(team, team_Index);
}

void BattleItem::OnFrame() {
    if (!inited || Dead) return;
    const Character* player = Character::Instance();
    const bool playerDead = player != nullptr && player->Dead;
    // A pause freezes the fighters only while the player is alive; once the player is dead the
    // rest fight on behind the panel.
    if (!BattleMgr::Battled || (DataMgr::paused && !playerDead)) {
        SetState(ITEM_STATE::IDLE);
        return;
    }
    const float dt = OwnerEngine().Time().FrameDeltaTime();
    // The attack timer runs on while the fighter stands still, so the standing time is part of the
    // attack interval. With an interval of 2 s and a stand of 0.5 s, the next shot could come 2 s
    // after the last, not 2.5 s.
    timer -= dt;
    if (timer_Stopped > 0.0f) {
        timer_Stopped -= dt;
        return;
    }
    if (health <= 0.0f) {
        SetState(ITEM_STATE::DEATH);
        return;
    }
    // MOVE has to be set before Roam, which may replace it with ATTACK or IDLE in the same frame.
    SetState(ITEM_STATE::MOVE);
    Roam(dt);
}

void BattleItem::OnDestroyed() {
    // Both callbacks capture this, and either may be pending if the fighter is destroyed while
    // dead.
    OwnerEngine().Timers().Cancel(hideTimer_);
    OwnerEngine().Timers().Cancel(backTimer_);
}

}  // namespace Classic

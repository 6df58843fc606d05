/*
 * Carries a pooled shot from launch to its return: Init records the start and sets the velocity,
 * the physics step ends the flight by distance, and both contact hooks feed Hit. Hit chooses
 * between an area blast and a direct hit, and the harm then goes to a sandbox unit, the character
 * or a mode's link. The inited flag ties these together: Init raises it, Recycle drops it, and Hit
 * and the distance check do nothing without it, so a second contact after recycling has no effect.
 */
#include "classic/Bullet.h"

#include <algorithm>
#include <array>
#include <glm/geometric.hpp>

#include "classic/BattleLink.h"
#include "classic/Character.h"
#include "classic/DataMgr.h"
#include "classic/InvadeLink.h"
#include "classic/StarLink.h"
#include "classic/sandbox/SandboxItem.h"
#include "engine/core/Contact.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsService.h"
#include "engine/physics/RigidBody.h"
#include "shell/PoolMgr.h"

namespace Classic {

namespace {

// Size of the fixed arrays used by one blast; colliders beyond the 64th are not looked at.
constexpr std::size_t kBlastCapacity = 64;

/// The mode the bullets play by: the character's; Invade when only an Invade scene runs.
GAMEMODE RunningMode() {
    // A Star or Battle link alone does not select its mode: without a character the answer is
    // Invade or Sandbox.
    if (const Character* self = Character::Instance()) return self->mode;
    if (InvadeLink::Current() != nullptr) return GAMEMODE::Invade;
    return GAMEMODE::Sandbox;
}

// Looks one level up as well, since the struck collider may sit on a child of the unit's object;
// deeper nesting finds nothing.
SandboxItem* UnitOn(engine::GameObject& object) {
    if (SandboxItem* unit = object.Get<SandboxItem>()) return unit;
    engine::GameObject* parent = object.Parent();
    return parent != nullptr ? parent->Get<SandboxItem>() : nullptr;
}

Character* CharacterOn(engine::GameObject& object) {
    if (Character* self = object.Get<Character>()) return self;
    engine::GameObject* parent = object.Parent();
    return parent != nullptr ? parent->Get<Character>() : nullptr;
}

// Walks from the attacker upward: depths 0 to 3 cover the object itself and three parents, so a
// gun nested under the player still counts as the player's.
bool ShotByPlayer(const engine::ObjectRef& attacker) {
    const engine::GameObject* shooter = attacker.Get();
    for (int depth = 0; shooter != nullptr && depth < 4; ++depth) {
        if (shooter->CompareTag("Player") || shooter->Get<Character>() != nullptr) return true;
        shooter = shooter->Parent();
    }
    return false;
}

/// Hurts a sandbox unit the way every shot does: invincible ones take nothing.
void HurtUnit(SandboxItem& unit, float damage, const engine::ObjectRef& attacker) {
    if (unit.invincible) return;
    unit.attacker = attacker;
    unit.currHealth -= damage;
}

}  // namespace

void Bullet::OnCreated() {
    // A body assigned beforehand is kept; otherwise the one on the same object is taken.
    if (!rigidbody) rigidbody = Get<engine::RigidBody>();
}

// The object must already be placed and turned, because the start point and the flight direction
// are read from its transform here.
void Bullet::Init(float s, float d, float dis, engine::ObjectRef obj) {
    speed = s;
    damage = d;
    distance = dis;
    attacker = obj;
    initPos = Object().Position();
    if (engine::RigidBody* body = rigidbody.Get()) body->SetVelocity(Object().Forward() * speed);
    inited = true;
}

void Bullet::Recycle() {
    // A bullet that is neither started nor active is skipped, so it is not pushed twice; an active
    // one that was never started is still returned.
    if (!inited && !Object().ActiveSelf()) return;
    inited = false;
    Object().SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    if (engine::RigidBody* body = rigidbody.Get()) body->SetVelocity(glm::vec3(0.0f));
    Tarnok::PoolMgr::Instance().Push(Object());
}

void Bullet::CreateEffect(const engine::ObjectRef& effect) {
    if (const engine::GameObject* original = effect.Get()) {
        Tarnok::PoolMgr::Instance().Get(*original, Object().Position());
    }
}

void Bullet::OnPhysicsStep() {
    // Measured in a straight line from the start. With the default 500, a bullet at exactly 500
    // flies on, and a step may carry it somewhat past before this check.
    if (inited && glm::distance(Object().Position(), initPos) > distance) Recycle();
}

void Bullet::OnContactEnter(const engine::Contact& contact) {
    if (engine::GameObject* other = contact.other.Get()) Hit(*other);
}

void Bullet::OnTriggerEnter(const engine::Contact& contact) {
    if (engine::GameObject* other = contact.other.Get()) Hit(*other);
}

void Bullet::Blast() {
    CreateEffect(explosion);
    engine::PhysicsService& physics = engine::PhysicsService::Of(OwnerEngine());
    // The count is capped at the array's size, so the loop stays inside it whatever number the
    // query reports.
    std::array<engine::ColliderHit, kBlastCapacity> hits{};
    const std::size_t found = std::min(
        physics.Queries().OverlapSphereInto(Object().Position(), kBlastRadius, hits), hits.size());
    std::array<const engine::GameObject*, kBlastCapacity> hurt{};
    std::size_t hurtCount = 0;
    const GAMEMODE mode = RunningMode();
    for (std::size_t i = 0; i < found; ++i) {
        engine::GameObject* struck = physics.ObjectOf(hits[i]);
        if (struck == nullptr || !struck->CompareTag("Enemy")) continue;
        // One unit, however many colliders it has, is hurt once.
        const engine::GameObject* key = struck;
        SandboxItem* unit = nullptr;
        StarLink* star = StarLink::Current();
        BattleLink* battle = BattleLink::Current();
        // The key names the unit for the hurt-once test, and null means nothing to hurt. Run and
        // Invade take the default, so a player-side rocket shows its explosion there and harms
        // nothing.
        switch (mode) {
            case GAMEMODE::Sandbox:
                unit = UnitOn(*struck);
                key = unit != nullptr ? &unit->Object() : nullptr;
                break;
            case GAMEMODE::Star:
                key = star != nullptr ? star->UnitOf(*struck) : nullptr;
                break;
            case GAMEMODE::Battle:
                key = battle != nullptr ? battle->UnitOf(*struck) : nullptr;
                break;
            default:
                key = nullptr;
                break;
        }
        if (key == nullptr) continue;
        const auto end = hurt.begin() + static_cast<std::ptrdiff_t>(hurtCount);
        if (std::find(hurt.begin(), end, key) != end) continue;
        if (hurtCount < hurt.size()) hurt[hurtCount++] = key;
        // The null test on key also vouches for the pointer used below: unit in Sandbox, star in
        // Star and battle in Battle.
        if (mode == GAMEMODE::Sandbox) {
            HurtUnit(*unit, damage, attacker);
        } else if (mode == GAMEMODE::Star) {
            star->HurtItem(*struck, damage, attacker);
        } else if (battle->FighterTeam(*struck) != DataMgr::BattleTeamIndex) {
            battle->HurtFighter(*struck, damage, attacker);
        }
    }
    Recycle();
}

void Bullet::InvadeBlast() {
    CreateEffect(explosion);
    InvadeLink* invade = InvadeLink::Current();
    engine::PhysicsService& physics = engine::PhysicsService::Of(OwnerEngine());
    std::array<engine::ColliderHit, kBlastCapacity> hits{};
    const std::size_t found = std::min(
        physics.Queries().OverlapSphereInto(Object().Position(), kBlastRadius, hits), hits.size());
    std::array<const engine::GameObject*, kBlastCapacity> hurt{};
    std::size_t hurtCount = 0;
    // Without an Invade link the loop does not start, which leaves the explosion and the
    // recycling.
    for (std::size_t i = 0; i < found && invade != nullptr; ++i) {
        engine::GameObject* struck = physics.ObjectOf(hits[i]);
        if (struck == nullptr || !struck->CompareTag("Allies")) continue;
        const engine::GameObject* key = invade->UnitOf(*struck);
        const auto end = hurt.begin() + static_cast<std::ptrdiff_t>(hurtCount);
        if (key == nullptr || std::find(hurt.begin(), end, key) != end) continue;
        if (hurtCount < hurt.size()) hurt[hurtCount++] = key;
        // The default damage of 10 arrives as 2.5, and the push follows only when the link reports
        // the unit as hurt.
        if (invade->HurtItem(*struck, damage / 4.0f, attacker)) {
            invade->Push(*struck, kInvadePush, Object().Position(), kBlastRadius);
        }
    }
    // Recycled last, since the query and the push above still read the bullet's position.
    Recycle();
}

// The answer tells Hit whether the bullet is used up, not whether harm was done: true also comes
// back when no unit or link is found.
bool Bullet::HurtEnemy(engine::GameObject& struck) {
    switch (RunningMode()) {
        case GAMEMODE::Sandbox:
        case GAMEMODE::Run:
            if (SandboxItem* unit = UnitOn(struck)) HurtUnit(*unit, damage, attacker);
            return true;
        case GAMEMODE::Star:
            if (StarLink* star = StarLink::Current()) star->HurtItem(struck, damage, attacker);
            return true;
        case GAMEMODE::Battle: {
            BattleLink* battle = BattleLink::Current();
            if (battle == nullptr) return true;
            const int team = battle->FighterTeam(struck);
            if (team == 0 && ShotByPlayer(attacker)) return false;
            battle->HurtFighter(struck, damage, attacker);
            return true;
        }
        case GAMEMODE::Invade:
            return true;
    }
    return true;
}

void Bullet::Hit(engine::GameObject& struck) {
    if (!inited) return;
    const GAMEMODE mode = RunningMode();
    // Tried before the tags are read, so a rocket that strikes a wall still hurts the units around
    // it.
    if (rocket && !enemyBullet) {
        Blast();
        return;
    }
    // With no match running, an enemy rocket falls through to the direct-hit rules and harms at
    // most the struck object.
    if (rocket && enemyBullet && mode == GAMEMODE::Invade) {
        const InvadeLink* invade = InvadeLink::Current();
        if (invade != nullptr && invade->MatchRunning()) {
            InvadeBlast();
            return;
        }
    }
    const bool enemy = struck.CompareTag("Enemy");
    const bool allies = struck.CompareTag("Allies");
    const bool player = struck.CompareTag("Player");
    if (!enemy && !allies && !player) {
        CreateEffect(explosion);
        Recycle();
        return;
    }
    CreateEffect(rocket || shipBullet ? explosion : blood);
    // Player-side shots end in this block: those on allies or the player do no harm, yet the
    // bullet is used up.
    if (!enemyBullet) {
        if (enemy && !HurtEnemy(struck)) return;  // the player's friend in Battle: flies on
        Recycle();
        return;
    }
    // A computer unit's shot does nothing to its own side.
    const engine::GameObject* shooter = attacker.Get();
    if (shooter != nullptr) {
        if (mode == GAMEMODE::Battle) {
            const BattleLink* battle = BattleLink::Current();
            const int own = battle != nullptr ? battle->FighterTeam(*shooter) : -1;
            // The value -1 stands for no fighter, so two objects without one must not pass as the
            // same team. A team of 0 or more also proves that battle is not null.
            if (own >= 0 && own == battle->FighterTeam(struck)) {
                Recycle();
                return;
            }
        } else if (mode == GAMEMODE::Invade && !shooter->Tag().empty() &&
                   shooter->Tag() == struck.Tag()) {
            Recycle();
            return;
        }
    }
    if (player) {
        if (Character* self = CharacterOn(struck)) self->Hurt(damage, attacker);
    } else if (enemy) {
        // Battle gets the first chance; when it has no link or finds no fighter, the hit is
        // offered to Invade.
        BattleLink* battle = BattleLink::Current();
        const bool fighter = battle != nullptr && battle->HurtFighter(struck, damage, attacker);
        if (!fighter) {
            if (InvadeLink* invade = InvadeLink::Current())
                invade->HurtItem(struck, damage, attacker);
        }
    } else if (SandboxItem* unit = UnitOn(struck)) {
        HurtUnit(*unit, damage, attacker);
    } else {
        // A Star ally takes it through its own Hurt, which turns it on the shooter.
        StarLink* star = StarLink::Current();
        const bool starAlly = star != nullptr && star->HurtItem(struck, damage, attacker);
        InvadeLink* invade = InvadeLink::Current();
        if (!starAlly && invade != nullptr) invade->HurtItem(struck, damage, attacker);
    }
    Recycle();
}

}  // namespace Classic

// The fighting units' state machine on the fixture's real navigation: walking into reach,
// attacking on the cool-down, dropping a dead target, grabbing and dropping; and the three
// mended faults (a double recycle, a death overridden in its last frame, the gravity tool
// keeping a recycled unit).

#include <glm/geometric.hpp>

#include "SandboxFixture.h"
#include "city/HealthItem.h"
#include "city/SandboxAllies.h"
#include "city/SandboxEnemy.h"
#include "city/WeaponGravity.h"
#include "engine/anim/AnimatorComponent.h"
#include "engine/nav/NavAgent.h"

namespace Tarnok {
namespace {

using testing::SandboxFixture;

// Puts the player 40 behind the origin, away from the units that most tests place around it. The
// gravity test relies on this spot: its figure at z = -32 stands 8 in front of the player.
class SandboxUnits : public SandboxFixture {
protected:
    void SetUp() override { BuildSandbox({.playerAt = {0.0f, 0.0f, -40.0f}}); }
};

TEST_F(SandboxUnits, EnemyWalksToFiveInsideItsReachAndAttacksWhileWithinIt) {
    auto* ally = Place("Ally_Soldier", {0.0f, 0.0f, 0.0f});
    auto* enemy = Place("Enemy_Thug", {12.0f, 0.0f, 0.0f});
    ASSERT_NE(ally, nullptr);
    ASSERT_NE(enemy, nullptr);
    // A reach of 10 gives two distances to tell apart: the unit stops walking at 10 - 5 = 5, but
    // may go on attacking up to 10.
    enemy->atkRange = 10;
    // Only the enemy fights: the ally stands where it is.
    enemy->FightState(true);
    t.frames.Step(3);
    EXPECT_EQ(enemy->target.Get(), ally->healthItem.Get());
    EXPECT_EQ(enemy->state, SandboxState::Move) << "12 > 10: out of reach";
    // The negative value means "no attack seen yet" and ends the loop once a distance is stored.
    // The distance is taken in the very frame the state changes, and 600 frames bound the wait if
    // it never does.
    float atAttack = -1.0f;
    for (int i = 0; i < 600 && atAttack < 0.0f; ++i) {
        t.frames.Step();
        if (enemy->state == SandboxState::Attack) atAttack = Distance(*enemy, *ally);
    }
    ASSERT_GT(atAttack, 0.0f) << "never attacked";
    EXPECT_LE(atAttack, 5.0f + 0.1f);
    EXPECT_GT(atAttack, 4.5f) << "it stops walking at range - 5";
    // Within the full reach it keeps attacking; beyond it, it walks again.
    ally->Object().SetPosition(enemy->Object().Position() + glm::vec3(-9.5f, 0.0f, 0.0f));
    // At 9.5 the ally is farther off than the stopping distance of 5 but inside the reach of 10.
    // An attacker that compared with 5 here would switch back to walking and fail.
    t.frames.Step(5);
    EXPECT_EQ(enemy->state, SandboxState::Attack);
    // 11 is past the full reach, so the same attacker has to give up the attack and walk.
    ally->Object().SetPosition(enemy->Object().Position() + glm::vec3(-11.0f, 0.0f, 0.0f));
    t.frames.Step(3);
    EXPECT_EQ(enemy->state, SandboxState::Move);
}

TEST_F(SandboxUnits, MeleeHitsAtMostOncePerCoolDownAndOnlyInReachAtTheDamageEvent) {
    auto* ally = Place<SandboxAllies>("Ally_Soldier", {0.0f, 0.0f, 0.0f});
    auto* enemy = Place("Enemy_Thug", {1.5f, 0.0f, 0.0f});
    ASSERT_NE(ally, nullptr);
    // One swing per second and one point per hit, so the health lost equals the number of hits.
    ally->atkTimer = 1.0f;
    ally->atkDamage = 1;
    // Init is called again after the change so that the health item takes over the 999 from which
    // the hits are subtracted below.
    enemy->health = 999;
    enemy->Init(false);
    ally->FightState(true);
    HealthItem* target = enemy->healthItem.Get();
    // With the first swing at once and one each second after it, at most the swings at 0, 1, 2 and
    // 3 seconds fit into 3.05 seconds, hence the upper bound of 4.
    t.frames.RunFor(3.05);
    const float hits = 999.0f - target->value;
    EXPECT_GE(hits, 2.0f);
    EXPECT_LE(hits, 4.0f) << "one swing per second at most (the first at once)";
    // The damage event lands only on a target in reach at that moment.
    engine::AnimatorComponent* animator = ally->body.animator.Get();
    ASSERT_NE(animator, nullptr);
    const float before = target->value;
    // Fires the damage event directly, without waiting for a swing to reach it, so exactly one hit
    // is tried.
    animator->FireEvent("AnimationDamageEvent");
    EXPECT_FLOAT_EQ(target->value, before - 1.0f);
    // No frame runs between the move and the event. The ally has had no step in which to choose
    // again, so it is the distance check in the event itself that refuses the hit.
    enemy->Object().SetPosition({10.5f, 0.0f, 0.0f});
    animator->FireEvent("AnimationDamageEvent");
    EXPECT_FLOAT_EQ(target->value, before - 1.0f) << "10.5 away with reach 7 + 0";
}

// Both enemies stand about 3.2 from the soldier and 23 from the civilian, so both start on the
// soldier and have only the civilian left after its death.
TEST_F(SandboxUnits, TwoEnemiesDropADeadAllyAndTakeTheNextOne) {
    auto* near = Place("Ally_Soldier", {0.0f, 0.0f, 0.0f});
    auto* far = Place("Ally_Civilian", {-20.0f, 0.0f, 0.0f});
    auto* a = Place("Enemy_Thug", {3.0f, 0.0f, 1.0f});
    auto* b = Place("Enemy_Raider", {3.0f, 0.0f, -1.0f});
    near->FightState(false);
    far->FightState(false);
    a->FightState(true);
    b->FightState(true);
    t.frames.Step(3);
    ASSERT_EQ(a->target.Get(), near->healthItem.Get());
    ASSERT_EQ(b->target.Get(), near->healthItem.Get());
    near->healthItem->Hurt(1000.0f);
    // The state changes inside Hurt, before any frame has run; the recycling follows in the frames
    // stepped next.
    EXPECT_EQ(near->state, SandboxState::Death);
    t.frames.Step(4);
    EXPECT_FALSE(near->inited) << "recycled on its death step";
    EXPECT_EQ(mgr->Count(SandboxType::Allies), 1);
    EXPECT_EQ(a->target.Get(), far->healthItem.Get());
    EXPECT_EQ(b->target.Get(), far->healthItem.Get());
}

// The enemy leaves with its health intact, so a target check that looked at health alone would
// keep attacking it. The pool then returns the same object, and an old reference would point at
// the new unit.
TEST_F(SandboxUnits, ATargetRecycledMidAttackIsDroppedAndNotFollowedIntoItsNextLife) {
    auto* ally = Place("Ally_Soldier", {0.0f, 0.0f, 0.0f});
    auto* enemy = Place("Enemy_Thug", {2.0f, 0.0f, 0.0f});
    // A paper figure far off keeps the battle going when the enemy leaves.
    Place("Paper_Kid", {-45.0f, 0.0f, 45.0f})->FightState(false);
    enemy->FightState(false);
    ally->FightState(true);
    t.frames.Step(5);
    ASSERT_EQ(ally->state, SandboxState::Attack);
    enemy->Recycle();  // with its health left
    t.frames.Step(2);
    EXPECT_NE(ally->target.Get(), enemy->healthItem.Get());
    EXPECT_NE(ally->state, SandboxState::Attack);
    // The same object placed again far away is a new unit, not the old target.
    auto* again = Place("Enemy_Thug", {40.0f, 0.0f, 40.0f});
    // The pool has to hand back the very same object, or the checks after it would say nothing
    // about reuse.
    ASSERT_EQ(again, enemy);
    t.frames.Step();
    EXPECT_NE(ally->state, SandboxState::Attack);
}

TEST_F(SandboxUnits, AGrabMidWalkStopsTheUnitAndADropResumesFromIdle) {
    Place("Ally_Soldier", {0.0f, 0.0f, 0.0f})->FightState(false);
    auto* enemy = Place("Enemy_Thug", {25.0f, 0.0f, 0.0f});
    enemy->FightState(true);
    t.frames.Step(30);
    ASSERT_EQ(enemy->state, SandboxState::Move);
    enemy->Take();
    EXPECT_EQ(enemy->state, SandboxState::None);
    // With the agent off, navigation does not move the unit while it is held.
    EXPECT_FALSE(enemy->navAgent->Enabled());
    const glm::vec3 held = enemy->Object().Position();
    t.frames.Step(30);
    EXPECT_LT(glm::distance(enemy->Object().Position(), held), 0.05f) << "held still";
    enemy->Put();
    // Putting the unit down does not restore the walk directly. It goes to Idle, and the following
    // frames take it from there to Move again.
    EXPECT_EQ(enemy->state, SandboxState::Idle);
    t.frames.Step(30);
    EXPECT_EQ(enemy->state, SandboxState::Move) << "back on the mesh, walking again";
}

TEST_F(SandboxUnits, ASecondRecycleQueuesTheUnitOnce) {
    auto* paper = Place("Paper_Kid", {5.0f, 0.0f, 0.0f});
    // Counted after the figure is placed, since placing one can itself take a copy out of the
    // queue.
    const std::size_t before = PoolMgr::Instance().Queued("Paper_Kid");
    paper->Recycle();
    paper->Recycle();
    EXPECT_EQ(PoolMgr::Instance().Queued("Paper_Kid"), before + 1);
    auto* again = Place("Paper_Kid", {6.0f, 0.0f, 0.0f});
    // A unit queued twice would come out for both placements, which is why two are placed before
    // comparing.
    auto* other = Place("Paper_Kid", {7.0f, 0.0f, 0.0f});
    EXPECT_NE(again, other) << "one object handed out twice";
}

TEST_F(SandboxUnits, AUnitOutOfHealthDiesWhateverThePauseTheGrabOrTheResumeSays) {
    struct Case {
        const char* name;
        // Runs on the dying unit between the fatal hit and the next frame, the moment at which a
        // call that sets the state could overwrite Death.
        std::function<void(SandboxFighter&)> between;
    };
    const std::vector<Case> cases = {
        {"pause", [](SandboxFighter& u) { u.GamePaused(true); }},
        {"resume", [](SandboxFighter& u) { u.GamePaused(false); }},
        {"grab", [](SandboxFighter& u) { u.Take(); }},
        {"drop", [](SandboxFighter& u) { u.Put(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case places a new enemy. The one before has been recycled by then, so a count of 0
        // at the end speaks for this unit alone.
        auto* enemy = Place("Enemy_Thug", {5.0f, 0.0f, 0.0f});
        ASSERT_NE(enemy, nullptr);
        enemy->healthItem->Hurt(1000.0f);
        c.between(*enemy);
        t.frames.Step();
        EXPECT_FALSE(enemy->inited);
        EXPECT_EQ(mgr->Count(SandboxType::Enemy), 0);
    }
}

TEST_F(SandboxUnits, TheGravityToolLetsGoOfARecycledUnit) {
    auto* paper = Place("Paper_Guard", {0.0f, 0.0f, -32.0f});
    player->SwitchWeapon(WeaponType::Gravity);
    // The cast is valid only because the line before made the gravity tool the current weapon.
    auto* gravity = static_cast<WeaponGravity*>(player->currWeapon.Get());
    t.frames.Step(3);
    // The tool keeps two references: sandboxObj for what it is aimed at and sandboxItem for what
    // it holds. Recycling the unit has to clear both.
    ASSERT_NE(gravity->sandboxObj.Get(), nullptr) << "aimed at the paper figure";
    gravity->Take();
    ASSERT_TRUE(gravity->moving);
    paper->Recycle();
    t.frames.Step();
    EXPECT_FALSE(gravity->moving) << "the held unit is released";
    EXPECT_EQ(gravity->sandboxItem.Get(), nullptr);
    EXPECT_EQ(gravity->sandboxObj.Get(), nullptr) << "a recycled unit is nothing aimed";
    // The next one placed in the same spot is aimed afresh, not through the old aim.
    auto* next = Place("Paper_Kid", {0.0f, 0.0f, -32.0f});
    t.frames.Step(2);
    gravity->Take();
    EXPECT_EQ(gravity->sandboxItem.Get(), next);
}

}  // namespace
}  // namespace Tarnok

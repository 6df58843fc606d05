// The Invade fight and its end: units find, walk to and fight the other side; shots never hurt
// their own side; the result is decided once; stars, unlocks and the stored best; "Next" only to
// an unlocked level; pause freezes the field; a thrown unit walks again.
#include <gtest/gtest.h>

#include "InvadeFixture.h"
#include "classic/Bullet.h"
#include "engine/anim/AnimatorComponent.h"
#include "engine/physics/RigidBody.h"
#include "shell/PoolMgr.h"

namespace Classic::testing {
namespace {

// Plays whole fights through the taps and buttons a player uses, then reads the report strings,
// the stored data and the units themselves. A test loads a level, places units on the near half
// and, except in the shot test, presses Start. It then either lets the fight run to its result or
// forces one by calling Hurt with a huge damage and no attacker, which KillFormation does for the
// whole opposing side. Stored unlocks and stars outlive a level load within a test, so tests that
// loop over cases set them again where an earlier case would leak in.
class InvadeFight : public InvadeFixture {
protected:
    /// Kills every unit of the formation now.
    void KillFormation(InvadeMgr& mgr) {
        // The list is copied first, so the loop stays valid even if a death changes the manager's
        // own list.
        const auto foes = mgr.layoutEnemies;
        for (const auto& foe : foes)
            foe->Hurt(1e6f, nullptr);
    }
};

TEST_F(InvadeFight, ThreeRecruitsBeatTheFirstLevelAndUnlockTheSecond) {
    Level(0);
    // Three recruits at 10 each use up the budget of 30 and the limit of 3 exactly.
    PlaceAt(0, -9, 10);
    PlaceAt(0, -5, 10);
    PlaceAt(0, -1, 10);
    Press("Start");
    ASSERT_TRUE(RunToResult());
    EXPECT_EQ(State("win"), "true");
    EXPECT_EQ(State("popup"), "RESULT");
    EXPECT_EQ(Notices().back(), 3);
    EXPECT_TRUE(Shown("WinTitle"));
    EXPECT_FALSE(Shown("FailTitle"));
    EXPECT_EQ(audio->Count(engine::AudioEventKind::OneShot, "invade_win.wav"), 1u);
    EXPECT_EQ(audio->Count(engine::AudioEventKind::OneShot, "invade_fail.wav"), 0u);
    EXPECT_EQ(State("paused"), "true");
    // How much health the fight costs is not fixed here, so the test takes the reported count,
    // asks for at least one star and then requires the same number in the store.
    const int stars = std::stoi(State("stars"));
    EXPECT_GE(stars, 1);
    // The value counts open levels, so winning index 0 with one level open makes it 2.
    EXPECT_EQ(DataMgr::InvadeLevelUnlocks(), 2);
    EXPECT_EQ(DataMgr::InvadeLevelStars(0), stars);
    EXPECT_TRUE(Shown("Next"));
    EXPECT_FALSE(Shown("HealthBar"));
    // The stars of the result come one by one: the first after 0.1 s, then every 0.3 s.
    RunSeconds(1.0);
    // A third star is due at 0.1 + 2 x 0.3 = 0.7 s, so one second covers any count.
    EXPECT_EQ(State("starsShown"), State("stars"));
}

TEST_F(InvadeFight, ALossUnlocksNothingAndNextStaysOnALockedLevel) {
    InvadeMgr& mgr = Level(0);
    // Only the current health is raised, which puts the imp out of reach of a single brawler and
    // forces the loss.
    mgr.layoutEnemies[0]->health = 1e6f;
    PlaceAt(1, -5, 10);
    Press("Start");
    ASSERT_TRUE(RunToResult(240));
    EXPECT_EQ(State("win"), "false");
    EXPECT_TRUE(Shown("FailTitle"));
    EXPECT_EQ(DataMgr::InvadeLevelUnlocks(), 1);
    EXPECT_EQ(DataMgr::InvadeLevelStars(0), 0);
    EXPECT_FALSE(Shown("Next"));
    // Pressed anyway (the button called by name), it goes nowhere.
    InvadeCanvas::Instance()->Button_Click("Next");
    // A few frames give a wrongly started scene change time to show before the name is checked.
    frames.Step(3);
    EXPECT_EQ(engine.Scenes().ActiveName(), "Invade");
    EXPECT_EQ(DataMgr::InvadeLevelIndex, 0);
}

TEST_F(InvadeFight, TheFirstSideToEmptyDecidesEvenWhenBothEmptyWithinTwoSeconds) {
    // A dead unit with an animator plays its death clip, one without is recycled at once. The
    // verdict must come out the same whichever way the units leave.
    for (const bool animated : {true, false}) {
        SCOPED_TRACE(animated ? "with death clips" : "recycled at death");
        InvadeMgr& mgr = Level(0);
        PlaceAt(0, -5, 10);
        Press("Start");
        if (!animated) {
            for (auto* list : {&mgr.places, &mgr.layoutEnemies})
                for (const auto& unit : *list)
                    engine.Destroy(unit->Get<engine::AnimatorComponent>());
            // One frame lets the removed animators go before any unit dies.
            frames.Step();
        }
        // The player's side empties first and the formation a second later, so the later death
        // must not turn the loss into a win.
        mgr.places[0]->Hurt(1e6f, nullptr);
        RunSeconds(1.0);
        KillFormation(mgr);
        RunSeconds(6.0);
        EXPECT_EQ(State("state"), "OVER");
        EXPECT_EQ(State("win"), "false");
        EXPECT_TRUE(Shown("FailTitle"));
        EXPECT_EQ(DataMgr::InvadeLevelUnlocks(), 1);
    }
}

TEST_F(InvadeFight, StarsFollowTheHealthLeftAndTheBestIsKept) {
    // The shares sit at the edges of the bands: 0.5 itself still earns three stars, 0.49 drops to
    // two, and 0.19 lies just under the 0.2 needed for two.
    const struct {
        float left;
        int stars;
    } cases[] = {{0.5f, 3}, {0.49f, 2}, {0.19f, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.left);
        InvadeMgr& mgr = Level(2);
        // Only a better result replaces the stored one, so without this reset the 3 of the first
        // case would hide the 2 and the 1 after it.
        DataMgr::InvadeLevelStars(2, 0);
        PlaceAt(0, -5, 10);
        Press("Start");
        // The side's one unit falls to the given share of its full health.
        InvadeItem& hurt = *mgr.places[0];
        // For 0.49 the damage is 0.51 of the full health. No frame runs between this and the
        // killing of the formation, so no foe can lower the share further.
        hurt.Hurt(hurt.health_Max * (1.0f - c.left), nullptr);
        KillFormation(mgr);
        ASSERT_TRUE(RunToResult(10));
        EXPECT_EQ(State("stars"), std::to_string(c.stars));
        EXPECT_EQ(DataMgr::InvadeLevelStars(2), c.stars);
    }
    // A later win with fewer stars keeps the stored best.
    DataMgr::InvadeLevelStars(2, 3);
    InvadeMgr& mgr = Level(2);
    PlaceAt(0, -5, 10);
    Press("Start");
    // Losing 0.9 leaves 0.1 of the health, worth one star, while the stored 3 must stand.
    mgr.places[0]->Hurt(mgr.places[0]->health_Max * 0.9f, nullptr);
    KillFormation(mgr);
    ASSERT_TRUE(RunToResult(10));
    EXPECT_EQ(State("stars"), "1");
    EXPECT_EQ(DataMgr::InvadeLevelStars(2), 3);
}

TEST_F(InvadeFight, OnlyTheNewestLevelUnlocksOneMoreUpToNinety) {
    // An unlock needs the level played to be the newest open one, that is level + 1 == unlocks.
    // Index 4 with 5 open gives 6, index 2 with 5 open stays at 5, and index 89 with 90 open stays
    // at 90 because there is no further level.
    const struct {
        int level;
        int unlocks;
        int after;
    } cases[] = {{4, 5, 6}, {2, 5, 5}, {88, 89, 90}, {89, 90, 90}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        DataMgr::SetInvadeLevelUnlocks(c.unlocks);
        InvadeMgr& mgr = Level(c.level);
        PlaceAt(0, -5, 10);
        Press("Start");
        KillFormation(mgr);
        ASSERT_TRUE(RunToResult(10));
        // Read raw, because DataMgr clamps what it returns and would hide a stored 91.
        EXPECT_EQ(Raw("InvadeLevelUnlocks"), c.after);
    }
}

TEST_F(InvadeFight, NextGoesToTheUnlockedLevelOrHomeAfterTheLast) {
    const struct {
        int level;
        const char* next;
        int index;
    } cases[] = {{0, "Invade", 1}, {89, "ChooseScene", 89}};
    for (const auto& c : cases) {
        // Makes the level about to be played the newest open one, so the win itself has to open
        // the next.
        DataMgr::SetInvadeLevelUnlocks(c.level + 1);
        InvadeMgr& mgr = Level(c.level);
        PlaceAt(0, -5, 10);
        Press("Start");
        KillFormation(mgr);
        ASSERT_TRUE(RunToResult(10));
        Press("Next");
        EXPECT_EQ(DataMgr::NextScene, c.next);
        EXPECT_EQ(DataMgr::InvadeLevelIndex, c.index);
        // Scene changes pass through Loading, with NextScene naming the destination, so both are
        // checked.
        EXPECT_EQ(engine.Scenes().ActiveName(), "Loading");
    }
}

TEST_F(InvadeFight, AShotHurtsOnlyTheOtherSideAndIsRecycledEitherWay) {
    // Start is never pressed, so the fight does not run and the health changes come from the hits
    // made here alone.
    InvadeMgr& mgr = Level(0);
    PlaceAt(0, -5, 10);  // a recruit: a shooter
    PlaceAt(0, -5, 4);   // another, in the line of fire
    InvadeItem& shooter = *mgr.places[0];
    InvadeItem& friendUnit = *mgr.places[1];
    InvadeItem& imp = *mgr.layoutEnemies[0];
    // A shot from the shooter's muzzle at a unit's chest, as its attack fires one.
    const auto fire = [&](const InvadeItem& at) {
        const glm::vec3 from = shooter.point_Shoot->Position();
        const glm::vec3 to = at.Object().Position() + glm::vec3(0, 1, 0);
        // The shot comes from the pool by the shooter's own bullet template, which is why the test
        // can check that it is switched off again after the hit.
        engine::GameObject* shot = Tarnok::PoolMgr::Instance().Get(*shooter.obj_Bullet, from);
        shot->SetForward(glm::normalize(to - from));
        Bullet* bullet = shot->Get<Bullet>();
        // The lambda returns a value, so gtest's ASSERT macros cannot be used in it; it records
        // the failure and aborts before the null is used.
        if (bullet == nullptr) {
            ADD_FAILURE() << "no bullet on the shot";
            std::abort();
        }
        // The flag is set although a human fires, so it does not tell the sides apart; the
        // shooter's handle given to Init does.
        EXPECT_TRUE(bullet->enemyBullet);
        bullet->Init(InvadeItem::kBulletSpeed, 25.0f, InvadeItem::kBulletRange,
                     shooter.ObjectHandle());
        return bullet;
    };
    Bullet* own = fire(friendUnit);
    // Half a second of flight is ample for the 6 units between the two recruits.
    frames.Step(30);
    EXPECT_EQ(friendUnit.health, friendUnit.health_Max);
    // The friend stops the bullet and uses it up, even though it loses no health.
    EXPECT_FALSE(own->inited);
    EXPECT_FALSE(own->Object().ActiveInHierarchy());
    friendUnit.Object().SetPosition({20, 18.5f, 20});  // out of the way
    // This frame takes the friend's move into the world, so it no longer blocks the line to the
    // imp.
    frames.Step();
    Bullet* shot = fire(imp);
    frames.Step(30);
    EXPECT_EQ(imp.health, imp.health_Max - 25.0f);
    EXPECT_FALSE(shot->Object().ActiveInHierarchy());
    // The scene's link keeps the rule for any bullet that asks it directly.
    InvadeLink* link = InvadeLink::Current();
    ASSERT_NE(link, nullptr);
    // The return value says that the object was a unit, not that it was hurt: a friend gives true
    // with its health untouched, the ground gives false.
    EXPECT_TRUE(link->HurtItem(friendUnit.Object(), 10.0f, shooter.ObjectHandle()));
    EXPECT_EQ(friendUnit.health, friendUnit.health_Max);
    EXPECT_TRUE(link->HurtItem(imp.Object(), 10.0f, shooter.ObjectHandle()));
    // The 25 of the bullet and these 10 add up to 35.
    EXPECT_EQ(imp.health, imp.health_Max - 35.0f);
    EXPECT_FALSE(link->HurtItem(*Find("Ground"), 10.0f, shooter.ObjectHandle()));
}

TEST_F(InvadeFight, AMonsterRocketBlastsNearbyAlliesForAQuarterAndPushesThem) {
    // Level 25 (index 24) puts monsters against humans and offers the drake (monster 10), which
    // fires rockets.
    InvadeMgr& mgr = Level(24);
    PlaceAt(10, -5, 10);
    InvadeItem& drake = *mgr.places[0];
    Press("Start");
    drake.timer = 1000.0f;  // its own shots stay out of the count
    // Two humans of the formation side by side; the rocket strikes one, the blast reaches both.
    InvadeItem& left = *mgr.layoutEnemies[0];
    InvadeItem& right = *mgr.layoutEnemies[1];
    left.Object().SetPosition({-6, 18.7f, 0});
    right.Object().SetPosition({-4, 18.7f, 0});
    // Health is compared with its value just before the shot, so the check does not rest on the
    // units being at full health.
    const float leftBefore = left.health;
    const float rightBefore = right.health;
    const glm::vec3 from = drake.point_Shoot->Position();
    const glm::vec3 to = glm::vec3(-6, 19.7f, 0);
    engine::GameObject* shot = Tarnok::PoolMgr::Instance().Get(*drake.obj_Bullet, from);
    shot->SetForward(glm::normalize(to - from));
    Bullet* rocket = shot->Get<Bullet>();
    ASSERT_NE(rocket, nullptr);
    ASSERT_TRUE(rocket->rocket);
    rocket->Init(InvadeItem::kBulletSpeed, 40.0f, InvadeItem::kBulletRange, drake.ObjectHandle());
    // Stopping in the frame the rocket goes off leaves the running fight no extra time to change
    // the health; the 40 frames only bound the wait.
    for (int i = 0; i < 40 && rocket->inited; ++i)
        frames.Step();
    EXPECT_FALSE(rocket->inited);
    // A quarter of 40 is 10, and the unit struck directly takes the same 10 as its neighbour, not
    // the full 40 on top.
    EXPECT_EQ(left.health, leftBefore - 10.0f);
    EXPECT_EQ(right.health, rightBefore - 10.0f);
    EXPECT_TRUE(left.hitting || right.hitting);
}

TEST_F(InvadeFight, UnitsWalkToTheirTargetsAndFreezeWhilePaused) {
    InvadeMgr& mgr = Level(0);
    PlaceAt(1, -5, 12);  // a brawler: melee
    Press("Start");
    InvadeItem& brawler = *mgr.places[0];
    InvadeItem& imp = *mgr.layoutEnemies[0];
    RunSeconds(0.5);
    // With one unit on each side, each can only pick the other.
    EXPECT_EQ(brawler.target.Get(), &imp);
    EXPECT_EQ(imp.target.Get(), &brawler);
    const float gap = glm::distance(brawler.Object().Position(), imp.Object().Position());
    RunSeconds(1.0);
    // The gap must close by more than 2 units in a second, which rules out mere drift.
    EXPECT_LT(glm::distance(brawler.Object().Position(), imp.Object().Position()), gap - 2.0f);
    Press("Pause");
    const glm::vec3 held = brawler.Object().Position();
    RunSeconds(1.0);
    EXPECT_LT(glm::distance(brawler.Object().Position(), held), 0.05f);
    engine::AnimatorComponent* animator = brawler.Get<engine::AnimatorComponent>();
    ASSERT_NE(animator, nullptr);
    // Holding the position is not enough; the animation must stand still too.
    EXPECT_EQ(animator->Control().Speed(), 0.0f);
    Press("Resume");
    ASSERT_TRUE(RunToResult());
    // Either unit may have done the killing, so the attacks are summed.
    EXPECT_GT(brawler.attacks + imp.attacks, 0);
}

TEST_F(InvadeFight, ANearerAttackerOfTheTargetsSideBecomesTheTarget) {
    InvadeMgr& mgr = Level(1);  // two imps and a hound
    PlaceAt(1, -5, 10);
    Press("Start");
    RunSeconds(0.2);
    InvadeItem& brawler = *mgr.places[0];
    ASSERT_TRUE(brawler.target);
    InvadeItem* far = brawler.target.Get();
    // Any foe other than the current target will do, since both are moved to known distances next.
    InvadeItem* near = nullptr;
    for (const auto& foe : mgr.layoutEnemies)
        if (foe.Get() != far) near = foe.Get();
    ASSERT_NE(near, nullptr);
    near->Object().SetPosition(brawler.Object().Position() + glm::vec3(0, 0, -1.5f));
    far->Object().SetPosition(brawler.Object().Position() + glm::vec3(0, 0, -12.0f));
    // Naming the attacker is what triggers the change of target. It happens inside the call, with
    // no frame in between, and the damage of 1 leaves the brawler alive.
    brawler.Hurt(1.0f, near);
    EXPECT_EQ(brawler.target.Get(), near);
    // A farther one does not take it back.
    brawler.Hurt(1.0f, far);
    EXPECT_EQ(brawler.target.Get(), near);
}

TEST_F(InvadeFight, ABruteWhoseTargetDiedKnocksBackTheUnitsAroundIt) {
    InvadeMgr& mgr = Level(5);  // the crusher (monster 6) stands alone in row 2
    PlaceAt(0, -8, 10);
    PlaceAt(0, -2, 10);
    Press("Start");
    RunSeconds(0.2);
    InvadeItem* crusher = nullptr;
    // The explosion flag picks out the brute without relying on its place in the list.
    for (const auto& foe : mgr.layoutEnemies)
        if (foe->explosion) crusher = foe.Get();
    ASSERT_NE(crusher, nullptr);
    ASSERT_TRUE(crusher->target);
    // The victim is whichever recruit the crusher chose, so the other one is free to stand in the
    // blast.
    InvadeItem& victim = *crusher->target;
    InvadeItem& other = *(mgr.places[0].Get() == &victim ? mgr.places[1] : mgr.places[0]);
    // An offset of 3 on both axes puts it about 4.2 units away.
    other.Object().SetPosition(crusher->Object().Position() + glm::vec3(3, 0, 3));
    frames.Step(3);  // a physics step takes the move into the world
    victim.Hurt(1e6f, nullptr);
    // The knock-back is not part of the Hurt call; the crusher gets two frames to notice that its
    // target is gone.
    frames.Step(2);
    EXPECT_TRUE(other.hitting);
    EXPECT_TRUE(crusher->obj_Explosion->ActiveSelf());
    RunSeconds(0.7);
    EXPECT_FALSE(other.hitting);
    EXPECT_FALSE(crusher->obj_Explosion->ActiveSelf());
}

TEST_F(InvadeFight, AThrownUnitIsDynamicForAWhileThenWalksAgain) {
    InvadeMgr& mgr = Level(0);
    PlaceAt(0, -5, 10);
    Press("Start");
    InvadeItem& unit = *mgr.places[0];
    engine::RigidBody* body = unit.Get<engine::RigidBody>();
    ASSERT_NE(body, nullptr);
    // The centre lies 3 units to one side of the unit, which gives the push a clear direction.
    unit.GetExplosionForce(unit.Object().Position() + glm::vec3(0, 0, -3), 400.0f);
    EXPECT_TRUE(unit.hitting);
    // Physics forces move only a dynamic body, so a thrown unit must stop being kinematic until
    // the throw is over.
    EXPECT_FALSE(body->IsKinematic());
    unit.GetExplosionForce(unit.Object().Position(), 400.0f);  // already thrown: ignored
    RunSeconds(0.7);
    EXPECT_FALSE(unit.hitting);
    EXPECT_TRUE(body->IsKinematic());
}

}  // namespace
}  // namespace Classic::testing

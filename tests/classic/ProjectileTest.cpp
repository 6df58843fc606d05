// The shared projectiles and effects: bullet contacts by tag, side and mode, rocket blasts, the
// fire projectile and patch, and the turret beam.

#include <cstdlib>
#include <memory>

#include "CharacterRig.h"
#include "classic/BeamWeapon.h"
#include "classic/Bullet.h"
#include "classic/FireBullet.h"
#include "classic/FireField.h"
#include "engine/physics/Colliders.h"
#include "engine/physics/PhysicsService.h"
#include "engine/physics/ScriptedPhysicsQueries.h"
#include "shell/PoolMgr.h"

namespace Classic::testing {
namespace {

// Contacts are not simulated here: each case hands the struck object straight to Hit or
// OnTriggerEnter, then reads health, a link's hurt record, or whether the round went back to the
// pool. Rounds and fire come out of PoolMgr, so a copy may have been used before and has to be set
// up again for each shot. Blasts and the beam do need colliders, which is why those cases add them
// and run one frame before firing. The beam case also swaps the physics queries for a scripted
// queue and must put them back at the end.
class ProjectileTest : public CharacterRig {
protected:
    /// A pooled bullet at `at`, started with `damage` and `shooter`.
    Bullet& Fire(glm::vec3 at, float damage, engine::GameObject* shooter, bool rocket = false,
                 bool enemy = false) {
        // Made on the first shot of a test and kept, so later shots ask the pool for copies of the
        // same template.
        if (!bulletTemplate) {
            bulletTemplate = engine.CreateTemplate("Round");
            bulletTemplate->Add<Bullet>();
        }
        engine::GameObject* copy = Tarnok::PoolMgr::Instance().Get(*bulletTemplate, at);
        // A missing copy and a copy without a Bullet both end up as null here. The helper returns
        // a reference and so has nothing to hand back on failure, and a gtest ASSERT cannot be
        // used in a function that returns a value, hence the abort.
        Bullet* made = copy != nullptr ? copy->Get<Bullet>() : nullptr;
        if (made == nullptr) std::abort();
        Bullet& round = *made;
        // Both switches are written on every shot, even when false, because a pooled copy could
        // still carry the values of an earlier shot.
        round.rocket = rocket;
        round.enemyBullet = enemy;
        round.Init(100.0f, damage, 500.0f, engine::ObjectRef(shooter));
        return round;
    }
    // A bare object with no unit and no collider. That is enough for a direct Hit, but a blast can
    // find it only if the test adds a collider.
    engine::GameObject* Fighter(const std::string& name, const std::string& tag) {
        engine::GameObject* object = engine.CreateObject(name);
        object->SetTag(tag);
        return object;
    }

    engine::GameObject* bulletTemplate = nullptr;
};

TEST_F(ProjectileTest, ARocketHurtsEveryEnemyWithinFourUnitsOnceHoweverManyCollidersItHas) {
    MakeCharacter(GAMEMODE::Sandbox);
    SandboxItem& brute = MakeUnit("Brute", ITEM_TYPE::ENEMIES, {1.0f, 0.0f, 0.0f});
    // The brute has no collider of its own, just two children at heights 0 and 1. Seen from the
    // blast at the origin they are 1 and about 1.41 units away, so both lie inside the radius of
    // 4.
    for (int i = 0; i < 2; ++i) {
        engine::GameObject* part = engine.CreateObject("Part" + std::to_string(i), &brute.Object());
        part->SetTag("Enemy");
        part->SetLocalPosition({0.0f, static_cast<float>(i), 0.0f});
        part->Add<engine::BoxCollider>();
    }
    SandboxItem& paper = MakeUnit("Paper", ITEM_TYPE::PAPER, {-2.0f, 0.0f, 0.0f});
    paper.Object().Add<engine::BoxCollider>();
    SandboxItem& far = MakeUnit("Far", ITEM_TYPE::ENEMIES, {9.0f, 0.0f, 0.0f});
    far.Object().Add<engine::BoxCollider>();
    SandboxItem& ally = MakeUnit("Ally", ITEM_TYPE::ALLIES, {0.0f, 0.0f, 1.0f});
    ally.Object().Add<engine::BoxCollider>();
    frames.Step();

    Bullet& rocket = Fire({0.0f, 0.0f, 0.0f}, 30.0f, player, true);
    // The contact is with a child, so the damage has to find its way to the parent unit: 100 - 30
    // = 70. Counting both children would leave 40.
    rocket.Hit(*brute.Object().Child(0));
    EXPECT_EQ(brute.currHealth, 70.0f) << "two colliders, one unit, hurt once";
    EXPECT_EQ(paper.currHealth, 70.0f);
    EXPECT_EQ(far.currHealth, 100.0f);
    EXPECT_EQ(ally.currHealth, 100.0f);
    EXPECT_FALSE(rocket.inited);
    EXPECT_FALSE(rocket.Object().ActiveSelf()) << "back in the pool";
}

TEST_F(ProjectileTest, ShotsInBattleSpareTheShootersOwnSideAndThePlayersFriends) {
    auto* battle = engine.CreateObject("Battle")->Add<FakeBattleLink>();
    // Puts the player on team 0, which makes "Friend" the player's ally and the other two fighters
    // hostile.
    DataMgr::BattleTeamIndex = 0;
    MakeCharacter(GAMEMODE::Battle);
    engine::GameObject* friendly = Fighter("Friend", "Enemy");
    engine::GameObject* foe = Fighter("Foe", "Enemy");
    engine::GameObject* foeMate = Fighter("FoeMate", "Enemy");
    // All three fighters carry the tag "Enemy", so the tag cannot tell the sides apart. The team
    // looked up by name has to decide.
    battle->teams = {{"Friend", 0}, {"Foe", 1}, {"FoeMate", 1}};
    // Harm and recycling are expected separately because they do not go together: the player's
    // round passes through a friend and stays live, while a fighter's round is used up on its own
    // side without hurting.
    struct Case {
        const char* name;
        engine::GameObject* shooter;
        bool enemyBullet;
        engine::GameObject* struck;
        bool hurt;
        bool recycled;
    };
    const Case cases[] = {
        {"the player at a team-0 fighter: nothing, flies on", player, false, friendly, false,
         false},
        {"the player at a team-1 fighter", player, false, foe, true, true},
        {"a team-1 fighter at its own side: nothing", foe, true, foeMate, false, true},
        {"a team-1 fighter at team 0", foe, true, friendly, true, true},
    };
    for (const Case& c : cases) {
        // Emptied before each shot, so that a non-empty record can only come from the current
        // case.
        battle->hurt.clear();
        Bullet& round = Fire({0.0f, 0.0f, 0.0f}, 10.0f, c.shooter, false, c.enemyBullet);
        round.Hit(*c.struck);
        EXPECT_EQ(!battle->hurt.empty(), c.hurt) << c.name;
        EXPECT_EQ(!round.inited, c.recycled) << c.name;
        // A round that flew on is returned by hand, so it is not left live while the next case
        // runs.
        if (round.inited) round.Recycle();
    }
}

TEST_F(ProjectileTest, InInvadeAUnitsShotSparesItsTagAndAnEnemyRocketHitsAlliesForAQuarter) {
    // Reports a match that is always running and records the name and damage of each struck object
    // in order. It ignores the shooter, so the side rules have to be settled before HurtItem is
    // called.
    struct MatchLink final : public engine::ComponentOf<MatchLink, InvadeLink> {
        std::vector<std::pair<std::string, float>> hurt;
        bool MatchRunning() const override { return true; }
        bool HurtItem(engine::GameObject& struck, float damage, engine::ObjectRef) override {
            hurt.emplace_back(struck.Name(), damage);
            return true;
        }
    };
    auto* invade = engine.CreateObject("Invade")->Add<MatchLink>();
    engine::GameObject* monster = Fighter("Monster", "Enemy");
    engine::GameObject* monsterMate = Fighter("MonsterMate", "Enemy");
    engine::GameObject* soldier = Fighter("Soldier", "Allies");
    // The soldier alone gets a collider, for the blast to find. The plain shots need none, since
    // Hit is given the struck object.
    soldier->Add<engine::BoxCollider>();
    frames.Step();

    Fire({0.0f, 0.0f, 0.0f}, 12.0f, monster, false, true).Hit(*monsterMate);
    EXPECT_TRUE(invade->hurt.empty()) << "its own tag is its own side";
    Fire({0.0f, 0.0f, 0.0f}, 12.0f, monster, false, true).Hit(*soldier);
    ASSERT_EQ(invade->hurt.size(), 1u);
    EXPECT_EQ(invade->hurt[0].second, 12.0f);
    invade->hurt.clear();
    // The rocket strikes a unit of its own side and still goes off. From height 2 the soldier at
    // the origin is within reach, and a quarter of 12 is 3.
    Fire({0.0f, 2.0f, 0.0f}, 12.0f, monster, true, true).Hit(*monsterMate);
    ASSERT_EQ(invade->hurt.size(), 1u) << "the blast reaches the soldier 2 units away";
    EXPECT_EQ(invade->hurt[0], (std::pair<std::string, float>{"Soldier", 3.0f}));
}

TEST_F(ProjectileTest, FireBurnsAFlammableUnitOrLeavesAPatchThatBurnsTheCharacterForFiveSeconds) {
    Character& self = MakeCharacter(GAMEMODE::Sandbox);
    frames.Step();
    engine::GameObject* patchTemplate = engine.CreateTemplate("FirePatch");
    patchTemplate->Add<FireField>();
    engine::GameObject* fireTemplate = engine.CreateTemplate("Fire");
    // The projectile leaves copies of whatever template its field refers to, so this link is
    // needed for the second half of the test.
    fireTemplate->Add<FireBullet>()->field = patchTemplate;

    SandboxItem& unit = MakeUnit("Tree", ITEM_TYPE::ENEMIES, {0.0f, 0.0f, 3.0f});
    unit.flammable = true;
    auto fire = [&] {
        return Tarnok::PoolMgr::Instance().Get(*fireTemplate, glm::vec3(0.0f))->Get<FireBullet>();
    };
    FireBullet* first = fire();
    first->Init();
    first->Hit(unit.Object(), unit.Object().Position(), {0.0f, 1.0f, 0.0f});
    EXPECT_TRUE(unit.flaming);
    EXPECT_EQ(Tarnok::PoolMgr::Instance().Queued("FirePatch"), 0u);
    // One second at a tick every 0.1 s is about ten ticks, 100 - 10 = 90. The tolerance of 1
    // allows for one tick more or less at the edges.
    Run(1.0);
    EXPECT_NEAR(unit.currHealth, 90.0f, 1.0f) << "a burning unit loses 1 every 0.1 s";

    engine::GameObject* floor = engine.CreateObject("Floor");
    floor->SetTag("Concrete");
    FireBullet* second = fire();
    second->Init();
    // The normal points along z instead of up, so a patch left in its default upright pose would
    // give a dot product of 0 and fail.
    second->Hit(*floor, {2.0f, 0.0f, 2.0f}, {0.0f, 0.0f, 1.0f});
    // The patch is taken from the pool inside Hit, which returns no pointer to it, so it has to be
    // looked up.
    FireField* patch = engine.FindFirst<FireField>();
    ASSERT_NE(patch, nullptr);
    EXPECT_EQ(patch->Object().Position(), glm::vec3(2.0f, 0.0f, 2.0f));
    EXPECT_NEAR(glm::dot(patch->Object().Up(), glm::vec3(0.0f, 0.0f, 1.0f)), 1.0f, 1e-4f)
        << "on concrete the patch faces the contact normal";

    // The contact is built by hand with just the other object filled in; the player does not have
    // to be moved into the patch.
    engine::Contact entered;
    entered.other = player;
    patch->OnTriggerEnter(entered);
    EXPECT_TRUE(self.flaming);
    // Four ticks fit, 2.0 / 0.5, so 100 - 4 = 96. The comparison is exact, so an extra tick on
    // entry would show.
    Run(2.0);
    EXPECT_EQ(self.health, 96.0f) << "1 every 0.5 s";
    // Brings the total to 5.1 s, just past the patch's life. No exit contact is sent, so the
    // patch's own end has to put the character out.
    Run(3.1);
    EXPECT_FALSE(patch->Object().ActiveSelf()) << "the patch goes back after 5 s";
    EXPECT_FALSE(self.flaming);
}

TEST_F(ProjectileTest, TheBeamHurtsAnEnemyUnitOncePerIntervalAndNothingElse) {
    MakeCharacter(GAMEMODE::Sandbox);
    SandboxItem& enemy = MakeUnit("Enemy", ITEM_TYPE::ENEMIES, {0.0f, 0.0f, 10.0f});
    auto* enemyCollider = enemy.Object().Add<engine::BoxCollider>();
    SandboxItem& ally = MakeUnit("Ally", ITEM_TYPE::ALLIES, {0.0f, 0.0f, 10.0f});
    auto* allyCollider = ally.Object().Add<engine::BoxCollider>();
    // 180 damage would kill a unit of 100 health. Init comes after the change so that the current
    // health starts from the new value.
    enemy.health = ally.health = 1000.0f;
    enemy.Init(false);
    ally.Init(false);
    auto* beam = engine.CreateObject("Turret")->Add<BeamWeapon>();
    beam->interval = 0.5;
    frames.Step();
    engine::PhysicsService& physics = engine::PhysicsService::Of(engine);
    const engine::ColliderHit enemyHit = physics.HitOf(*enemyCollider);
    const engine::ColliderHit allyHit = physics.HitOf(*allyCollider);
    // The service takes ownership of the scripted queries. The reference is for use until
    // RestoreQueries and not after it.
    auto& rays = physics.ReplaceQueries(std::make_unique<engine::ScriptedPhysicsQueries>());
    // Queues the same hit many times over, so a beam that casts on frame after frame keeps finding
    // the same collider. Both units stand at one spot, so the queue alone decides which is struck.
    auto aimAt = [&rays](const engine::ColliderHit& which, int frameCount) {
        for (int i = 0; i < frameCount; ++i) {
            engine::RayHit hit;
            hit.point = {0.0f, 0.0f, 9.5f};
            hit.distance = 9.5f;
            hit.hit = which;
            rays.QueueRayHit(hit);
        }
    };
    beam->shooting = true;
    aimAt(enemyHit, 60);
    Run(1.0);
    // Two hits of 90 leave 820. The third would be due at 1.0 s, when the run is already over.
    EXPECT_EQ(enemy.currHealth, 1000.0f - 2.0f * 90.0f) << "hits at 0 and 0.5 s";
    aimAt(allyHit, 60);
    Run(1.0);
    EXPECT_EQ(ally.currHealth, 1000.0f);
    // The beam is switched off and given a frame before the real queries return, so it does not go
    // on casting against the real scene.
    beam->shooting = false;
    frames.Step();
    physics.RestoreQueries();
}

}  // namespace
}  // namespace Classic::testing

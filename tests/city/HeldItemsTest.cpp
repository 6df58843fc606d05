// The held items through the player: putting items in hand and switching groups, the rifle
// held down to empty, the props' ammunition, throwing with and without throwables, and one
// rifle shot into a voxel façade frame by frame on the real physics.

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "CityFixture.h"
#include "city/BulletItem.h"
#include "city/Throw.h"
#include "engine/core/Contact.h"
#include "shell/PoolMgr.h"

namespace Tarnok {
namespace {

using testing::CityFixture;
using testing::FixtureOptions;

class HeldItems : public CityFixture {
protected:
    engine::GameObject* TemplateNamed(const std::string& name) const {
        for (engine::GameObject* o : t.engine.Objects()) {
            if (o->IsAlive() && o->IsTemplate() && o->Parent() == nullptr && o->Name() == name)
                return o;
        }
        return nullptr;
    }
    std::size_t ActiveCopies(const std::string& name) const {
        std::size_t n = 0;
        for (const engine::GameObject* o : t.engine.Objects()) {
            if (o->IsAlive() && !o->IsTemplate() && o->ActiveInHierarchy() &&
                o->Name() == name + "(Clone)")
                ++n;
        }
        return n;
    }
    void HoldFire(double seconds) {
        engine::UiTestDriver ui(t.engine);
        ASSERT_TRUE(ui.PointerDown("AttackEvent", 7)) << ui.LastProblem();
        t.frames.RunFor(seconds);
        ui.PointerUp(7);
        t.frames.Step();
    }
};

TEST_F(HeldItems, StartsWithTheHammerAndSetWeaponRefillsWhileSwitchingDoesNot) {
    Build();
    EXPECT_TRUE(Player::CheckWeapon(Weapons::Hammer));
    EXPECT_EQ(notices.weapons, (std::vector<std::string>{"Hammer"}));
    EXPECT_EQ(notices.detonator, (std::vector<bool>{false}));
    EXPECT_EQ(notices.health, (std::vector<int>{100}));
    ASSERT_FALSE(player->weapons.empty());
    EXPECT_EQ(player->weapons[0]->id, Weapons::Hammer);

    NewWeapon* rifle = Item(Weapons::Ak);
    rifle->ammo = 3;
    player->SetWeapon(Weapons::Ak);
    EXPECT_EQ(rifle->ammo, 60) << "SetWeapon refills a Shoot weapon";
    EXPECT_TRUE(rifle->Object().ActiveSelf());
    EXPECT_FALSE(Item(Weapons::Hammer)->Object().ActiveSelf());
    rifle->ammo = 57;
    notices.Clear();

    // Fault: with no prop held yet, switching to the props showed nothing.
    player->SwitchWeapon(WeaponType::Prop);
    ASSERT_NE(player->currWeapon.Get(), nullptr);
    EXPECT_EQ(player->currWeapon->id, Weapons::Portal);
    EXPECT_TRUE(player->currWeapon->Object().ActiveSelf());
    EXPECT_FALSE(rifle->Object().ActiveSelf());
    player->SwitchWeapon(WeaponType::Prop);  // the same group: nothing
    player->SwitchWeapon(WeaponType::Weapon);
    EXPECT_EQ(player->currWeapon.Get(), rifle);
    EXPECT_EQ(rifle->ammo, 57) << "switching back refills nothing";
    EXPECT_TRUE(notices.weapons.empty()) << "and sends no weapon notice";
    player->SwitchWeapon(WeaponType::Gravity);
    EXPECT_EQ(player->currWeapon->id, Weapons::Gravity);

    // With no props at all the switch logs and keeps the item in hand.
    player->props.clear();
    player->propItme = nullptr;
    engine::LogCapture log;
    player->SwitchWeapon(WeaponType::Prop);
    EXPECT_EQ(player->currWeapon->id, Weapons::Gravity);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1u);
}

TEST_F(HeldItems, RifleHeldDownToEmptyCountsDownThenHandsOverTheHammer) {
    Build();
    player->SetWeapon(Weapons::Ak);
    notices.Clear();
    HoldFire(9.0);
    std::vector<std::string> expected;
    for (int n = 59; n >= 0; --n)
        expected.push_back("ammo " + std::to_string(n));
    expected.push_back("weapon Hammer");
    ASSERT_GE(notices.log.size(), expected.size());
    EXPECT_EQ(std::vector<std::string>(notices.log.begin(), notices.log.begin() + 61), expected);
    EXPECT_TRUE(Player::CheckWeapon(Weapons::Hammer));
    EXPECT_TRUE(notices.messages.empty());
    EXPECT_TRUE(Item(Weapons::Ak)->attacking) << "the emptied rifle stays in its attack";

    // A Shoot weapon fired with nothing left says so and hands over the default weapon.
    player->SetWeapon(Weapons::Ak);
    Item(Weapons::Ak)->ammo = 0;
    notices.Clear();
    HoldFire(0.2);
    EXPECT_EQ(notices.messages, (std::vector<std::string>{"当前武器弹药不足"}));
    EXPECT_EQ(notices.weapons, (std::vector<std::string>{"Hammer"}));
    EXPECT_TRUE(notices.ammo.empty());
}

// Fault: the bomb and the explosive threw at 0 ammunition (and counted below zero).
TEST_F(HeldItems, EmptyBombAndExplosiveSayNoAmmunitionAndThrowNothing) {
    Build();
    struct Case {
        Weapons id;
        const char* thrown;
    };
    for (const Case c :
         {Case{Weapons::Bomb, "Throw_Bomb"}, Case{Weapons::Explosive, "Throw_Explosive"}}) {
        player->SetWeapon(c.id);
        NewWeapon* prop = player->currWeapon.Get();
        ASSERT_EQ(prop->id, c.id);
        prop->ammo = 1;
        prop->timer = 0.0f;
        notices.Clear();
        prop->Attack();
        EXPECT_EQ(notices.ammo, (std::vector<int>{0}));
        EXPECT_EQ(ActiveCopies(c.thrown), 1u);
        EXPECT_TRUE(Player::CheckWeapon(Weapons::Hammer)) << "the last one hands over the hammer";

        player->SetWeapon(c.id);
        notices.Clear();
        prop->timer = 0.0f;
        prop->Attack();
        EXPECT_EQ(notices.messages, (std::vector<std::string>{"当前武器弹药不足"}));
        EXPECT_TRUE(notices.ammo.empty());
        EXPECT_EQ(prop->ammo, 0);
        EXPECT_EQ(ActiveCopies(c.thrown), 1u) << "nothing more thrown";
        t.frames.RunFor(6.0);
    }
}

// Fault: Throw with no throwables dereferenced an empty list.
TEST_F(HeldItems, ThrowTakesTheHammerFromThePoolAndWithoutThrowablesLogsAndThrowsNothing) {
    Build();
    player->Throw();
    EXPECT_EQ(ActiveCopies("Throw_Hammer"), 1u);
    EXPECT_FALSE(Item(Weapons::Hammer)->Object().ActiveSelf()) << "the hammer left the hand";
    t.frames.RunRealFor(0.25);
    EXPECT_TRUE(Item(Weapons::Hammer)->Object().ActiveSelf()) << "and is back 0.2 s later";
    t.frames.RunFor(5.1);
    EXPECT_EQ(ActiveCopies("Throw_Hammer"), 0u) << "back in the pool after its 5 s";

    player->throws.clear();
    player->currThrown = nullptr;
    engine::LogCapture log;
    player->SetThrown(Throws::Hammer);
    player->Throw();
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 2u);
    EXPECT_EQ(ActiveCopies("Throw_Hammer"), 0u);
}

/// Records every contact its object got.
class ContactProbe final : public engine::ComponentOf<ContactProbe> {
public:
    static inline std::vector<engine::Contact> seen;
    void OnContactEnter(const engine::Contact& contact) override { seen.push_back(contact); }
};

TEST_F(HeldItems, OneRifleShotCutsTheFacadeInTheFrameOfTheHitThenDebrisAndScore) {
    Build({.building = true});
    ASSERT_TRUE(t.frames.StepUntil(
        [&] {
            return !building->meshRegenerationActive && !building->colliderBakeActive &&
                   !building->colliderBakeRequested;
        },
        60));
    t.frames.Step(5);
    EXPECT_FLOAT_EQ(building->GetSingleVoxelSize(), 0.5f);
    building->Object().FindChild("Voxel Mesh")->Add<ContactProbe>();
    ContactProbe::seen.clear();
    player->SetWeapon(Weapons::Ak);
    NewWeapon* rifle = player->currWeapon.Get();
    rifle->timer = 0.0f;
    rifle->Attack();
    EXPECT_EQ(ActiveCopies("Bullet_Ak"), 1u);

    int frames = 0;
    while (ContactProbe::seen.empty() && frames < 30) {
        t.frames.Step();
    }
    ASSERT_FALSE(ContactProbe::seen.empty()) << "the bullet never reached the façade";
    // The frame of the hit: the cut is taken, the bullet is back in the pool.
    EXPECT_TRUE(building->destructionActive);
    EXPECT_NEAR(building->lastDestructionPoint.z, 10.0f, 0.3f);
    EXPECT_EQ(ActiveCopies("Bullet_Ak"), 0u);
    // Each side's normal points from the other toward itself: the façade's points at it (+z),
    // so the bullet's points back at the bullet and its cut, along -normal, runs into the
    // building.
    EXPECT_GT(ContactProbe::seen.front().normal.z, 0.9f);
    EXPECT_TRUE(scores.empty()) << "no debris in the frame of the hit";

    ASSERT_TRUE(t.frames.StepUntil([&] { return !scores.empty(); }, 10));
    int total = 0;
    for (int s : scores)
        total += s;
    EXPECT_GT(total, 0);
    EXPECT_LT(building->ActiveVoxelCount(), 1000);
}

TEST_F(HeldItems, OneRifleShotEmptiesExactlyTheBallAroundItsContactPoint) {
    Build({.building = true});
    t.frames.Step(40);
    player->SetWeapon(Weapons::Ak);
    NewWeapon* rifle = player->currWeapon.Get();
    rifle->timer = 0.0f;
    rifle->Attack();
    ASSERT_TRUE(t.frames.StepUntil([&] { return building->destructionActive; }, 30));
    const glm::vec3 hit = building->lastDestructionPoint;
    ASSERT_TRUE(t.frames.StepUntil([&] { return !building->destructionActive; }, 30));

    // The bullet's radius is in metres; the cells are 0.5 m, so the ball is two cells wide.
    const engine::GameObject* shot = TemplateNamed("Bullet_Ak");
    ASSERT_NE(shot, nullptr);
    const BulletItem* bullet = shot->Get<BulletItem>();
    ASSERT_NE(bullet, nullptr);
    const float radius = bullet->destructionRadius;
    ASSERT_FLOAT_EQ(radius, 1.0f);
    // Cell (x, y, z) is centred on (x, y, z) × cell in the mesh node's space, as the mesher and
    // the collider draw it (the fixture sets no pivot).
    const engine::MeshView* node = building->targetFilter.Get();
    ASSERT_NE(node, nullptr);
    const glm::mat4 toWorld = node->Object().LocalToWorldMatrix();
    const float cell = building->GetSingleVoxelSize();
    const Frangor::VoxelData& grid = *building->voxelData;
    // Cells whose centre lies within a hair of the sphere may go either way.
    const float slack = 0.02f * cell;
    int emptied = 0, wrong = 0;
    for (int z = 0; z < grid.length.z; ++z)
        for (int y = 0; y < grid.length.y; ++y)
            for (int x = 0; x < grid.length.x; ++x) {
                const glm::vec3 centre(toWorld * glm::vec4(glm::vec3(x, y, z) * cell, 1.0f));
                const float d = glm::distance(centre, hit);
                const bool gone =
                    !grid.voxels[Frangor::VoxelData::To1D(x, y, z, grid.length)].active;
                emptied += gone ? 1 : 0;
                if (std::abs(d - radius) <= slack) continue;
                if (gone != (d < radius)) {
                    ++wrong;
                    ADD_FAILURE() << "cell " << x << "," << y << "," << z << " at " << d / cell
                                  << " cells from the hit is " << (gone ? "emptied" : "kept");
                }
            }
    // The hit sits on the facade, so about half a ball of radius 2 cells goes: no more, no less.
    EXPECT_GE(emptied, 14);
    EXPECT_LE(emptied, 20);
    EXPECT_EQ(wrong, 0);
}

TEST_F(HeldItems, AtQuarterSecondFramesTheBulletStillStopsOnTheFacade) {
    Build({.building = true});
    t.frames.Step(40);
    t.frames.SetFrameTime(0.25);
    player->SetWeapon(Weapons::Ak);
    NewWeapon* rifle = player->currWeapon.Get();
    rifle->timer = 0.0f;
    rifle->Attack();
    t.frames.Step();
    EXPECT_TRUE(building->destructionActive);
    EXPECT_NEAR(building->lastDestructionPoint.z, 10.0f, 0.3f);
    EXPECT_EQ(ActiveCopies("Bullet_Ak"), 0u);
}

TEST_F(HeldItems, APooledBulletEndsOnceAndSurvivesAContactWithSomethingDestroyed) {
    Build();
    engine::GameObject* original = TemplateNamed("Bullet_Ak");
    engine::GameObject* copy = PoolMgr::Instance().Get(*original, {0, 5, 5});
    BulletItem* bullet = copy->Get<BulletItem>();
    bullet->Init(100.0f, 20.0f);
    engine::GameObject* gone = t.engine.CreateObject("Gone");
    engine::Contact contact;
    contact.other = gone;
    contact.points.push_back({{0, 5, 5}, {0, 0, -1}});
    t.engine.Destroy(gone);
    bullet->OnContactEnter(contact);
    bullet->Recycle(true);
    bullet->OnContactEnter(contact);
    EXPECT_EQ(PoolMgr::Instance().Queued("Bullet_Ak"), 1u);

    // A bullet that hits nothing goes back without an effect once past its range.
    t.frames.RunRealFor(1.0);
    copy = PoolMgr::Instance().Get(*original, {0, 30, 0});
    copy->Get<BulletItem>()->Init(100.0f, 20.0f);
    const std::size_t effects = PoolMgr::Instance().Queued("Effect_Spark");
    t.frames.RunFor(0.8);
    EXPECT_TRUE(t.frames.StepUntil([&] { return !copy->ActiveSelf(); }, 120));
    EXPECT_EQ(PoolMgr::Instance().Queued("Bullet_Ak"), 1u);
    EXPECT_EQ(PoolMgr::Instance().Queued("Effect_Spark"), effects);
    EXPECT_EQ(ActiveCopies("Effect_Spark"), 0u);
}

}  // namespace
}  // namespace Tarnok

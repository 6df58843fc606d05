// Blasts, place shots and portals: the rocket's and the TNT's damage by distance on the real
// overlaps, the sound limit of two blasts, the gravity tool's refusal order and the portal
// gun's on scripted rays and a walkable-point stand-in, and trips through the portal pair on
// the real triggers.

#include <cmath>
#include <glm/geometric.hpp>
#include <optional>

#include "CityFixture.h"
#include "city/Block_TNT.h"
#include "city/BulletItem.h"
#include "city/GlobalTool.h"
#include "city/HealthItem.h"
#include "city/NewSandboxMgr.h"
#include "city/PortalItem.h"
#include "city/SandboxSelect.h"
#include "city/WeaponGravity.h"
#include "city/WeaponPortal.h"
#include "city/WeaponTNT.h"
#include "engine/core/Contact.h"
#include "engine/physics/PhysicsService.h"
#include "engine/physics/ScriptedPhysicsQueries.h"
#include "shell/PoolMgr.h"

namespace Tarnok {
namespace {

using testing::CityFixture;

// Sets blasts, place shots and portals off by hand and reads the outcome from health values,
// recorded notices and pool counts. The Blasts fixture keeps the real physics: it takes rockets
// and TNT from the pool and measures damage on targets of known health. Placement swaps the ray
// queries for queued answers and the navigation mesh for a few added points, so that a shot's
// result depends on its table row alone; the portal test puts the real queries back before it
// walks the player through. Notices pile up in the base fixture, so they are cleared before a shot
// whose messages are checked.
class Blasts : public CityFixture {
protected:
    void SetUp() override { Build(); }

    // Finds a live root template by its exact name. A child part with the same name is passed
    // over, so that the pool copies a whole object. The result is null when there is none, and the
    // callers dereference it at once, so the template must exist once Build() has run.
    engine::GameObject* TemplateNamed(const std::string& name) const {
        for (engine::GameObject* o : t.engine.Objects()) {
            if (o->IsAlive() && o->IsTemplate() && o->Parent() == nullptr && o->Name() == name)
                return o;
        }
        return nullptr;
    }
    /// A small target with 500 health on the fighters' layer.
    HealthItem* Target(glm::vec3 at, bool withHealth = true) {
        engine::GameObject* o = t.engine.CreateObject("Target");
        o->SetLayer(10);
        o->SetPosition(at);
        o->Add<engine::SphereCollider>()->SetRadius(0.3f);
        // Without health the object is only something for the overlap to find, so there is nothing
        // to hand back.
        if (!withHealth) return nullptr;
        HealthItem* h = o->Add<HealthItem>();
        // 500 is more than the largest blast used here (200), so the value stays above zero and
        // 500 - value is the damage taken.
        h->Init(500.0f, {}, {});
        return h;
    }
};

TEST_F(Blasts, RocketSplashFallsOffWithDistanceAndHurtsThePlayerToo) {
    const glm::vec3 impact{0.0f, 1.0f, 3.0f};
    struct Case {
        float distance;
        float damage;
    };
    // The 50 is the second value given to Init() below; the first, 100, shows up in none of these
    // results.
    const Case cases[] = {{4.0f, 50.0f}, {6.0f, 25.0f}, {12.0f, 0.0f}};
    std::vector<HealthItem*> targets;
    for (const Case& c : cases)
        targets.push_back(Target(impact + glm::vec3(c.distance, 0, 0)));
    Target(impact + glm::vec3(-3.0f, 0, 0), false);  // a collider without health: skipped
    t.frames.Step();
    // Drops what the player's start has posted, because the last check wants exactly one health
    // notice.
    notices.Clear();

    engine::GameObject* rocket = PoolMgr::Instance().Get(*TemplateNamed("Bullet_Stinger"), impact);
    rocket->Get<BulletItem>()->Init(100.0f, 50.0f);
    // The landing is handed over as a ready contact, so the rocket does not have to fly and the
    // impact point is exact.
    engine::Contact contact;
    contact.other = t.engine.FindObject("Ground");
    contact.points.push_back({impact, {0, 1, 0}});
    rocket->Get<BulletItem>()->OnContactEnter(contact);
    for (std::size_t i = 0; i < targets.size(); ++i)
        EXPECT_FLOAT_EQ(500.0f - targets[i]->value, cases[i].damage) << cases[i].distance;
    // The player stands 3.3 from the impact (health measured at its feet): full damage.
    EXPECT_EQ(notices.health, (std::vector<int>{50}));
}

TEST_F(Blasts, TntDamageByHorizontalDistanceAndTwoBlastsWithinHalfASecondMakeOneSound) {
    const glm::vec3 at{0.0f, 0.3f, 30.0f};
    struct Case {
        float distance;
        float damage;
    };
    // The numbers follow GlobalTool::DamageRatio with a range of 10: all of the 200 at half the
    // range, 200 * (1 - 6 / 10) = 80 at 6, and nothing at 10.
    const Case cases[] = {{5.0f, 200.0f}, {6.0f, 80.0f}, {10.0f, 0.0f}};
    std::vector<HealthItem*> targets;
    for (const Case& c : cases)
        targets.push_back(Target(at + glm::vec3(0, 0, c.distance)));
    t.frames.Step();
    // Takes a block straight from the pool, past the weapon and its placing rules, so that it can
    // stand wherever the test needs it.
    const auto place = [&](glm::vec3 p) {
        engine::GameObject* b = PoolMgr::Instance().Get(*TemplateNamed("Block_TNT"), p);
        b->Get<Block_TNT>()->Init();
        return b;
    };
    place(at);
    // 40 to the side is out of reach of the targets, so the damage below comes from the first
    // block alone while the sound limit still sees two blasts.
    place(at + glm::vec3(40, 0, 0));
    const int before = Played("爆炸");
    player->Ignite();
    for (std::size_t i = 0; i < targets.size(); ++i)
        EXPECT_FLOAT_EQ(500.0f - targets[i]->value, cases[i].damage) << cases[i].distance;
    EXPECT_EQ(Played("爆炸") - before, 1) << "two blasts in one frame, one sound";
    EXPECT_EQ(notices.detonator.back(), false);

    t.frames.RunRealFor(0.3);
    place(at + glm::vec3(-40, 0, 0));
    player->Ignite();
    EXPECT_EQ(Played("爆炸") - before, 1) << "0.3 s later: still one";
    t.frames.RunRealFor(0.3);
    place(at + glm::vec3(-40, 0, 0));
    player->Ignite();
    // The silent blast at 0.3 s must not restart the wait. Counted from that blast only 0.3 s have
    // passed here; counted from the last sound played it is 0.6 s, which is past the limit.
    EXPECT_EQ(Played("爆炸") - before, 2) << "past 0.5 s: a new sound";
    // Four blocks were placed but at most two were out at once. The later two reused pooled ones,
    // so two in the queue means that none was lost.
    EXPECT_EQ(PoolMgr::Instance().Queued("Block_TNT"), 2u) << "every block went back";
}

TEST_F(Blasts, TntPropPlacesOnTheGroundOnlyAndNotAtItsFeet) {
    EXPECT_EQ(t.engine.FindObject("Ignite"), nullptr) << "no detonator before a block";
    player->SetWeapon(Weapons::TNT);
    auto* tnt = static_cast<WeaponTNT*>(player->currWeapon.Get());
    struct Case {
        float pitch;
        const char* message;  // null: placed
    };
    // Seen from 1.6 up, the view meets the ground 2.77 ahead at a pitch of 30 and only 0.58 ahead
    // at 70, while -30 looks above the horizon. The sky case has to stay last, since the marker
    // check after the loop reads the state it leaves.
    for (const Case c :
         {Case{30.0f, nullptr}, Case{70.0f, "距离太近无法放置"}, Case{-30.0f, "该位置无法放置"}}) {
        controller->SetViewAngle(0.0f, c.pitch);
        t.frames.Step(90);
        notices.Clear();
        // Written by hand before each shot, so that whatever the case before left in it does not
        // carry over.
        tnt->timer = 0.0f;
        tnt->Attack();
        if (c.message == nullptr) {
            EXPECT_TRUE(notices.messages.empty());
            EXPECT_EQ(notices.detonator, (std::vector<bool>{true}));
            engine::UiTestDriver ui(t.engine);
            player->healthItem->value = 999.0f;  // the blast at its feet must not kill it
            EXPECT_TRUE(ui.Click("Ignite")) << "the detonator shows: " << ui.LastProblem();
            EXPECT_EQ(ui.Find("Ignite"), nullptr) << "and hides once pressed";
            EXPECT_EQ(PoolMgr::Instance().Queued("Block_TNT"), 1u) << "the block blew";
            EXPECT_NEAR(tnt->currentPos.y, 0.3f, 1e-5f);
            // The view meets the ground 1.6 / tan 30 = 2.77 ahead, and the point is drawn back one
            // unit along the view, 0.87 of it level, which leaves z near 1.91. The height does not
            // come from that step back, which would give 0.5 and not 0.3.
            EXPECT_NEAR(tnt->currentPos.z,
                        1.6f / std::tan(glm::radians(30.0f)) - std::cos(glm::radians(30.0f)),
                        0.05f);
            EXPECT_EQ(tnt->marker->Position(), tnt->currentPos);
        } else {
            EXPECT_EQ(notices.messages, (std::vector<std::string>{c.message})) << c.pitch;
            EXPECT_TRUE(notices.detonator.empty());
        }
    }
    EXPECT_EQ(tnt->marker->Position(), tnt->defaultPos) << "looking at the sky hides the marker";
}

// Gives the weapons invented hit points on real colliders: a scripted hit still names the true
// ground or wall object, with its tag and layer.
class Placement : public CityFixture {
protected:
    void SetUp() override {
        Build();
        engine::PhysicsService& physics = engine::PhysicsService::Of(t.engine);
        wall = t.engine.CreateObject("Wall");
        wall->SetLayer(12);
        wall->SetPosition({0.0f, 2.0f, 20.0f});
        wallCollider = wall->Add<engine::BoxCollider>();
        // The frame and both HitOf() calls have to come before the swap below, while the real
        // queries are still in place.
        t.frames.Step();
        groundHit = physics.HitOf(*t.engine.FindObject("Ground")->Get<engine::BoxCollider>());
        wallHit = physics.HitOf(*wallCollider);
        rays = &physics.ReplaceQueries(std::make_unique<engine::ScriptedPhysicsQueries>());
        // The mesh baked by Build() reaches z = 50, so on it the ground at z = 30 would be
        // walkable and the indoor refusal could not be tested.
        nav = &engine::NavService::Of(t.engine).UseFake();
        mgr = NewSandboxMgr::Instance();
        // A fatal failure in SetUp() keeps the test body from running, so the tests use mgr
        // without checking it again.
        ASSERT_NE(mgr, nullptr);
        // An entry without a template: the shot's point goes out, nothing is made.
        paperEntry = t.engine.CreateObject("PaperEntry")->Add<SandboxSelect>();
        paperEntry->type = SandboxType::Paper;
    }
    // The portal test has already restored the queries when this runs, so a second restore must do
    // no harm.
    void TearDown() override { engine::PhysicsService::Of(t.engine).RestoreQueries(); }

    // Builds the answer for a ray that met the given collider at the point. The distance is
    // measured from the eye of a player at the origin, 1.6 up, so that it agrees with the point.
    // The result is optional so that a table can hold a miss in the same field.
    std::optional<engine::RayHit> Hit(const engine::ColliderHit& which, glm::vec3 point) {
        engine::RayHit hit;
        hit.point = point;
        hit.distance = glm::distance(point, glm::vec3(0, 1.6f, 0));
        hit.hit = which;
        return hit;
    }

    engine::GameObject* wall = nullptr;
    engine::BoxCollider* wallCollider = nullptr;
    engine::ColliderHit groundHit;
    engine::ColliderHit wallHit;
    engine::ScriptedPhysicsQueries* rays = nullptr;
    engine::FakeNavQueries* nav = nullptr;
    NewSandboxMgr* mgr = nullptr;
    SandboxSelect* paperEntry = nullptr;
};

TEST_F(Placement, PlaceShotRefusesInItsOrderAndPlacesWhereTheRulesSay) {
    auto* gravity = static_cast<WeaponGravity*>(player->gravityItem.Get());
    nav->AddWalkablePoint({0.0f, 0.0f, 12.0f});  // open ground
    nav->AddWalkablePoint({0.0f, 0.0f, 16.0f});  // in front of the wall
    struct Case {
        const char* name;
        std::optional<engine::RayHit> hit;
        bool selected;
        std::optional<glm::vec3> placed;
        std::vector<std::string> messages;
    };
    // A miss goes 15 straight ahead of the eye; with nothing selected it warns and still sends the
    // point. Ground at 3.5 is 3.85 from the eye and refused, at 12 it gets 0.5 added on each axis,
    // and at 30 the nearest walkable point is 14 away. The wall hit at 20 comes out four before
    // the wall, over the walkable point at 16 but at the hit's own height of 2. The hit at 40 has
    // no such point near it.
    const std::vector<Case> cases = {
        {"sky, nothing selected",
         std::nullopt,
         false,
         glm::vec3(0, 1.6f, 15),
         {"请先选择放置对象"}},
        {"sky", std::nullopt, true, glm::vec3(0, 1.6f, 15), {}},
        {"ground at the feet",
         Hit(groundHit, {0, 0, 3.5f}),
         true,
         std::nullopt,
         {"距离太近无法放置"}},
        {"ground indoors", Hit(groundHit, {0, 0, 30}), true, std::nullopt, {"室内空间无法放置"}},
        {"open ground", Hit(groundHit, {0, 0, 12}), true, glm::vec3(0.5f, 0.5f, 12.5f), {}},
        {"wall too near", Hit(wallHit, {0, 2, 3}), true, std::nullopt, {"距离太近无法放置"}},
        {"wall, ground before it", Hit(wallHit, {0, 2, 20}), true, glm::vec3(0, 2, 16), {}},
        {"wall, nothing walkable",
         Hit(wallHit, {0, 2, 40}),
         true,
         std::nullopt,
         {"该位置无法放置"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mgr->selectedItem = c.selected ? paperEntry : nullptr;
        notices.Clear();
        rays->QueueRayHit(c.hit);
        gravity->Attack();
        EXPECT_EQ(notices.messages, c.messages);
        if (c.placed) {
            ASSERT_EQ(notices.placed.size(), 1u);
            EXPECT_NEAR(glm::distance(notices.placed[0], *c.placed), 0.0f, 1e-4f);
        } else {
            EXPECT_TRUE(notices.placed.empty());
        }
    }
    // Nothing left in the queue means that the refused shots cast their ray too.
    EXPECT_EQ(rays->PendingRayAnswers(), 0u);
    // 71168 is 65536 + 4096 + 1024 + 512, so bits 16, 12, 10 and 9 are set; the wall is on layer
    // 12 and the ground on layer 9.
    EXPECT_EQ(rays->RayCalls().back().mask, 71168u);
}

TEST_F(Placement, PortalGunRefusesThreeWaysAlternatesAndCarriesThePlayerBothWays) {
    player->SetWeapon(Weapons::Portal);
    auto* gun = static_cast<WeaponPortal*>(player->currWeapon.Get());
    struct Shot {
        std::optional<engine::RayHit> hit;
        std::vector<std::string> messages;
        std::size_t portals;
        int indexAfter;
    };
    // A refused shot leaves the portal count and the index alone, and a placed one flips the
    // index. The hit at z = 4 is 4.31 from the eye and too near. The third shot, 5.35 from the
    // eye, gets past that check and fails only on the distance between portal and player. At 13
    // the spot is 3 from the first portal, at 20 it is 10 away.
    const std::vector<Shot> shots = {
        {std::nullopt, {"传送门只能在地面放置"}, 0, 0},
        {Hit(groundHit, {0, 0, 4}), {"距离太近无法放置"}, 0, 0},
        // The first portal is measured against the player: 5.1 away across, 4.86 after the
        // offset lifts it toward the player.
        {Hit(groundHit, {-5.1f, 0, 0}), {"传送门的距离太近了"}, 0, 0},
        {Hit(groundHit, {0, 0, 10}), {"再放置一个传送门开始传送"}, 1, 1},
        // The second one against the first.
        {Hit(groundHit, {0, 0, 13}), {"传送门的距离太近了"}, 1, 1},
        {Hit(groundHit, {0, 0, 20}), {}, 2, 0},
    };
    for (std::size_t i = 0; i < shots.size(); ++i) {
        SCOPED_TRACE("shot " + std::to_string(i));
        notices.Clear();
        rays->QueueRayHit(shots[i].hit);
        gun->Attack();
        EXPECT_EQ(notices.messages, shots[i].messages);
        EXPECT_EQ(mgr->portalItems.size(), shots[i].portals);
        EXPECT_EQ(gun->placeIndex, shots[i].indexAfter);
    }
    ASSERT_EQ(mgr->portalItems.size(), 2u);
    const glm::vec3 p0 = mgr->portalItems[0]->Object().Position();
    const glm::vec3 p1 = mgr->portalItems[1]->Object().Position();
    EXPECT_NEAR(glm::distance(p0, glm::vec3(0.25f, 0.25f, 10.25f)), 0.0f, 1e-4f);
    EXPECT_NEAR(glm::distance(p1, glm::vec3(0.25f, 0.25f, 20.25f)), 0.0f, 1e-4f);

    // On the real triggers: into portal 0, out at portal 1, and back the other way.
    engine::PhysicsService::Of(t.engine).RestoreQueries();
    // Sets the player down on the spot and gives the triggers three frames to notice.
    const auto walkInto = [&](glm::vec3 at) {
        player->Object().SetPosition(at);
        t.frames.Step(3);
    };
    // Height is left out, because a portal's point hangs 0.25 above the ground and the player need
    // not stand at that height.
    const auto horizontal = [&](glm::vec3 to) {
        const glm::vec3 p = player->Object().Position();
        return glm::length(glm::vec2(p.x - to.x, p.z - to.z));
    };
    walkInto(p0);
    EXPECT_LT(horizontal(p1), 0.05f) << "carried to portal 1";
    // Both ends are marked, since the player arrives at portal 1 itself and its trigger must not
    // start a trip back.
    EXPECT_TRUE(mgr->portalItems[0]->portaling && mgr->portalItems[1]->portaling);
    t.frames.Step(10);
    EXPECT_LT(horizontal(p1), 0.05f) << "and not bounced back";
    // About 11 from portal 1 and 19 from portal 0, so the player has left both.
    walkInto({8.0f, 0.0f, 28.0f});
    EXPECT_FALSE(mgr->portalItems[1]->portaling) << "walking out ends the trip";
    walkInto(mgr->portalItems[1]->Object().Position());
    EXPECT_LT(horizontal(mgr->portalItems[0]->Object().Position()), 0.05f) << "back to portal 0";

    // A cleared sandbox gives both back.
    GameMsg::Send(Msg::SANDBOX_CLEARITEM);
    EXPECT_TRUE(mgr->portalItems.empty());
    EXPECT_EQ(PoolMgr::Instance().Queued("Portal_0") + PoolMgr::Instance().Queued("Portal_1"), 2u);
}

// The ratio is 1 up to and including half the range, then 1 - d / range: 5.01 gives 0.499 and 6
// gives 0.4. From the full range on it stays at 0 and does not go negative.
TEST(GlobalToolRules, DamageRatioStepsToHalfAtHalfTheRangeAndCutsRefuseBadRadii) {
    struct Case {
        float d;
        float ratio;
    };
    for (const Case c :
         {Case{0, 1}, Case{5, 1}, Case{5.01f, 0.499f}, Case{6, 0.4f}, Case{10, 0}, Case{50, 0}}) {
        // With true the height of 7 must not count: at d = 5 the straight distance is 8.6, yet the
        // ratio is still 1.
        EXPECT_NEAR(GlobalTool::DamageRatio({0, 0, 0}, {c.d, 7, 0}, 10.0f, true), c.ratio, 1e-3f)
            << c.d;
    }
    // With false the height does count, so 6 straight up is 6 of 10.
    EXPECT_NEAR(GlobalTool::DamageRatio({0, 0, 0}, {0, 6, 0}, 10.0f, false), 0.4f, 1e-5f);
    // A range of zero has to give no damage, not a division by zero.
    EXPECT_FLOAT_EQ(GlobalTool::DamageRatio({0, 0, 0}, {1, 0, 0}, 0.0f, true), 0.0f);
    EXPECT_FLOAT_EQ(BulletItem::SplashDamage(BulletType::Hand, 5.0f, 40.0f), 20.0f);
}

TEST_F(Blasts, CutsWithARadiusOrVoxelSizeThatIsNotPositiveAreRefused) {
    Frangor::DynamicVoxelObj* target = nullptr;
    {
        // The fixture's building on demand.
        MakeBuilding(t.engine);
        target = t.engine.FindFirst<Frangor::DynamicVoxelObj>();
        t.frames.Step(20);
    }
    ASSERT_NE(target, nullptr);
    using Frangor::Destruction::DestructionType;
    // NaN fails every ordered comparison, so a plain test for r <= 0 would let it through, and
    // infinity is positive. The cut starts at the building's near side, so the refusal cannot be
    // put down to a point far from it.
    for (const float r : {0.0f, -1.0f, std::nanf(""), INFINITY}) {
        EXPECT_FALSE(
            GlobalTool::Cut(*target, DestructionType::Sphere, {0, 1, 10}, {0, 1, 11}, r, true))
            << r;
    }
    // Changed only after the loop, where the radius alone has to cause the refusal. Here the
    // radius is good and the voxel size is not.
    target->objectScale = 0.0f;
    EXPECT_FALSE(
        GlobalTool::Cut(*target, DestructionType::Sphere, {0, 1, 10}, {0, 1, 11}, 1.0f, true));
    EXPECT_FALSE(target->destructionActive);
}

}  // namespace
}  // namespace Tarnok

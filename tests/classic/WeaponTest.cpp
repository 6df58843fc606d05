// Classic weapons: damage and interval, the syringe display, the gravity gun's placing shot and
// drag, and the reload gun.

#include <memory>

#include "CharacterRig.h"
#include "classic/LookJoystick.h"
#include "engine/physics/Colliders.h"
#include "engine/physics/PhysicsService.h"
#include "engine/physics/ScriptedPhysicsQueries.h"
#include "engine/render/MeshView.h"

namespace Classic::testing {
namespace {

// Weapons are reached through the character that owns them, and the outcome is read from the
// weapon, the sandbox list, the pad's events, the link and the toast. Aiming cases call
// MakeCharacter and then AimRig, which uses the character's gravity tool. AimRig has its own
// order: create the colliders, run a frame, take their hits from the real physics, and only then
// swap in the scripted rays. Each shot then needs its ray answers queued before it is fired.
class WeaponTest : public CharacterRig {
protected:
    /// A "Concrete" floor, the three aim points and scripted rays.
    void AimRig() {
        engine::GameObject* floor = engine.CreateObject("Floor");
        floor->SetTag("Concrete");
        auto* floorCollider = floor->Add<engine::BoxCollider>();
        engine::GameObject* wall = engine.CreateObject("Wall");
        auto* wallCollider = wall->Add<engine::BoxCollider>();
        // Dereferences the character and its tool, so a character must exist before AimRig is
        // called.
        GravyTool& aim = *character->gravyTool;
        aim.ray_U = engine.CreateObject("Ray_U", player);
        aim.ray_L = engine.CreateObject("Ray_L", player);
        aim.ray_R = engine.CreateObject("Ray_R", player);
        frames.Step();
        engine::PhysicsService& physics = engine::PhysicsService::Of(engine);
        // The hits describe real colliders, so the scripted answers lead back to objects whose
        // tags can be checked: "Concrete" for the floor, something else for the wall.
        concrete = physics.HitOf(*floorCollider);
        other = physics.HitOf(*wallCollider);
        rays = &physics.ReplaceQueries(std::make_unique<engine::ScriptedPhysicsQueries>());
    }
    // Runs after every test of the fixture, also when an ASSERT ended it early, so scripted rays
    // are not left in place. Tests that never called AimRig pass through here too.
    void TearDown() override { engine::PhysicsService::Of(engine).RestoreQueries(); }

    // Fills in just the point and the collider; the distance keeps its default value.
    static engine::RayHit At(const engine::ColliderHit& which, glm::vec3 point) {
        engine::RayHit hit;
        hit.point = point;
        hit.hit = which;
        return hit;
    }

    engine::ColliderHit concrete;
    engine::ColliderHit other;
    // Null until AimRig has run. The physics service owns the object, so it must not be deleted
    // here.
    engine::ScriptedPhysicsQueries* rays = nullptr;
};

TEST_F(WeaponTest, DamageAndIntervalFollowTheCheatTheEndlessBuffsAndTheReward) {
    auto* star = engine.CreateObject("Star")->Add<FakeStarLink>();
    struct Case {
        const char* name;
        GAMEMODE mode;
        bool cheat;
        bool endless;
        bool reward;
        float damage;
    };
    // From a base of 10, the reward doubles to 20 and the endless buff gives 10 * (1 + 0.5) = 15.
    // With the reward counted as well that would be 30. The cheat replaces the result outright,
    // whatever the reward says.
    const Case cases[] = {
        {"plain", GAMEMODE::Sandbox, false, false, false, 10.0f},
        {"reward", GAMEMODE::Sandbox, false, false, true, 20.0f},
        {"cheat", GAMEMODE::Sandbox, true, false, true, 9999.0f},
        {"endless buff, reward ignored", GAMEMODE::Star, false, true, true, 15.0f},
        {"Star not endless", GAMEMODE::Star, false, false, false, 10.0f},
    };
    // Stays at 0.5 for all the cases, so the last one shows that the buff counts only while the
    // run is endless.
    star->addDamage = 0.5f;
    for (const Case& c : cases) {
        // The mode is fixed when the character is made, so each case builds a new one and destroys
        // it at the end.
        Character& self = MakeCharacter(c.mode, {0});
        Weapon& gun = *self.Place(1);
        star->endless = c.endless;
        Weapon::CheatDamage = c.cheat;
        gun.Reward = c.reward;
        EXPECT_EQ(gun.Damage(), c.damage) << c.name;
        EXPECT_EQ(gun.Interval(), 1.0) << c.name;
        // The cheat is static and outlives the weapon, so it is switched off again before the next
        // case or test.
        Weapon::CheatDamage = false;
        engine.Destroy(player);
        frames.Step();
    }
}

TEST_F(WeaponTest, TheSyringeDisplayShowsTheChosenKindsColourUnchanged) {
    MakeCharacter(GAMEMODE::Sandbox);
    Weapon* syringe = AddWeapon("Syringe", 0, WEAPON_TYPE::SERINGE);
    engine::GameObject* screen = engine.CreateObject("Screen", &syringe->Object());
    screen->Add<engine::MeshView>();
    syringe->screen = screen;
    const int expected[6][4] = {{255, 255, 0, 255}, {0, 195, 255, 255}, {150, 0, 255, 255},
                                {0, 255, 0, 255},   {255, 0, 190, 255}, {255, 0, 0, 255}};
    for (int kind = 0; kind < 6; ++kind) {
        DataMgr::SetSyringeType(kind);
        syringe->UpdateScreen();
        const glm::ivec4 colour = syringe->ScreenColor();
        EXPECT_EQ(colour, glm::ivec4(expected[kind][0], expected[kind][1], expected[kind][2],
                                     expected[kind][3]))
            << kind;
    }
    // A kind above the range ends up as 5, so the display shows the same red as the last row of
    // the table.
    DataMgr::SetSyringeType(42);
    syringe->UpdateScreen();
    EXPECT_EQ(syringe->ScreenColor(), glm::ivec4(255, 0, 0, 255)) << "junk is kept to 0..5";
}

TEST_F(WeaponTest, TheGravityShotPlacesOnlyOnFlatConcreteAndMovesTheGuideOn) {
    auto* link = engine.CreateObject("Link")->Add<FakeSandboxLink>();
    auto* pad = engine.CreateObject("Pad")->Add<LookJoystick>();
    int shootUps = 0;
    pad->shootUpEvent.AddListener([&shootUps] { ++shootUps; });
    auto* sandbox = engine.CreateObject("Sandbox")->Add<SandboxMgr>();
    for (int i = 0; i < 2; ++i) {
        engine::GameObject* paper = engine.CreateTemplate("Paper" + std::to_string(i));
        paper->Add<SandboxItem>()->type = ITEM_TYPE::PAPER;
        sandbox->papers.emplace_back(paper);
    }
    DataMgr::SetItemType(ITEM_TYPE::PAPER);
    // Index 1 instead of 0, so that the name "Paper1(Clone)" proves the chosen index was used.
    DataMgr::SetItemIndex(1);
    MakeCharacter(GAMEMODE::Sandbox);
    AimRig();
    Weapon& gun = *character->gravyWeapon;
    struct Case {
        const char* name;
        engine::ColliderHit left;
        float sideHeight;
        bool placed;
    };
    // The aimed point is at height 0 in all three cases. A side point at 0.2 is too much of a
    // step, while 0.09 is still within 0.1. Only the last case places, so the list holds 0, 0 and
    // then 1 unit.
    const Case cases[] = {
        {"a side ray off the concrete", other, 0.0f, false},
        {"a step of 0.2 beside the aim", concrete, 0.2f, false},
        {"flat within 0.1", concrete, 0.09f, true},
    };
    for (const Case& c : cases) {
        // Answers are handed out in the order queued: the aim itself, then the left and the right
        // side ray.
        rays->QueueRayHit(At(concrete, {1.0f, 0.0f, 5.0f}));
        rays->QueueRayHit(At(c.left, {0.5f, c.sideHeight, 5.0f}));
        rays->QueueRayHit(At(concrete, {1.5f, c.sideHeight, 5.0f}));
        // The guide is at tip 10 only for the shot that succeeds, so a single recorded 10 below
        // also shows that the refused shots reported nothing.
        link->tip = c.placed ? 10 : -1;
        gun.Shoot();
        EXPECT_EQ(sandbox->allItems.size(), c.placed ? 1u : 0u) << c.name;
        EXPECT_EQ(Toast(), c.placed ? "" : "请将准星瞄准地面放置") << c.name;
        if (MessageMgr* messages = MessageMgr::Instance()) messages->content->SetActive(false);
    }
    ASSERT_EQ(sandbox->allItems.size(), 1u);
    EXPECT_EQ(sandbox->allItems[0]->Name(), "Paper1(Clone)");
    EXPECT_EQ(sandbox->allItems[0]->Position(), glm::vec3(1.0f, 0.0f, 5.0f));
    EXPECT_EQ(link->gravyShots, std::vector<int>{10});
    EXPECT_EQ(shootUps, 1);
    EXPECT_TRUE(LogHas(log, engine::LogLevel::Info, "创建PAPER_1"));
}

TEST_F(WeaponTest, ADragWithNothingUnderTheAimToastsAndLetsGoOfTheButton) {
    auto* link = engine.CreateObject("Link")->Add<FakeSandboxLink>();
    auto* pad = engine.CreateObject("Pad")->Add<LookJoystick>();
    int gravyUps = 0;
    pad->gravyUpEvent.AddListener([&gravyUps] { ++gravyUps; });
    MakeCharacter(GAMEMODE::Sandbox);
    AimRig();
    // An empty answer stands for a ray that hits nothing.
    rays->QueueRayHit(std::nullopt);
    character->GravyState(true);
    // The failed drag has to undo itself fully: the weapon is not dragging, the button is released
    // exactly once and the light is off, although nobody called GravyState(false).
    EXPECT_FALSE(character->gravyWeapon->gravying);
    EXPECT_EQ(Toast(), "只能移动已放置的单位");
    EXPECT_EQ(gravyUps, 1);
    EXPECT_FALSE(link->gravyLight);
}

TEST_F(WeaponTest, TheReloadGunCanShootAgainThreeQuartersOfASecondAfterItsClipEnds) {
    Character& self = MakeCharacter(GAMEMODE::Run, {5});
    Weapon& gun = *self.Place(1);
    // With no interval between shots, the reload is the only thing left that can keep CanShoot
    // false.
    gun.shootInterval = 0.0;
    engine::GameObject* magazine = engine.CreateObject("Magazine", &gun.Object());
    gun.magazine = magazine;
    frames.Step();
    ASSERT_EQ(Character::CurrentWeapon(), &gun);
    gun.Shoot();
    EXPECT_FALSE(gun.CanShoot);
    EXPECT_FALSE(magazine->ActiveSelf()) << "the magazine is out while reloading";
    // This call and AnimationEndedReload are made by hand in place of a playing reload animation.
    // The first only brings the magazine back; the wait starts with the second.
    self.SetActiveMagazine();
    EXPECT_TRUE(magazine->ActiveSelf());
    self.AnimationEndedReload();
    // Two runs bracket the 0.75 s: at 0.7 the gun is still blocked, and at 0.8 it is free.
    Run(0.7);
    EXPECT_FALSE(gun.CanShoot);
    Run(0.1);
    EXPECT_TRUE(gun.CanShoot);
}

}  // namespace
}  // namespace Classic::testing

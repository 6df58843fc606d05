// The classic character: damage, weapons and the weapon change, energy, death and revive, the
// jetpack, the look pad and the look rig.

#include <cmath>
#include <limits>

#include "CharacterRig.h"
#include "classic/Camera_Rotation.h"
#include "classic/EnergyTool.h"
#include "classic/LookJoystick.h"
#include "engine/physics/Colliders.h"

namespace Classic::testing {
namespace {

// GoogleTest constructs a new fixture for each test, so each one starts with its own engine and
// store.
class CharacterTest : public CharacterRig {};

TEST_F(CharacterTest, HurtCutsTheDamageToAWholeNumberAndIgnoresADeadOrArmouredCharacter) {
    struct Case {
        float damage;
        bool armored;
        bool dead;
        float health;
    };
    // 9.7 is cut to 9 and leaves 91, where rounding would leave 90; 0.4 is cut to 0 and costs
    // nothing. Not-a-number must leave the health alone, because once stored it would make every
    // later comparison with the health false.
    const Case cases[] = {
        {9.7f, false, false, 91.0f},
        {0.4f, false, false, 100.0f},
        {20.0f, true, false, 100.0f},
        {20.0f, false, true, 100.0f},
        {std::numeric_limits<float>::quiet_NaN(), false, false, 100.0f},
    };
    auto* link = engine.CreateObject("Link")->Add<FakeSandboxLink>();
    Character& self = MakeCharacter(GAMEMODE::Sandbox);
    frames.Step();
    for (const Case& c : cases) {
        // One character serves all the cases, so health, armour and death are set anew each time.
        // No frame runs inside the loop, so the shown health must already be right when Hurt
        // returns.
        self.health = 100.0f;
        self.ArmorState(c.armored);
        self.Dead = c.dead;
        self.Hurt(c.damage);
        EXPECT_EQ(self.health, c.health) << c.damage << " armored " << c.armored;
        EXPECT_EQ(link->shownHealth, c.health) << "the free-roam health text follows";
    }
}

TEST_F(CharacterTest, DeathInTheSandboxOpensTheDeathPopupOnceAndStopsTheFight) {
    auto* link = engine.CreateObject("Link")->Add<FakeSandboxLink>();
    auto* sandbox = engine.CreateObject("Sandbox")->Add<SandboxMgr>();
    Character& self = MakeCharacter(GAMEMODE::Sandbox);
    frames.Step();
    // Fighting and shooting are switched on first, so finding them off at the end shows that the
    // death ended them.
    sandbox->fighting = true;
    self.ShootState(true);
    // The hits leave 40, then take the character below zero, then strike one already dead. The
    // third must not open a second popup or switch the controls again.
    self.Hurt(60.0f);
    self.Hurt(60.0f);
    self.Hurt(60.0f);
    EXPECT_TRUE(self.Dead);
    EXPECT_EQ(link->deathPopups, 1);
    EXPECT_EQ(link->controlsNone, 1);
    EXPECT_FALSE(sandbox->fighting);
    EXPECT_FALSE(Character::Shooting());
}

TEST_F(CharacterTest, GetWeaponTakesTheLastMatchAmongTheModesPlacesElsePlaceOne) {
    // Id n sits at place n + 1, so id 12 is at place 13, which only the Star case may reach.
    const std::vector<int> thirteen = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    struct Case {
        const char* name;
        GAMEMODE mode;
        std::vector<int> ids;
        int query;
        int place;
    };
    // In the first case id 3 is at places 2 and 3, and the later one wins. The Invade case has id
    // 3 at place 2, yet the answer is still place 1.
    const std::vector<Case> cases = {
        {"last of two matches", GAMEMODE::Sandbox, {0, 3, 3, 5}, 3, 3},
        {"no gun has the id", GAMEMODE::Sandbox, {0, 3, 3, 5}, 9, 1},
        {"places past 6 are not guns outside Star", GAMEMODE::Run, thirteen, 12, 1},
        {"Star looks at places 1..13", GAMEMODE::Star, thirteen, 12, 13},
        {"Invade always answers place 1", GAMEMODE::Invade, {0, 3}, 3, 1},
    };
    for (const Case& c : cases) {
        Character& self = MakeCharacter(c.mode, c.ids);
        EXPECT_EQ(self.GetWeapon(c.query), self.Place(c.place)) << c.name;
        // Removes this case's character, and a frame runs before the next one is made, so cases do
        // not pile up in the engine.
        engine.Destroy(player);
        frames.Step();
    }
    // With no ids the list holds just the empty place 0, so even the fallback to place 1 finds
    // nothing. GetWeapon must then answer null, and Default_MainWeapon must log a warning.
    Character& bare = MakeCharacter(GAMEMODE::Sandbox, {});
    EXPECT_EQ(bare.GetWeapon(0), nullptr) << "a template without a weapon place answers none";
    bare.Default_MainWeapon();
    EXPECT_TRUE(LogHas(log, engine::LogLevel::Warning, "no main gun at place 1"));
}

TEST_F(CharacterTest, EnergyStaysWithinZeroToTen) {
    MakeCharacter(GAMEMODE::Sandbox);
    struct Case {
        float set;
        float energy;
    };
    // Infinity reads as 0, not as the upper limit 10, so a value that is not finite never fills
    // the tank.
    const Case cases[] = {{15.0f, 10.0f},
                          {-2.0f, 0.0f},
                          {4.5f, 4.5f},
                          {std::numeric_limits<float>::infinity(), 0.0f}};
    for (const Case& c : cases) {
        Character::SetEnergy(c.set);
        Character::SetEnergy_Paper(c.set);
        EXPECT_EQ(Character::Energy(), c.energy) << c.set;
        EXPECT_EQ(Character::Energy_Paper(), c.energy) << c.set;
    }
}

TEST_F(CharacterTest, AHolsterWithoutItsClipEventStillShowsTheNewWeapon) {
    auto* link = engine.CreateObject("Link")->Add<FakeSandboxLink>();
    Character& self = MakeCharacter(GAMEMODE::Sandbox, {0, 4});
    frames.Step();
    Weapon* gravy = self.gravyWeapon.Get();
    Weapon* main = self.Place(1);
    // The sandbox character starts with the gravity gun in hand and the main gun's object
    // inactive.
    ASSERT_EQ(Character::CurrentWeapon(), gravy);
    EXPECT_FALSE(main->Object().ActiveSelf());

    // The current weapon changes at once, but the objects swap visibility only when the holster
    // ends. Code that reads CurrentWeapon during that gap gets a gun that is not on show yet.
    self.Switch_Weapon(1);
    EXPECT_TRUE(self.holstered);
    EXPECT_EQ(Character::CurrentWeapon(), main);
    self.Switch_Weapon(0);
    EXPECT_EQ(Character::CurrentWeapon(), main) << "a change while holstered is refused";

    // After 12 frames the holster still holds, and after 18 it has ended, so the fallback fires
    // between 0.2 s and 0.3 s. The rig has no animator, so no clip event could have ended it
    // sooner.
    Run(0.2);
    EXPECT_TRUE(self.holstered);
    EXPECT_FALSE(main->Object().ActiveSelf());
    Run(0.1);
    EXPECT_FALSE(self.holstered);
    EXPECT_TRUE(main->Object().ActiveSelf()) << "the switch completes without the clip event";
    EXPECT_FALSE(gravy->Object().ActiveSelf());
    EXPECT_EQ(link->weaponAmmo, "∞");
    self.Switch_Weapon(7);
    EXPECT_TRUE(LogHas(log, engine::LogLevel::Warning, "is not a weapon kind"));
}

TEST_F(CharacterTest, TheMainGunAgainInBattleRefillsItsAmmunitionWithoutAChange) {
    auto* battle = engine.CreateObject("Battle")->Add<FakeBattleLink>();
    DataMgr::BattleTeamIndex = 0;
    Character& self = MakeCharacter(GAMEMODE::Battle, {0});
    frames.Step();
    // Battle starts with the main gun in hand, so the Switch_Weapon(1) below asks for the gun
    // already held.
    ASSERT_EQ(Character::CurrentWeapon(), self.Place(1));
    battle->ammo = 3;
    self.Switch_Weapon(1);
    // The refill adds 10 to the 3 rounds left instead of setting a fixed amount. That holstered
    // stays false shows no weapon change began.
    EXPECT_EQ(battle->ammo, 13);
    EXPECT_FALSE(self.holstered);
}

TEST_F(CharacterTest, FallingToMinusOneThousandKillsAndTheReviveReturnsToTheMapsSpawn) {
    engine.CreateObject("Link")->Add<FakeSandboxLink>();
    DataMgr::GameMapIndex = 1;
    engine::GameObject* sandboxObject = engine.CreateObject("Sandbox");
    auto* sandbox = sandboxObject->Add<SandboxMgr>();
    // The spawns stand 10 apart on x, so a wrong index would show as 0 or 20 instead of map 1's
    // 10.
    for (int i = 0; i < 3; ++i) {
        engine::GameObject* spawn = engine.CreateObject("Spawn" + std::to_string(i));
        spawn->SetPosition({static_cast<float>(i) * 10.0f, 5.0f, 0.0f});
        sandbox->spawns.emplace_back(spawn);
    }
    engine::GameObject* body = engine.CreateTemplate("DeathBody");
    Character& self = MakeCharacter(GAMEMODE::Sandbox);
    self.deathObj = body;
    frames.Step();
    self.Teleport({0.0f, -1000.0f, 0.0f});
    frames.Step();
    EXPECT_TRUE(self.Dead);
    ASSERT_TRUE(self.deadBody);
    // One frame of falling from rest would cover about 0.003, so the tolerance of 0.01 still ties
    // the body to the place of death.
    EXPECT_NEAR(self.deadBody->Position().y, -1000.0f, 0.01f);

    // Set to 0 by hand so that the 100 expected below can only come from the revive.
    self.health = 0.0f;
    self.Revive(false);
    frames.Step();
    EXPECT_FALSE(self.Dead);
    EXPECT_EQ(self.health, 100.0f);
    EXPECT_FALSE(self.deadBody);
    EXPECT_NEAR(player->Position().x, 10.0f, 1e-4f) << "map 1's spawn";
    // The height has a wider tolerance than x, because the character may start to fall in the
    // frame after the revive.
    EXPECT_NEAR(player->Position().y, 5.0f, 0.1f);
}

TEST_F(CharacterTest, TenFuelFliesTenSecondsThenTheCharacterFalls) {
    engine::GameObject* ground = engine.CreateObject("Ground");
    // A box 1 high centred at -0.5 has its top at 0, just below the character's start at 0.1. The
    // first second lets it settle before the start height is read.
    ground->SetPosition({0.0f, -0.5f, 0.0f});
    ground->Add<engine::BoxCollider>()->SetSize({200.0f, 1.0f, 200.0f});
    Character& self = MakeCharacter(GAMEMODE::Sandbox);
    player->SetPosition({0.0f, 0.1f, 0.0f});
    auto* jump = engine.CreateObject("Jump")->Add<EnergyTool>();
    jump->movement = self.movement;
    Run(1.0);
    ASSERT_EQ(Character::Energy(), 10.0f);
    const float start = player->Position().y;

    jump->Press();
    Run(9.9);
    EXPECT_TRUE(jump->used);
    EXPECT_FALSE(Character_Movement::Use_Gravity);
    // The climb runs at a steady sqrt(2 * 9.81), about 4.43 per second, so 9.9 s gives roughly
    // 43.9.
    EXPECT_NEAR(player->Position().y - start, 9.9f * std::sqrt(2.0f * 9.81f), 0.5f);
    // Nine more frames bring the flight to 10.05 s, just past the end of the fuel at one unit a
    // second.
    Run(0.15);
    EXPECT_FALSE(jump->used) << "the fuel ran out at 10 s";
    EXPECT_TRUE(Character_Movement::Use_Gravity);
    EXPECT_EQ(Character::Energy(), 0.0f);
    EXPECT_EQ(jump->Fill(), 0.0f);
    const float top = player->Position().y;
    Run(1.0);
    EXPECT_LT(player->Position().y, top);
}

TEST_F(CharacterTest, TheLookPadTurnsAFramesFingerTravelIntoInputCappedAtOne) {
    auto* pad = engine.CreateObject("Pad")->Add<LookJoystick>();
    struct Case {
        glm::vec2 move;
        glm::vec2 input;
    };
    // Travel is divided by 10 and capped: 5 gives 0.5, and 40 would give 4 but stops at 1. The
    // last case differs, since a travel of 0.5 passes through undivided instead of becoming 0.05.
    const Case cases[] = {
        {{5.0f, 0.0f}, {0.5f, 0.0f}},
        {{40.0f, 0.0f}, {1.0f, 0.0f}},
        {{0.0f, -3.0f}, {0.0f, -0.3f}},
        {{0.5f, 0.0f}, {0.5f, 0.0f}},
    };
    for (const Case& c : cases) {
        pad->Press(1, {500.0f, 500.0f});
        frames.Step();
        pad->Move(1, glm::vec2(500.0f, 500.0f) + c.move);
        frames.Step();
        EXPECT_NEAR(pad->input.x, c.input.x, 1e-5f) << c.move.x;
        EXPECT_NEAR(pad->input.y, c.input.y, 1e-5f) << c.move.y;
        // The input is one frame's travel, not an offset from where the finger went down, so a
        // second frame without a Move must bring it back to zero.
        frames.Step();
        EXPECT_EQ(pad->input, glm::vec2(0.0f)) << "a still finger gives no look";
        pad->Release(1);
    }
    int ups = 0;
    // The listeners are added after the loop, so its releases are not counted. Pointer 2 is
    // ignored while pointer 1 holds the pad, and releasing pointer 1 fires both events, which
    // makes two.
    pad->shootUpEvent.AddListener([&ups] { ++ups; });
    pad->gravyUpEvent.AddListener([&ups] { ++ups; });
    pad->Press(1, {0.0f, 0.0f});
    pad->Press(2, {10.0f, 10.0f});
    pad->Release(2);
    EXPECT_EQ(ups, 0) << "one pointer at a time";
    pad->Release(1);
    EXPECT_EQ(ups, 2);
}

TEST_F(CharacterTest, TheLookRigScalesBySensitivityHalvesWhileShootingAndLimitsPitch) {
    Character& self = MakeCharacter(GAMEMODE::Sandbox);
    auto* pad = engine.CreateObject("Pad")->Add<LookJoystick>();
    engine::GameObject* pivot = engine.CreateObject("Pivot", player);
    auto* rig = player->Add<Camera_Rotation>();
    rig->root = pivot;
    rig->joy = pad;
    frames.Step();
    struct Case {
        int sensitivity;
        bool shooting;
        float yaw;
    };
    // Sensitivity 0 reads as 1 from the store.
    const Case cases[] = {{10, false, 8.0f}, {10, true, 4.0f}, {0, false, 0.8f}, {5, false, 4.0f}};
    // Full input turns the rig by 0.8 times the sensitivity, halved while shooting: 10 gives 8, or
    // 4 when shooting, and 5 gives 4.
    for (const Case& c : cases) {
        DataMgr::SetSensitivity(c.sensitivity);
        self.ShootState(c.shooting);
        // The yaw adds up from call to call, so it is cleared before each measurement.
        rig->angle_H = 0.0f;
        pad->input = {1.0f, 0.0f};
        // Called directly instead of through a frame, so the pad's own frame work cannot replace
        // the input written above.
        rig->OnAfterFrame();
        EXPECT_NEAR(rig->angle_H, c.yaw, 1e-4f) << c.sensitivity << " shooting " << c.shooting;
    }
    self.ShootState(false);
    DataMgr::SetSensitivity(10);
    pad->input = {0.0f, -1.0f};
    // Negative y input raises angle_V, and 40 calls are enough to reach the limit, where it must
    // stop at exactly 89.
    for (int i = 0; i < 40; ++i)
        rig->OnAfterFrame();
    EXPECT_EQ(rig->angle_V, 89.0f);
    // The second argument is the yaw. Full input on both axes follows, and neither the rig's yaw
    // nor the player's body may leave 19.
    rig->SetGuideAngle(7.5f, 19.0f);
    pad->input = {1.0f, 1.0f};
    rig->OnAfterFrame();
    EXPECT_EQ(rig->angle_H, 19.0f) << "the guide holds the camera";
    EXPECT_NEAR(player->EulerAngles().y, 19.0f, 1e-3f);
}

}  // namespace
}  // namespace Classic::testing

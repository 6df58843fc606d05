// The Game scene end to end: the maps and the clamp, boarding and driving, the locks behind the
// advert dialog, the zones' handlers, the boost, the turret's beam and the loss of a driven ship.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include "GameFixture.h"
#include "classic/BeamWeapon.h"
#include "classic/game/ShipWeapon.h"
#include "classic/sandbox/SandboxItem.h"
#include "engine/anim/AnimatorComponent.h"
#include "engine/nav/NavAgent.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/VirtualJoystick.h"
#include "game/figure/Figure.h"
#include "shell/PoolMgr.h"

namespace Classic::testing {
namespace {

// The cases reload the scene on one engine, so finding exactly one MapN also shows that the map of
// the case before is gone. LoadGame writes the asked index to DataMgr::GameMapIndex and the scene
// corrects it in place: -1 becomes 0, 7 becomes 2, and the index read back must agree with the
// state.
TEST_F(GameFixture, EachMapBuildsAloneAndAnOutOfRangeIndexIsClamped) {
    struct Case {
        int asked;
        int played;
        bool warned;
    };
    for (const Case c : {Case{0, 0, false}, Case{1, 1, false}, Case{2, 2, false}, Case{-1, 0, true},
                         Case{7, 2, true}}) {
        LoadGame(c.asked);
        EXPECT_EQ(State("map"), std::to_string(c.played)) << c.asked;
        EXPECT_EQ(DataMgr::GameMapIndex, c.played) << c.asked;
        for (int m = 0; m < 3; ++m) {
            EXPECT_EQ(Find("Map" + std::to_string(m)) != nullptr, m == c.played)
                << c.asked << " map " << m;
        }
        // The quiet cases stand before the clamped ones, so a warning kept from an earlier case
        // cannot upset a check that expects none.
        EXPECT_EQ(LogHas(log, engine::LogLevel::Warning, "Game: no map"), c.warned) << c.asked;
        // The character stands on the map's ground rather than falling through it.
        frames.RunFor(1.0);
        EXPECT_FALSE(PlayerActor::Current()->Dead()) << c.asked;
        EXPECT_GT(Player().Position().y, -1.0f) << c.asked;
        EXPECT_EQ(State("mode"), "Game");
        EXPECT_EQ(State("controls"), "CHARACTER");
        EXPECT_EQ(State("popup"), "NONE");
    }
}

TEST_F(GameFixture, PoweredShipAsksThroughTheDialogAndADeclineLeavesNoEnterButton) {
    LoadGame();
    Ship& ship = ShipOf("ShipPowered");
    // The zone belongs to the ship's parent, the holder, not to the ship. IntoZone adds (0, 1,
    // 2.5) in world axes, whichever way the vehicle faces.
    IntoZone(*ship.Object().Parent());
    EXPECT_EQ(State("dialog"), "true");
    EXPECT_TRUE(Shown("DialogIcon6"));
    EXPECT_FALSE(EnterShown());
    Press("DialogNo");
    EXPECT_FALSE(EnterShown());
    EXPECT_EQ(Canvas().HandlerCount(), 0u);
    EXPECT_FALSE(ship.unlocked);
    // Sent straight to the canvas, past the hidden button: with no handler registered the event
    // reaches nobody, so the lock holds even without the screen's help.
    Canvas().Event_Click("Enter");
    EXPECT_FALSE(ship.driving);
}

TEST_F(GameFixture, GrantedPoweredShipIsBoardedAndFlown) {
    LoadGame();
    Ship& ship = ShipOf("ShipPowered");
    IntoZone(*ship.Object().Parent());
    Press("DialogYes");  // the fake side grants at once
    EXPECT_TRUE(ship.unlocked);
    ASSERT_TRUE(EnterShown());
    // A ship puts ten handlers on the canvas and the turret four. A new vehicle event has to
    // change these counts here and in the exit test.
    EXPECT_EQ(Canvas().HandlerCount(), 10u);
    Press("Enter");
    EXPECT_TRUE(ship.driving);
    EXPECT_EQ(State("controls"), "SHIP");
    EXPECT_FALSE(Player().ActiveSelf());
    EXPECT_TRUE(Shown("BoostControl"));

    const glm::vec3 start = ship.Object().Position();
    // Start and heading are both read before the stick moves, so the dot product below measures
    // the distance along the first heading and leaves out any drift across it.
    const glm::vec3 forward = ship.Object().Forward();
    ASSERT_TRUE(ui.HoldJoystick("ShipStick", {0.0f, 1.0f}));
    frames.RunFor(1.0);
    ui.PointerUp(0);
    const float flown = glm::dot(ship.Object().Position() - start, forward);
    // One second at full stick should cover speed_Move units; the leeway is half a unit either
    // way.
    EXPECT_NEAR(flown, ship.speed_Move * 1.0f, 0.5f);

    // Fire: the first volley at once, then one every 0.5 s.
    ASSERT_TRUE(ui.PointerDown("ShipFire"));
    // Volleys fall at 0, 0.5 and 1.0 s, so 1.01 s of holding takes in three. The extra 0.01 s
    // keeps the third off the very edge of the hold, and the fourth, at 1.5 s, is still far away.
    frames.RunFor(1.01);
    ASSERT_TRUE(ui.PointerUp("ShipFire"));
    frames.Step();
    EXPECT_EQ(ship.weapons[0]->Shots(), 3);
}

TEST_F(GameFixture, BoostRunsDryAfter25SecondsAndRefillsAtOneASecond) {
    LoadGame();
    Ship& ship = ShipOf("ShipPowered");
    // Unlocking by hand skips the advert dialog, so stepping into the zone shows the Enter button
    // at once.
    ship.unlocked = true;
    IntoZone(*ship.Object().Parent());
    Press("Enter");
    ASSERT_TRUE(ship.driving);
    // No release is ever sent: the sprint has to stop because the tank is empty, and the refill
    // has to run without the boost starting again.
    Canvas().Event_Click("NitroDown");
    frames.RunFor(24.9);
    EXPECT_TRUE(ship.sprinting);
    // The tank holds 100 and drains 4 a second: after 24.9 s, 100 - 99.6 leaves 0.4, which the
    // next 0.1 s uses up.
    EXPECT_NEAR(ship.Nitro(), 0.4, 1e-9);
    frames.RunFor(0.1);
    EXPECT_FALSE(ship.sprinting);
    // Compared exactly, because an empty tank must be 0 itself and not a tiny rest from adding up
    // frames.
    EXPECT_EQ(ship.Nitro(), 0.0);
    frames.RunFor(10.0);
    EXPECT_NEAR(ship.Nitro(), 10.0, 1e-9);
    // The gauge shows the share of a full tank: 10 of 100 is 0.1.
    EXPECT_NEAR(Canvas().nitro->FillAmount(), 0.1f, 1e-4f);
}

TEST_F(GameFixture, ExitWorksWhileDrivingAndLeavingTheZoneDropsExactlyItsHandlers) {
    LoadGame();
    Ship& ship = ShipOf("ShipPlain");
    IntoZone(*ship.Object().Parent());
    ASSERT_TRUE(EnterShown());
    Press("Enter");
    ASSERT_TRUE(ship.driving);
    // The hidden rider stays in the zone, so its handlers stay and Exit works.
    frames.RunFor(0.5);
    EXPECT_EQ(Canvas().HandlerCount(), 10u);
    Press("Exit");
    EXPECT_FALSE(ship.driving);
    EXPECT_TRUE(Player().ActiveSelf());
    EXPECT_EQ(State("controls"), "CHARACTER");
    EXPECT_NEAR(glm::distance(Player().Position(), ship.exitPoint->Position()), 0.0f, 1.2f);

    // The turret's zone: four handlers, all gone when the body walks out.
    Turret& turret = TurretOf();
    turret.unlocked = true;
    IntoZone(turret.Object());
    // Four, not fourteen: the ten handlers of the ship's zone must be gone by the time the
    // turret's are counted.
    EXPECT_EQ(Canvas().HandlerCount(), 4u);
    EXPECT_TRUE(EnterShown());
    // Walked rather than teleported, since only a walk reports the exit that makes the zone take
    // its handlers back.
    WalkPlayer(turret.Object().Position() + glm::vec3(0, 1, 30));
    EXPECT_EQ(Canvas().HandlerCount(), 0u);
    EXPECT_FALSE(EnterShown());
    EXPECT_FALSE(Canvas().AddedEvent);
    // Both events are sent after the zone is left, and neither may reach the turret any more.
    Canvas().Event_Click("Exit");
    Canvas().Event_Click("Enter");
    EXPECT_FALSE(turret.driving);
}

TEST_F(GameFixture, TurretBeamHurtsAnEnemyOncePerInterval) {
    LoadGame();
    Turret& turret = TurretOf();
    turret.unlocked = true;
    IntoZone(turret.Object());
    Press("Enter");
    ASSERT_TRUE(turret.driving);
    EXPECT_EQ(State("controls"), "TURRET");
    // An enemy in the beam's line.
    DataMgr::SetItemType(ITEM_TYPE::ENEMIES);
    DataMgr::SetItemIndex(0);
    const engine::GameObject* muzzle = turret.weapon->unit.Get();
    // The enemy is created 10 units along the muzzle's forward and 1 lower. The pitch part is
    // turned afterwards to a point 0.9 above where the unit really stands, so the beam does not
    // depend on how it settled in the two frames between.
    engine::GameObject* placed = SandboxMgr::Instance()->Create(
        muzzle->Position() + muzzle->Forward() * 10.0f - glm::vec3(0, 1.0f, 0));
    ASSERT_NE(placed, nullptr);
    SandboxItem* enemy = placed->Get<SandboxItem>();
    // Plenty of health, so the enemy outlives the whole test and each hit can be read off as lost
    // health.
    enemy->currHealth = 10000.0f;
    frames.Step(2);
    Must(turret.vertical.Get(), "pitch part")
        .FaceTowards(placed->Position() + glm::vec3(0, 0.9f, 0));
    // One hit at once, the next exactly one interval (30 frames at 60 Hz) later, and so on.
    const auto hits = [&] {
        // Rounded, because the subtraction from 10000 in floats need not give an exact multiple of
        // the damage.
        return std::lround((10000.0f - enemy->currHealth) / turret.weapon->damage);
    };
    Canvas().Event_Click("ShootDown");
    frames.Step();
    EXPECT_EQ(hits(), 1);
    // The first hit falls on frame 1. Frame 30 must still show one hit, frame 31 the second and
    // frame 61 the third, so an interval one frame short or long fails.
    frames.Step(29);
    EXPECT_EQ(hits(), 1);
    frames.Step();
    EXPECT_EQ(hits(), 2);
    frames.Step(30);
    EXPECT_EQ(hits(), 3);
    Canvas().Event_Click("ShootUp");
    // Sixty frames would hold two more hits if the beam were still on.
    frames.Step(60);
    EXPECT_EQ(hits(), 3);
}

// Units are kinematic and the character is a controller: neither side is a dynamic body, so
// the melee has to find what it touches itself. A hit lands once per interval, by side.
TEST_F(GameFixture, MeleeUnitsHitWhatTheyTouchOncePerIntervalBySide) {
    struct Case {
        const char* what;
        ITEM_TYPE attackerType;
        int attackerIndex;
        ITEM_TYPE victimType;  // SHIPS stands for the character
        int victimIndex;
    };
    const Case cases[] = {
        {"paper soldier on the character", ITEM_TYPE::PAPER, 0, ITEM_TYPE::SHIPS, 0},
        {"brute on an ally", ITEM_TYPE::ENEMIES, 0, ITEM_TYPE::ALLIES, 1},
        {"melee ally on an enemy", ITEM_TYPE::ALLIES, 1, ITEM_TYPE::ENEMIES, 0},
    };
    for (const Case& c : cases) {
        LoadGame();
        SandboxMgr& sandbox = Must(SandboxMgr::Instance(), "SandboxMgr");
        const glm::vec3 home = Player().Position();
        // Create takes only a position and builds whatever DataMgr has selected, so type and index
        // must be set right before each call.
        const auto place = [&](ITEM_TYPE type, int index, glm::vec3 at) -> SandboxItem& {
            DataMgr::SetItemType(type);
            DataMgr::SetItemIndex(index);
            engine::GameObject* placed = sandbox.Create(at);
            // The check for null comes before Get, so that a unit that was not created ends in
            // Must's message and not in a crash here.
            return Must(placed != nullptr ? placed->Get<SandboxItem>() : nullptr, "unit");
        };
        SandboxItem& attacker = place(c.attackerType, c.attackerIndex, home + glm::vec3(3, 0, 0));
        SandboxItem* victim = nullptr;
        // For the character no unit is placed: `victim` stays null and its health is read from
        // Character instead.
        if (c.victimType != ITEM_TYPE::SHIPS)
            victim = &place(c.victimType, c.victimIndex, home + glm::vec3(3, 0, 3));
        // Only the attacker's contact may hurt: nobody shoots, the victim never strikes back.
        attacker.attack = ATTACK_TYPE::MELEE;
        attacker.bullet = {};
        // The attacker has to come close enough to touch; a unit that stops at a shooting distance
        // would never make contact.
        attacker.agentCom->SetStoppingDistance(1.2f);
        const float before = victim != nullptr ? victim->currHealth : Character::Instance()->health;
        if (victim != nullptr) {
            victim->attack = ATTACK_TYPE::NONE;
            victim->bullet = {};
            victim->interval = 1000.0;
            victim->time = 1000.0;
        }
        sandbox.Fight();
        // Written again after Fight(), so the value holds for the measured stretch whatever
        // starting the fight did to the timer.
        if (victim != nullptr) victim->time = 1000.0;
        frames.Step(60 * 4);
        const float after = victim != nullptr ? victim->currHealth : Character::Instance()->health;
        // Lost health in units of the attacker's damage. Four seconds leave room for the walk and
        // at least one blow; damage dealt on every frame of contact would give far more than 4,
        // and a share from any other source would show as a fraction.
        const float hits = (before - after) / attacker.damage;
        EXPECT_GE(hits, 1.0f) << c.what << ": the contact attack never landed";
        EXPECT_LE(hits, 4.0f) << c.what << ": more than one hit an interval";
        EXPECT_FLOAT_EQ(hits, std::round(hits)) << c.what;
    }
}

// Placed units stand on the figure kit: they run, strike and die through their clips, and a
// dead one lies for the recycle delay before it goes back to the pool.
TEST_F(GameFixture, UnitsPlayTheirClipsAndLieDeadForTheRecycleDelay) {
    struct Case {
        ITEM_TYPE type;
        int index;
        const char* pooled;
        engine::FigureRig rig;
    };
    const Case cases[] = {{ITEM_TYPE::PAPER, 0, "PaperSoldier", engine::FigureRig::Paper},
                          {ITEM_TYPE::ENEMIES, 0, "GreenBrute", engine::FigureRig::Brute},
                          {ITEM_TYPE::ENEMIES, 2, "Bull", engine::FigureRig::Monster}};
    for (const Case& c : cases) {
        LoadGame();
        DataMgr::SetItemType(c.type);
        DataMgr::SetItemIndex(c.index);
        engine::GameObject* placed = Must(SandboxMgr::Instance(), "SandboxMgr")
                                         .Create(Player().Position() + glm::vec3(4, 0, 0));
        SandboxItem& unit = Must(placed != nullptr ? placed->Get<SandboxItem>() : nullptr, "unit");
        const game::Figure* figure = placed->GetInChildren<game::Figure>();
        engine::AnimatorComponent* animator = unit.animatorCom.Get();
        if (figure == nullptr || animator == nullptr) {
            ADD_FAILURE() << c.pooled << " is not on the figure kit";
            // Reported and skipped, so the remaining kinds are still tried.
            continue;
        }
        EXPECT_EQ(figure->Desc().rig, c.rig) << c.pooled;
        SandboxMgr::Instance()->Fight();
        // The state is sampled after each of 240 frames, since a run or a blow seen only in
        // passing would be missed by one look at the end.
        std::set<std::string> seen;
        for (int i = 0; i < 60 * 4; ++i) {
            frames.Step();
            seen.emplace(animator->Live().CurrentState());
        }
        EXPECT_TRUE(seen.contains("Run")) << c.pooled;
        EXPECT_TRUE(seen.contains("attack0")) << c.pooled << ": no blow shown";
        unit.Hurt({}, SandboxItem::kKillDamage);
        frames.Step(15);
        // A cross-fade under way finishes first; the death follows it.
        const auto inDeath = [&] {
            return animator->Live().CurrentState() == "Death" ||
                   animator->Live().NextState() == "Death";
        };
        EXPECT_TRUE(inDeath()) << c.pooled << " in " << animator->Live().CurrentState();
        // With the 15 frames above, this check falls 10 frames before the recycle delay ends, and
        // the 20 frames below carry it 10 past the end. The delay must be longer than 25 frames
        // for the sum to work.
        frames.Step(static_cast<int>(SandboxItem::kRecycleDelay * 60.0) - 25);
        EXPECT_TRUE(placed->ActiveSelf()) << c.pooled << ": recycled before its death was shown";
        // Each case uses a pool name of its own, so the count goes from 0 to 1 without units of an
        // earlier case in it.
        EXPECT_EQ(Tarnok::PoolMgr::Instance().Queued(c.pooled), 0u) << c.pooled;
        frames.Step(20);
        EXPECT_EQ(Tarnok::PoolMgr::Instance().Queued(c.pooled), 1u) << c.pooled;
    }
}

TEST_F(GameFixture, ADrivenShipLostOpensTheDeathPopupOnce) {
    struct Case {
        const char* how;
        bool hurt;  // else parked by an erase
    };
    for (const Case c : {Case{"hurt to 0", true}, Case{"erased", false}}) {
        LoadGame();
        Ship& ship = ShipOf("ShipPlain");
        IntoZone(*ship.Object().Parent());
        Press("Enter");
        ASSERT_TRUE(ship.driving) << c.how;
        // Called only to take away the notices sent so far, so that the count below covers the
        // loss alone.
        Notices();
        if (c.hurt) {
            // One hit of 60 must leave the ship whole. The three together, 180, must destroy it,
            // and a hit landing after the loss must not announce it a second time.
            ship.Hurt(60);
            EXPECT_EQ(State("popup"), "NONE") << c.how;
            ship.Hurt(60);
            ship.Hurt(60);
        } else {
            // The holder goes to the pool with the ship in it and Hurt is never called, so the
            // loss has to be noticed without any damage.
            Tarnok::PoolMgr::Instance().Push(*ship.Object().Parent());
        }
        frames.Step(2);
        const std::vector<int> sent = Notices();
        // Notice 3 goes out with the death popup; counting it shows that the popup opened once,
        // which the state alone could not tell.
        EXPECT_EQ(std::count(sent.begin(), sent.end(), 3), 1) << c.how;
        EXPECT_EQ(State("popup"), "DEATH") << c.how;
        EXPECT_EQ(State("controls"), "NONE") << c.how;
        // The rider never walked out of the zone, yet a lost ship must take its handlers off the
        // canvas.
        EXPECT_EQ(Canvas().HandlerCount(), 0u) << c.how;
        EXPECT_FALSE(ship.driving) << c.how;
    }
}

}  // namespace
}  // namespace Classic::testing

// The smaller free-roam pieces in the Game scene: bot planets, the fail zone by mode, the Battle
// pickups by team, the view setting on the camera and the crosshair's roll.
#include <gtest/gtest.h>

#include "GameFixture.h"
#include "classic/Character_Movement.h"
#include "classic/EnergyTool.h"
#include "classic/StarLink.h"
#include "classic/Weapon.h"
#include "classic/game/CheatTool.h"
#include "classic/game/CrosshairTool.h"
#include "classic/game/GameFailTool.h"
#include "classic/game/HolderTrigger.h"
#include "classic/game/PlanetMgr.h"
#include "classic/sandbox/SandboxItem.h"
#include "engine/physics/Colliders.h"
#include "engine/render/CameraView.h"

namespace Classic::testing {
namespace {

// These tests load the Game scene, walk the player into zones or press the canvas controls, and
// check how the smaller pieces react. The component declared here stands in for the star link and
// counts its Game_Over calls, which lets the fail zone be tested without a real star run. Several
// pieces read their mode, team or type on their first frame, so those values are set before the
// frame is stepped. Tests that loop over cases mostly reload the scene, which gives each case
// fresh objects.
class RecordingStar final : public engine::ComponentOf<RecordingStar, StarLink> {
public:
    int gameOvers = 0;
    void Game_Over(bool) override { ++gameOvers; }
};

// Skips empty references and returns true for an empty list, so callers check the number of bots
// before relying on the answer.
bool AllFighting(const PlanetMgr& planet) {
    for (const engine::Ref<SandboxItem>& bot : planet.items) {
        if (bot && !bot->fighting) return false;
    }
    return true;
}

TEST_F(GameFixture, PlanetWakesItsBotsOnceAndStopsThemWhenThePlayerLeaves) {
    LoadGame();
    engine::GameObject& zone = Must(MapRoot()->FindChild("Planet"), "planet");
    PlanetMgr& planet = Must(zone.Get<PlanetMgr>(), "PlanetMgr");
    const glm::vec3 home = Player().Position();
    EXPECT_TRUE(planet.items.empty());
    WalkPlayer(zone.Position() + glm::vec3(0, 2, 0));
    // Entering the zone creates one bot for each point; until then the list is empty.
    ASSERT_EQ(planet.items.size(), planet.points.size());
    EXPECT_TRUE(AllFighting(planet));
    for (const engine::Ref<SandboxItem>& bot : planet.items)
        EXPECT_EQ(bot->planetMgr.Get(), &planet);
    WalkPlayer(home);
    // Leaving stops the bots but keeps them in the list, which is why the second visit can wake
    // the same ones.
    EXPECT_FALSE(planet.items.front()->fighting);
    // Back in: the same bots fight again, none are added.
    WalkPlayer(zone.Position() + glm::vec3(0, 2, 0));
    EXPECT_EQ(planet.items.size(), planet.points.size());
    EXPECT_TRUE(AllFighting(planet));
    // A recycled bot leaves the list.
    planet.items.front()->Recycle();
    // Recycling takes the bot out of its planet's list by itself, so references to list elements
    // must not be held across that call.
    EXPECT_EQ(planet.items.size(), planet.points.size() - 1);
}

TEST_F(GameFixture, FailZoneHurtsInStarAndBattleAndEndsOnlyStar) {
    struct Case {
        GAMEMODE mode;
        int health;
        int gameOvers;
    };
    // Star loses the health and ends the run, Battle loses only the health, and Sandbox leaves the
    // player untouched at 100.
    for (const Case c : {Case{GAMEMODE::Star, 0, 1}, Case{GAMEMODE::Battle, 0, 0},
                         Case{GAMEMODE::Sandbox, 100, 0}}) {
        LoadGame();
        RecordingStar* star = engine.CreateObject("Star")->Add<RecordingStar>();
        PlayerActor::Current()->SetHealth(100);
        engine::GameObject* fail = engine.CreateObject("FailZone");
        // The box reaches 3 units from its centre, so at a distance of 40 the player starts well
        // outside and has to walk in to trigger it.
        fail->SetPosition(Player().Position() + glm::vec3(0, 0, 40));
        engine::BoxCollider* box = fail->Add<engine::BoxCollider>();
        box->SetCenterAndSize({0, 0, 0}, {6, 6, 6});
        box->SetTrigger(true);
        fail->Add<GameFailTool>()->mode = c.mode;
        frames.Step();
        WalkPlayer(fail->Position());
        EXPECT_EQ(PlayerActor::Current()->Health(), c.health) << GameModeName(c.mode);
        EXPECT_EQ(star->gameOvers, c.gameOvers) << GameModeName(c.mode);
    }
}

TEST_F(GameFixture, BattlePickupsExistOnlyForTheirTeam) {
    LoadGame();
    struct Case {
        HOLDER_TYPE type;
        int team;
        bool shown;
    };
    for (const Case c : {Case{HOLDER_TYPE::WEAPON, 0, true}, Case{HOLDER_TYPE::WEAPON, 1, false},
                         Case{HOLDER_TYPE::ENERGY, 0, false}, Case{HOLDER_TYPE::ENERGY, 1, true},
                         Case{HOLDER_TYPE::JETPACK, 1, true}}) {
        // Set before the pickup exists, because the pickup decides on its first frame whether it
        // stays active for this team.
        DataMgr::BattleTeamIndex = c.team;
        engine::GameObject* object = engine.CreateObject("BattlePickup");
        HolderTrigger* pickup = object->Add<HolderTrigger>();
        pickup->type = c.type;
        pickup->mode = GAMEMODE::Battle;
        frames.Step();
        EXPECT_EQ(object->ActiveSelf(), c.shown) << static_cast<int>(c.type) << " team " << c.team;
        // Removes the pickup before the next case, so two of them never stand in the same spot.
        engine.Destroy(object);
    }
}

TEST_F(GameFixture, CameraFieldOfViewFollowsTheViewSetting) {
    DataMgr::SetView(4);
    LoadGame();
    const engine::CameraView* camera = engine::CameraView::Main(engine);
    ASSERT_NE(camera, nullptr);
    // The field of view is 50 plus the setting: 4 gives 54 and 9 gives 59. The first value is set
    // before the scene loads, the second while it runs, so both the start value and a live change
    // are covered.
    EXPECT_FLOAT_EQ(camera->fieldOfView, 54.0f);
    DataMgr::SetView(9);
    frames.Step(2);
    EXPECT_FLOAT_EQ(camera->fieldOfView, 59.0f);
}

TEST_F(GameFixture, CrosshairRollsWithTheDrivenShip) {
    LoadGame();
    Ship& ship = ShipOf("ShipPlain");
    IntoZone(Must(ship.Object().Parent(), "ship holder"));
    Press("Enter");
    ASSERT_TRUE(ship.driving);
    ASSERT_TRUE(ui.PointerDown("ShipLeft"));
    frames.RunFor(0.5);
    ASSERT_TRUE(ui.PointerUp("ShipLeft"));
    // Read at the moment of release, after half a second of steering left has tilted the ship by
    // about 20 degrees.
    const float roll = ship.Object().LocalEulerAngles().z;
    EXPECT_NEAR(roll, 20.0f, 1.0f);
    frames.Step(2);
    const engine::GameObject& line = Must(Canvas().crosshair->line.Get(), "crosshair line");
    // Compared with the roll from two frames earlier, so the ship must keep its tilt after the
    // button is released, and the line must have caught up with it.
    EXPECT_NEAR(line.LocalEulerAngles().z, roll, 0.01f);
    Press("Exit");
    frames.Step(2);
    // Leaving the ship has to clear the crosshair's reference, or the line would go on following a
    // ship nobody drives.
    EXPECT_EQ(Canvas().crosshair->ship.Get(), nullptr);
}

}  // namespace
}  // namespace Classic::testing

namespace Classic::testing {
namespace {

TEST_F(GameFixture, CheatPanelSwitchesTheRulesItNames) {
    LoadGame();
    ASSERT_NE(CheatTool::Install(engine), nullptr);
    frames.Step();
    Press("Cheat");
    EXPECT_TRUE(ui.SetToggle("CheatSpeed", true)) << ui.LastProblem();
    EXPECT_TRUE(ui.SetToggle("CheatDamage", true)) << ui.LastProblem();
    EXPECT_TRUE(CheatTool::Speed());
    EXPECT_TRUE(Character_Movement::CheatSpeed);
    EXPECT_TRUE(Weapon::CheatDamage);
    // Guards against one switch turning on another: the jetpack rule was not touched and must stay
    // off.
    EXPECT_FALSE(EnergyTool::CheatJetpack);
    // A ship flies at 100 with the speed switch on.
    Ship& ship = ShipOf("ShipPlain");
    IntoZone(Must(ship.Object().Parent(), "ship holder"));
    Press("Enter");
    const glm::vec3 start = ship.Object().Position();
    ASSERT_TRUE(ui.HoldJoystick("ShipStick", {0.0f, 1.0f}));
    frames.RunFor(0.5);
    ui.PointerUp(0);
    // Half a second at speed 100 makes 50 units; the tolerance of 2 allows for the frames at
    // either end.
    EXPECT_NEAR(glm::distance(ship.Object().Position(), start), 50.0f, 2.0f);
    // The switches are static and would stay on for later tests in the same process, so they are
    // turned off through the panel, which checks that direction too.
    EXPECT_TRUE(ui.SetToggle("CheatSpeed", false)) << ui.LastProblem();
    EXPECT_TRUE(ui.SetToggle("CheatDamage", false)) << ui.LastProblem();
    EXPECT_FALSE(Character_Movement::CheatSpeed);
    EXPECT_FALSE(Weapon::CheatDamage);
}

}  // namespace
}  // namespace Classic::testing

namespace Classic::testing {
namespace {

TEST_F(GameFixture, VehiclesAndPickupsPlayTheirSoundsOnlyWithVolume) {
    struct Case {
        int volume;
        bool heard;
    };
    for (const Case c : {Case{80, true}, Case{0, false}}) {
        LoadGame();
        DataMgr::SetVolume(c.volume);
        // Forgets the sounds of loading the scene, so that what is counted below comes from the
        // actions of this pass.
        audio->ClearEvents();
        Ship& ship = ShipOf("ShipPowered");
        // Set by hand, so that entering does not depend on the unlocking step.
        ship.unlocked = true;
        IntoZone(Must(ship.Object().Parent(), "ship holder"));
        Press("Enter");
        Canvas().Event_Click("NitroDown");
        Canvas().Event_Click("ShootDown");
        frames.Step();
        Canvas().Event_Click("ShootUp");
        // The player has to be out of the ship before entering the turret, since both use the same
        // "Enter" button.
        Press("Exit");
        Turret& turret = TurretOf();
        turret.unlocked = true;
        IntoZone(turret.Object());
        Press("Enter");
        Canvas().Event_Click("ShootDown");
        frames.Step();
        Must(Must(MapRoot()->FindChild("Pickup_JETPACK"), "pickup").Get<HolderTrigger>(), "holder")
            .Pickup();
        // Reduces the count to yes or no, because a held control may start its sound more than
        // once. The kind matters as well: engine, sprint and beam are played as running sounds,
        // gun and pickup as one-shots.
        const auto heard = [&](engine::AudioEventKind kind, const char* clip) {
            return audio->Count(kind, clip) > 0;
        };
        EXPECT_EQ(heard(engine::AudioEventKind::Play, "game_engine"), c.heard) << c.volume;
        EXPECT_EQ(heard(engine::AudioEventKind::Play, "game_sprint"), c.heard) << c.volume;
        EXPECT_EQ(heard(engine::AudioEventKind::OneShot, "game_ship_gun"), c.heard) << c.volume;
        EXPECT_EQ(heard(engine::AudioEventKind::Play, "game_beam"), c.heard) << c.volume;
        EXPECT_EQ(heard(engine::AudioEventKind::OneShot, "game_pickup"), c.heard) << c.volume;
    }
}

}  // namespace
}  // namespace Classic::testing

// The trigger rules the game rules are written for: switching a collider, a controller or their
// object off leaves its triggers and contacts silently, switching it on again inside reports a
// fresh enter, destroying reports the exit; and the layer matrix belongs to a scene.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "PhysicsScene.h"
#include "engine/physics/CharacterController.h"

namespace engine {
namespace {

using testing::ContactRecorder;
using testing::HookRecords;
using testing::Of;
using testing::PhysicsScene;
using testing::Walker;
using testing::WalkScene;

std::size_t Count(const HookRecords& log, const std::string& self, ContactKind kind) {
    return Of(log, self, kind).size();
}

/// A static trigger zone of 4 × 4 × 4 centred at `at`, recording its hooks.
GameObject* Zone(PhysicsScene& s, HookRecords& log, std::string name, glm::vec3 at) {
    GameObject* zone = s.t.engine.CreateObject(std::move(name));
    zone->SetPosition(at);
    auto* box = zone->Add<BoxCollider>();
    box->SetSize(glm::vec3(4.0f));
    box->SetTrigger(true);
    zone->Add<ContactRecorder>(&log);
    return zone;
}

// A crate resting inside a zone is switched off in each of the ways a game does it, then on
// again, then destroyed.
TEST(TriggerRules, SwitchedOffInsideAZoneLeavesSilentlyAndOnAgainEntersAfresh) {
    struct Case {
        const char* what;
        std::function<void(GameObject& crate, bool on)> switchTo;
    };
    const Case cases[] = {
        {"collider disabled",
         [](GameObject& crate, bool on) {
             crate.FindChild("Shell")->Get<BoxCollider>()->SetEnabled(on);
         }},
        {"collider's object deactivated",
         [](GameObject& crate, bool on) { crate.FindChild("Shell")->SetActive(on); }},
        {"the body's object deactivated", [](GameObject& crate, bool on) { crate.SetActive(on); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PhysicsScene s;
        HookRecords log;
        s.Ground();
        Zone(s, log, "Zone", {0.0f, 2.0f, 0.0f});
        GameObject* crate = s.t.engine.CreateObject("Crate");
        crate->SetPosition({0.0f, 0.5f, 0.0f});
        // Held still: a dynamic body whose only collider is off would fall out of the zone.
        crate->Add<RigidBody>()->SetKinematic(true);
        GameObject* shell = s.t.engine.CreateObject("Shell", crate);
        shell->Add<BoxCollider>();
        shell->Add<ContactRecorder>(&log);
        s.RunFor(0.5);
        ASSERT_EQ(Count(log, "Zone", ContactKind::TriggerEnter), 1u);
        ASSERT_EQ(Count(log, "Shell", ContactKind::TriggerEnter), 1u);

        c.switchTo(*crate, false);
        s.RunFor(0.5);
        EXPECT_EQ(Count(log, "Zone", ContactKind::TriggerExit), 0u);
        EXPECT_EQ(Count(log, "Shell", ContactKind::TriggerExit), 0u);
        const std::size_t stays = Count(log, "Zone", ContactKind::TriggerStay);
        s.RunFor(0.2);
        EXPECT_EQ(Count(log, "Zone", ContactKind::TriggerStay), stays) << "it left";

        c.switchTo(*crate, true);
        s.RunFor(0.3);
        EXPECT_EQ(Count(log, "Zone", ContactKind::TriggerEnter), 2u);
        EXPECT_EQ(Count(log, "Shell", ContactKind::TriggerEnter), 2u);
        EXPECT_EQ(Count(log, "Zone", ContactKind::TriggerExit), 0u);

        // Switched off and destroyed in one frame: the destruction reports the exit.
        c.switchTo(*crate, false);
        s.t.engine.Destroy(crate);
        s.RunFor(0.1);
        ASSERT_EQ(Count(log, "Zone", ContactKind::TriggerExit), 1u);
        EXPECT_FALSE(Of(log, "Zone", ContactKind::TriggerExit)[0].other);
    }
}

TEST(TriggerRules, DestroyingAColliderInsideAZoneReportsItsExit) {
    PhysicsScene s;
    HookRecords log;
    s.Ground();
    Zone(s, log, "Zone", {0.0f, 2.0f, 0.0f});
    GameObject* crate = s.Box("Crate", {0.0f, 0.5f, 0.0f});
    s.RunFor(0.3);
    s.t.engine.Destroy(crate);
    s.RunFor(0.1);
    EXPECT_EQ(Count(log, "Zone", ContactKind::TriggerExit), 1u);
}

// The same for solid contacts: a box resting on the ground, hidden and shown again.
TEST(TriggerRules, ContactsEndSilentlyOnSwitchOffAndBeginAfreshOnSwitchOn) {
    PhysicsScene s;
    HookRecords log;
    s.Ground()->Add<ContactRecorder>(&log);
    GameObject* box = s.Box("Box", {0.0f, 0.5f, 0.0f});
    s.RunFor(0.3);
    ASSERT_EQ(Count(log, "Ground", ContactKind::ContactEnter), 1u);
    box->SetActive(false);
    s.RunFor(0.3);
    EXPECT_EQ(Count(log, "Ground", ContactKind::ContactExit), 0u);
    box->SetActive(true);
    s.RunFor(0.3);
    EXPECT_EQ(Count(log, "Ground", ContactKind::ContactEnter), 2u);
    EXPECT_EQ(Count(log, "Ground", ContactKind::ContactExit), 0u);
}

TEST(TriggerRules, AZoneThatAsksForExitsOnSwitchOffGetsThem) {
    PhysicsScene s;
    HookRecords log;
    s.Ground();
    GameObject* zone = Zone(s, log, "Zone", {0.0f, 2.0f, 0.0f});
    zone->Get<BoxCollider>()->SetExitOnSwitchOff(true);
    GameObject* crate = s.Box("Crate", {0.0f, 0.5f, 0.0f});
    s.RunFor(0.3);
    crate->SetActive(false);
    s.RunFor(0.1);
    EXPECT_EQ(Count(log, "Zone", ContactKind::TriggerExit), 1u);
    // A copy of the zone asks the same.
    GameObject* copy = s.t.engine.Instantiate(*zone);
    const BoxCollider* copied = copy != nullptr ? copy->Get<BoxCollider>() : nullptr;
    ASSERT_NE(copied, nullptr);
    EXPECT_TRUE(copied->ExitsOnSwitchOff());
}

// A player hidden while riding: it stays "in" the car's zone, and shown again there it enters
// afresh; only walking out of the zone reports the exit.
TEST(TriggerRules, ARiderHiddenAndShownInsideTheCarsZoneNeverLeavesIt) {
    WalkScene s;
    HookRecords log;
    GameObject* car = Zone(s, log, "CarZone", {4.0f, 2.0f, 0.0f});
    car->Add<RigidBody>()->SetKinematic(true);
    s.player->Add<ContactRecorder>(&log);
    s.walker->heading = {1.0f, 0.0f, 0.0f};
    s.t.frames.StepUntil([&] { return Count(log, "CarZone", ContactKind::TriggerEnter) == 1; },
                         300);
    ASSERT_EQ(Count(log, "Player", ContactKind::TriggerEnter), 1u);
    // Gets in: hidden, the car drives off a little, the player is shown again beside its seat.
    s.walker->heading = glm::vec3(0.0f);
    s.player->SetActive(false);
    for (int i = 0; i < 30; ++i) {
        car->SetPosition(car->Position() + glm::vec3(0.0f, 0.0f, 0.05f));
        s.t.frames.Step();
    }
    EXPECT_EQ(Count(log, "CarZone", ContactKind::TriggerExit), 0u);
    s.player->SetPosition(car->Position() + glm::vec3(0.5f, -2.0f, 0.0f));
    s.player->SetActive(true);
    s.RunFor(0.3);
    EXPECT_EQ(Count(log, "CarZone", ContactKind::TriggerEnter), 2u);
    EXPECT_EQ(Count(log, "Player", ContactKind::TriggerEnter), 2u);
    EXPECT_EQ(Count(log, "CarZone", ContactKind::TriggerExit), 0u);
    // Gets out and walks away.
    s.walker->heading = {1.0f, 0.0f, 0.0f};
    s.RunFor(2.0);
    EXPECT_EQ(Count(log, "CarZone", ContactKind::TriggerExit), 1u);
    EXPECT_EQ(Count(log, "Player", ContactKind::TriggerExit), 1u);
}

/// A portal as the game writes one: the player entering it while no trip is under way starts
/// one; every other portal then switches the player's controller off, moves it onto itself and
/// switches it on again. Leaving a portal ends the trip.
class Portal final : public ComponentOf<Portal> {
public:
    std::vector<Portal*>* all = nullptr;
    bool portaling = false;
    int* trips = nullptr;

    void OnTriggerEnter(const Contact& c) override {
        if (portaling || c.other.Get() == nullptr || c.other->Name() != "Player") return;
        ++*trips;
        for (Portal* p : *all)
            p->portaling = true;
        for (Portal* p : *all) {
            if (p == this) continue;
            GameObject& player = *c.other.Get();
            auto* controller = player.Get<CharacterController>();
            controller->SetEnabled(false);
            player.SetPosition(p->Object().Position() + glm::vec3(0.0f, -2.0f, 0.0f));
            controller->SetEnabled(true);
        }
    }
    void OnTriggerExit(const Contact&) override {
        for (Portal* p : *all)
            p->portaling = false;
    }
};

TEST(TriggerRules, APortalTripLandsInTheOtherPortalWithoutBouncingBack) {
    WalkScene s;
    HookRecords log;
    std::vector<Portal*> portals;
    int trips = 0;
    for (const auto& [name, at] : {std::pair{"PortalA", glm::vec3(4.0f, 2.0f, 0.0f)},
                                   std::pair{"PortalB", glm::vec3(4.0f, 2.0f, 20.0f)}}) {
        Portal* p = Zone(s, log, name, at)->Add<Portal>();
        p->all = &portals;
        p->trips = &trips;
        portals.push_back(p);
    }
    s.walker->heading = {1.0f, 0.0f, 0.0f};
    s.t.frames.StepUntil([&] { return trips == 1; }, 300);
    ASSERT_EQ(trips, 1);
    s.walker->heading = glm::vec3(0.0f);
    s.RunFor(1.0);
    EXPECT_EQ(trips, 1) << "bounced back";
    EXPECT_NEAR(s.player->Position().z, 20.0f, 0.5f);
    EXPECT_EQ(Count(log, "PortalA", ContactKind::TriggerExit), 0u);
    EXPECT_EQ(Count(log, "PortalB", ContactKind::TriggerEnter), 1u);
    EXPECT_TRUE(portals[1]->portaling);
    // Walking out of the portal it landed in ends the trip.
    s.walker->heading = {-1.0f, 0.0f, 0.0f};
    s.RunFor(2.0);
    EXPECT_EQ(Count(log, "PortalB", ContactKind::TriggerExit), 1u);
    EXPECT_FALSE(portals[0]->portaling);
    EXPECT_EQ(trips, 1);
}

TEST(TriggerRules, EachSceneStartsFromTheDefaultLayerMatrix) {
    PhysicsScene s;
    bool ignoredWhileFirstRan = false;
    s.t.engine.Scenes().Register("First", [](Engine& e) {
        PhysicsService::Of(e).IgnoreLayerCollision(3, 4);
        PhysicsService::Of(e).World().SetLayerCollision(5, 5, false);
    });
    s.t.engine.Scenes().Register("Second", [](Engine&) {});
    s.t.engine.Scenes().LoadNow("First");
    s.RunFor(0.1);
    ignoredWhileFirstRan =
        !s.physics.World().LayersCollide(3, 4) && !s.physics.World().LayersCollide(5, 5);
    EXPECT_TRUE(ignoredWhileFirstRan) << "the builder's settings hold for its scene";
    s.t.engine.Scenes().Load("Second");
    s.RunFor(0.1);
    EXPECT_EQ(s.t.engine.Scenes().ActiveName(), "Second");
    EXPECT_TRUE(s.physics.World().LayersCollide(3, 4));
    EXPECT_TRUE(s.physics.World().LayersCollide(5, 5));
}

}  // namespace
}  // namespace engine

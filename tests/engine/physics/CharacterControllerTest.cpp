/*
 * Runs the CharacterController component in a small scene and compares three views of it: where
 * its object stands, where the physics world keeps its capsule, and what ray casts and contact
 * hooks report. A walker on the same object supplies the movement, so a test sets a heading,
 * advances simulated time and checks the distance covered. The expected distances rest on a
 * walking speed of 3 m/s unless a test changes it.
 */
#include <gtest/gtest.h>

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

TEST(CharacterController, WalksOverAStepAndIsGroundedWithItsObjectOnTheCapsule) {
    WalkScene s;
    GameObject* step = s.t.engine.CreateObject("Step");
    // A centre at 0.125 with a height of 0.25 rests the step on the ground with its top at 0.25;
    // it spans x from 3 to 5.
    step->SetPosition({4.0f, 0.125f, 0.0f});
    step->Add<BoxCollider>()->SetSize({2.0f, 0.25f, 4.0f});

    s.RunFor(0.5);  // drops onto the ground
    EXPECT_TRUE(s.controller->IsGrounded());
    EXPECT_NEAR(s.player->Position().y, 0.0f, 0.03f);

    s.walker->heading = {1.0f, 0.0f, 0.0f};
    // The peak is kept over all frames, so a hop above the step would show even if the player had
    // come down again.
    float highest = 0.0f;
    s.t.frames.StepUntil(
        [&] {
            highest = std::max(highest, s.player->Position().y);
            return s.player->Position().x > 4.0f;
        },
        200);
    EXPECT_NEAR(highest, 0.25f, 0.04f);  // went up the step
    EXPECT_TRUE(s.controller->IsGrounded());
    // The object stands where the capsule is.
    const glm::vec3 capsule = s.physics.World().ControllerPosition(s.controller->Id());
    // The capsule sits at an offset of center from the object, so that offset is taken off before
    // comparing.
    EXPECT_NEAR(glm::distance(capsule - s.controller->center, s.player->Position()), 0.0f, 1e-5f);
    EXPECT_NEAR(s.controller->Velocity().x, 3.0f, 0.05f);

    // One second at 3 m/s leads from x = 4 to about 7, beyond the step's end at 5.
    s.RunFor(1.0);  // on past the step and down again
    EXPECT_GT(s.player->Position().x, 6.5f);
    EXPECT_NEAR(s.player->Position().y, 0.0f, 0.03f);
    EXPECT_TRUE(s.controller->IsGrounded());
}

TEST(CharacterController, DisabledItStaysAndTeleportsToWhereItsObjectIsPut) {
    WalkScene s;
    s.RunFor(0.5);
    s.walker->heading = {1.0f, 0.0f, 0.0f};
    // With the walker off, the explicit Move below is the only request that could shift the
    // player.
    s.walker->SetEnabled(false);
    s.controller->SetEnabled(false);
    EXPECT_EQ(s.controller->Move({1.0f, 0.0f, 0.0f}), kCollidedNone);
    EXPECT_NEAR(s.player->Position().x, 0.0f, 1e-6f);
    // Nothing finds it while it is off.
    const auto down = s.physics.Queries().RayCast({0.0f, 5.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, 10.0f);
    ASSERT_TRUE(down.has_value());
    EXPECT_EQ(s.physics.ObjectOf(down->hit), s.t.engine.FindObject("Ground"));

    // Placed while the controller is off and 3 m up, so enabling has to pick up the new spot. Then
    // 1.5 s at 3 m/s leads from x = 8 to about 12.5.
    s.player->SetPosition({8.0f, 3.0f, -2.0f});
    s.controller->SetEnabled(true);
    s.walker->SetEnabled(true);
    s.RunFor(1.5);
    EXPECT_NEAR(s.player->Position().z, -2.0f, 1e-4f);
    EXPECT_GT(s.player->Position().x, 11.0f);  // walked on from the new spot
    EXPECT_NEAR(s.player->Position().y, 0.0f, 0.03f);
    const auto hit = s.physics.Queries().RayCast(s.player->Position() + glm::vec3(0, 5, 0),
                                                 {0.0f, -1.0f, 0.0f}, 10.0f);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(s.physics.ObjectOf(hit->hit), s.player);
    EXPECT_EQ(s.physics.ColliderComponentOf(hit->hit), s.controller);
}

TEST(CharacterController, TriggersItWalksThroughTellBothObjects) {
    WalkScene s;
    HookRecords log;
    GameObject* zone = s.t.engine.CreateObject("Zone");
    // The zone covers x from 2.5 to 3.5. The player starts at 0 and gets about 7.5 m in 2.5 s, so
    // it leaves again and the exit is recorded too.
    zone->SetPosition({3.0f, 1.0f, 0.0f});
    auto* volume = zone->Add<BoxCollider>();
    volume->SetSize({1.0f, 2.0f, 4.0f});
    volume->SetTrigger(true);
    zone->Add<ContactRecorder>(&log);
    // Both recorders write to one log; the checks tell them apart by the name of the receiving
    // object.
    s.player->Add<ContactRecorder>(&log);

    s.RunFor(0.3);
    s.walker->heading = {1.0f, 0.0f, 0.0f};
    s.RunFor(2.5);
    EXPECT_GT(s.player->Position().x, 6.0f);  // walked through, not stopped
    for (const auto& [self, other] : {std::pair{"Zone", s.player}, std::pair{"Player", zone}}) {
        SCOPED_TRACE(self);
        // An assert, because indexing [0] below needs a record to be there.
        ASSERT_EQ(Of(log, self, ContactKind::TriggerEnter).size(), 1u);
        ASSERT_EQ(Of(log, self, ContactKind::TriggerExit).size(), 1u);
        EXPECT_EQ(Of(log, self, ContactKind::TriggerEnter)[0].other, other);
        EXPECT_FALSE(Of(log, self, ContactKind::TriggerStay).empty());
    }
}

ControllerId IdOf(const GameObject& object) {
    const auto* controller = object.Get<CharacterController>();
    return controller != nullptr ? controller->Id() : ControllerId{};
}

TEST(CharacterController, CopiesWalkWithTheirOwnCapsules) {
    PhysicsScene s;
    s.Ground();
    GameObject* npc = s.t.engine.CreateTemplate("Npc");
    auto* original = npc->Add<CharacterController>();
    original->radius = 0.3f;
    npc->Add<Walker>()->heading = {0.0f, 0.0f, 1.0f};
    // Instantiate takes the template's Walker and returns the copy's one, which leads to the new
    // object. {1, 0, 0, 0} is the identity rotation, w first.
    Walker* walkerA = s.t.engine.Instantiate(*npc->Get<Walker>(), {0, 0.2f, 0}, {1, 0, 0, 0});
    Walker* walkerB = s.t.engine.Instantiate(*npc->Get<Walker>(), {5, 0.2f, 0}, {1, 0, 0, 0});
    ASSERT_TRUE(walkerA != nullptr && walkerB != nullptr);
    // Set on one copy only: in 1 s A covers 3 m and B 1 m, so the speed is not shared.
    walkerB->speed = 1.0f;
    const GameObject* a = &walkerA->Object();
    const GameObject* b = &walkerB->Object();
    EXPECT_FALSE(original->Id());
    EXPECT_TRUE(IdOf(*a));
    EXPECT_NE(IdOf(*a), IdOf(*b));
    s.RunFor(1.0);
    EXPECT_NEAR(a->Position().z, 3.0f, 0.15f);
    EXPECT_NEAR(b->Position().z, 1.0f, 0.1f);
    EXPECT_NEAR(b->Position().x, 5.0f, 1e-4f);
}

}  // namespace
}  // namespace engine

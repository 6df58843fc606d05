/*
 * Drives a capsule controller directly through PhysicsWorld, with no scene or components, and
 * checks how it lands, climbs, slides, meets triggers and respects layers. The fixture owns one
 * world and one controller, and Walk feeds it a fixed displacement per move, each followed by a
 * world step. Tests that loop over cases either rebuild the world or put the capsule back first,
 * so no case starts from the result of the one before. Heights are read at the capsule's centre,
 * so standing on the ground means y = 1.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/physics/PhysicsWorld.h"

namespace engine {
namespace {

constexpr float kDt = 0.02f;
constexpr float kFall = -0.05f;  // a capped fall speed of 2.5 m/s, as a rule would feed it

// Takes two opposite corners and turns them into size and centre: the ground's y range of -1 to 0
// becomes height 1 at centre -0.5. A rotation turns the box about that centre, so the corners are
// those of the box before it is turned.
ColliderId StaticBox(PhysicsWorld& world, glm::vec3 lo, glm::vec3 hi,
                     glm::quat rotation = {1, 0, 0, 0}) {
    ColliderDesc d;
    d.size = hi - lo;
    d.position = (lo + hi) * 0.5f;
    d.rotation = rotation;
    return world.CreateCollider(d);
}

class CharacterMotion : public ::testing::Test {
protected:
    void SetUp() override { Reset(); }
    /// A fresh world: a ground whose top is y = 0 and the capsule standing over the origin.
    void Reset() {
        // Replacing the world destroys the old one with all its colliders. Ids from before are
        // then stale, which is why the controller is created again below.
        worldOwner = std::make_unique<PhysicsWorld>();
        StaticBox(world(), {-50.0f, -1.0f, -50.0f}, {50.0f, 0.0f, 50.0f});
        ControllerDesc d;
        // Half of the 2 m height lies below the centre, so the feet start 0.2 m above the ground.
        // At 0.05 m of fall per move that takes about four moves.
        d.position = {0.0f, 1.2f, 0.0f};
        d.radius = 0.4f;
        d.height = 2.0f;
        d.stepOffset = 0.3f;
        d.slopeLimitDegrees = 45.0f;
        controller = world().CreateController(d);
    }
    /// Walks along `direction` at 2.5 m/s for `moves` fixed steps, falling as it goes.
    void Walk(glm::vec3 direction, int moves) {
        for (int i = 0; i < moves; ++i) {
            // Move takes a displacement, not a speed: 0.05 m per 0.02 s step is 2.5 m/s, and 20
            // moves make 1 m. The direction has to be of unit length for that to hold; a zero
            // vector only lets the capsule fall.
            world().Move(controller, direction * 0.05f + glm::vec3(0.0f, kFall, 0.0f));
            world().Step(kDt);
        }
    }
    glm::vec3 Position() { return world().ControllerPosition(controller); }

    PhysicsWorld& world() { return *worldOwner; }

    std::unique_ptr<PhysicsWorld> worldOwner;
    // Belongs to the current world only and has to be set anew whenever worldOwner is replaced.
    ControllerId controller;
};

TEST_F(CharacterMotion, SettlesOnTheGroundAndReportsGrounded) {
    EXPECT_FALSE(world().IsGrounded(controller));
    Walk(glm::vec3(0.0f), 10);
    EXPECT_TRUE(world().IsGrounded(controller));
    EXPECT_NEAR(Position().y, 1.0f, 0.03f);
    // The capsule already rests on the ground, so a further push down has to be reported as a hit
    // from below. The result is a bit mask, hence the test with &.
    const std::uint32_t flags = world().Move(controller, {0.0f, kFall, 0.0f});
    EXPECT_TRUE(flags & kCollidedBelow);
}

TEST_F(CharacterMotion, ClimbsALedgeUpToItsStepOffsetButNotAHigherOne) {
    struct Case {
        float ledge;
        bool climbs;
    };
    // 0.35 lies between the step offset and the radius: the round bottom must not ride up it.
    for (const Case c : {Case{0.25f, true}, Case{0.35f, false}, Case{0.6f, false}}) {
        Reset();
        // The ledge's face is at x = 2, and 80 moves would carry the capsule to 4, so it either
        // stands on top by then or was stopped.
        StaticBox(world(), {2.0f, 0.0f, -5.0f}, {8.0f, c.ledge, 5.0f});
        Walk({1.0f, 0.0f, 0.0f}, 80);  // 4 m
        if (c.climbs) {
            EXPECT_NEAR(Position().x, 4.0f, 0.1f) << c.ledge;
            EXPECT_NEAR(Position().y, 1.0f + c.ledge, 0.04f) << c.ledge;
            EXPECT_TRUE(world().IsGrounded(controller));
        } else {
            // A blocked capsule stops with its centre one radius before the face, at 1.6.
            EXPECT_NEAR(Position().x, 2.0f - 0.4f, 0.05f) << c.ledge;
            EXPECT_NEAR(Position().y, 1.0f, 0.04f) << c.ledge;
        }
    }
}

TEST_F(CharacterMotion, SlidesAlongAWallItWalksIntoAtAnAngle) {
    StaticBox(world(), {3.0f, 0.0f, -20.0f}, {4.0f, 5.0f, 20.0f});
    // 5 m on the diagonal is 3.54 m along each axis. The wall at x = 3 cuts x off at 2.6, while z
    // should still reach about 3.54.
    Walk(glm::normalize(glm::vec3(1.0f, 0.0f, 1.0f)), 100);  // 5 m diagonally
    EXPECT_NEAR(Position().x, 3.0f - 0.4f, 0.05f);           // against the wall, not in it
    // Everything but the part into the wall was kept: 5 m / sqrt 2 along it, and a little more
    // once the wall blocked x.
    EXPECT_GT(Position().z, 3.4f);
    EXPECT_LT(Position().z, 3.6f);
    EXPECT_TRUE(world().Move(controller, {0.05f, kFall, 0.0f}) & kCollidedSides);
}

TEST_F(CharacterMotion, WalksUpAWalkableSlopeAndStopsAtOneSteeperThanItsLimit) {
    struct Case {
        float degrees;
        bool climbs;
    };
    for (const Case c : {Case{30.0f, true}, Case{60.0f, false}}) {
        Reset();
        const float t = glm::radians(c.degrees);
        const glm::quat tilt = glm::angleAxis(t, glm::vec3(0.0f, 0.0f, 1.0f));
        // A thick slab whose top face rises toward +x from the ground line x = 2.
        const glm::vec3 lowEdgeLocal{-10.0f, 0.5f, 0.0f};
        // Solves for the centre that puts the slab's low upper edge on the line x = 2, y = 0. At
        // 30 degrees the turned edge offset is about (-8.91, -4.57), so the centre lands at about
        // (10.91, 4.57).
        const glm::vec3 centre = glm::vec3(2.0f, 0.0f, 0.0f) - tilt * lowEdgeLocal;
        // Corners are given unrotated; StaticBox finds the same centre as their midpoint and
        // applies the tilt itself.
        StaticBox(world(), centre - glm::vec3(10.0f, 0.5f, 10.0f),
                  centre + glm::vec3(10.0f, 0.5f, 10.0f), tilt);
        Walk({1.0f, 0.0f, 0.0f}, 120);  // 6 m
        if (c.climbs) {
            EXPECT_GT(Position().x, 5.0f) << c.degrees;
            // On the slope: height follows the surface under the capsule.
            EXPECT_GT(Position().y, 1.0f + (Position().x - 2.4f) * std::tan(t) - 0.2f) << c.degrees;
            EXPECT_TRUE(world().IsGrounded(controller));
        } else {
            EXPECT_LT(Position().x, 2.0f) << c.degrees;
            EXPECT_LT(Position().y, 1.3f) << c.degrees;
        }
    }
}

TEST_F(CharacterMotion, ADisabledControllerNeitherMovesNorShowsUpAndTeleportsWhenPlaced) {
    Walk(glm::vec3(0.0f), 5);
    const ColliderId capsule = world().ControllerCollider(controller);
    // Casts anew on each call, so the same ray can be compared before and after the controller is
    // disabled.
    const auto down = [&] {
        return world().RayCast({0.0f, 5.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, 10.0f);
    };
    ASSERT_TRUE(down());
    EXPECT_EQ(down()->hit.collider, capsule);

    world().SetControllerEnabled(controller, false);
    EXPECT_EQ(world().Move(controller, {1.0f, 0.0f, 0.0f}), kCollidedNone);
    EXPECT_NEAR(Position().x, 0.0f, 1e-6f);
    // It stood on the ground a moment ago, so disabling has to drop the grounded state as well.
    EXPECT_FALSE(world().IsGrounded(controller));
    ASSERT_TRUE(down());
    EXPECT_NE(down()->hit.collider, capsule);

    // Set while disabled and 0.1 m above standing height; the five moves below can fall 0.25 m,
    // enough to land.
    world().SetControllerPosition(controller, {10.0f, 1.1f, 0.0f});
    world().SetControllerEnabled(controller, true);
    Walk(glm::vec3(0.0f), 5);
    EXPECT_NEAR(Position().x, 10.0f, 1e-4f);
    EXPECT_TRUE(world().IsGrounded(controller));
}

TEST_F(CharacterMotion, WalkingThroughATriggerReportsEnterStayExitForTheCapsule) {
    ColliderDesc zone;
    zone.size = {1.0f, 3.0f, 4.0f};
    // Spans x from 1.5 to 2.5. With a radius of 0.4 the capsule overlaps it from about x = 1.1 to
    // 2.9, some 36 moves, so there is ample time for stays.
    zone.position = {2.0f, 1.5f, 0.0f};
    zone.trigger = true;
    const ColliderId trigger = world().CreateCollider(zone);
    std::vector<ContactPhase> phases;
    for (int i = 0; i < 100; ++i) {
        world().Move(controller, {0.05f, kFall, 0.0f});
        world().Step(kDt);
        for (const ContactEvent& e : world().Events()) {
            // Also fails if walking on the ground produces an ordinary contact event.
            ASSERT_TRUE(e.trigger);
            ASSERT_EQ(e.From(trigger).other.collider, world().ControllerCollider(controller));
            // Runs of the same phase are folded into one entry, so the number of stays does not
            // matter, but a second enter or exit after a stay would show.
            if (phases.empty() || phases.back() != e.phase) phases.push_back(e.phase);
        }
    }
    EXPECT_EQ(phases, (std::vector<ContactPhase>{ContactPhase::Enter, ContactPhase::Stay,
                                                 ContactPhase::Exit}));
    EXPECT_GT(Position().x, 4.0f);  // triggers never block
}

TEST_F(CharacterMotion, StepOffsetIsExactLedgesJustAboveItAreNeverClimbed) {
    struct Case {
        float stepOffset;
        float ledge;
        bool climbs;
    };
    // One step offset is below the 0.4 radius and one above it. Each is tried with a ledge 0.02
    // lower, then with ledges 0.01 and at least 0.04 higher.
    const Case cases[] = {{0.30f, 0.28f, true}, {0.30f, 0.31f, false}, {0.30f, 0.34f, false},
                          {0.50f, 0.48f, true}, {0.50f, 0.51f, false}, {0.50f, 0.55f, false}};
    for (const Case c : cases) {
        // Built by hand because Reset fixes the step offset at 0.3.
        worldOwner = std::make_unique<PhysicsWorld>();
        StaticBox(world(), {-50.0f, -1.0f, -50.0f}, {50.0f, 0.0f, 50.0f});
        StaticBox(world(), {2.0f, 0.0f, -5.0f}, {8.0f, c.ledge, 5.0f});
        ControllerDesc d;
        d.position = {0.0f, 1.2f, 0.0f};
        d.radius = 0.4f;
        d.height = 2.0f;
        d.stepOffset = c.stepOffset;
        controller = world().CreateController(d);
        Walk({1.0f, 0.0f, 0.0f}, 120);  // 6 m: long enough for any creeping up the edge
        // Half the capsule's height is taken off its centre to get the feet.
        const float feet = Position().y - 1.0f;
        if (c.climbs) {
            EXPECT_NEAR(feet, c.ledge, 0.04f) << c.stepOffset << " / " << c.ledge;
        } else {
            EXPECT_LT(feet, 0.05f) << c.stepOffset << " / " << c.ledge;
            EXPECT_LT(Position().x, 2.0f) << c.stepOffset << " / " << c.ledge;
        }
    }
}

// A rule that zeroes its fall speed while grounded and adds gravity each frame asks for a fall
// far smaller than the skin; grounded must hold anyway, whatever the frame rate.
TEST_F(CharacterMotion, GroundedHoldsEveryFrameStandingOrWalkingOnFlatGround) {
    // Stand and Walk keep the small gravity pull after landing. WalkLevel and StandStill ask for
    // no vertical movement at all, so grounded has to hold without any push into the ground.
    enum class Motion { Stand, Walk, WalkLevel, StandStill };
    struct Case {
        float fps;
        Motion motion;
    };
    std::vector<Case> cases;
    for (float fps : {30.0f, 60.0f, 144.0f})
        for (Motion m : {Motion::Stand, Motion::Walk, Motion::WalkLevel, Motion::StandStill})
            cases.push_back({fps, m});
    for (const Case c : cases) {
        Reset();
        const float dt = 1.0f / c.fps;
        float fall = 0.0f;
        int grounded = 0, frames = 0;
        // Three seconds in frames: at 30 fps 90 frames, of which the first 30 are for landing and
        // 60 are counted.
        const int total = static_cast<int>(c.fps * 3.0f);
        for (int i = 0; i < total; ++i) {
            const bool settled = i >= static_cast<int>(c.fps);  // the first second: land
            // While grounded, the fall restarts from zero and gains one frame of gravity. At 144
            // fps that asks for 10 / 144 / 144, about 0.0005 m per move.
            if (world().IsGrounded(controller)) fall = 0.0f;
            fall -= 10.0f * dt;
            glm::vec3 move(0.0f, fall * dt, 0.0f);
            if (settled && c.motion != Motion::Stand && c.motion != Motion::StandStill)
                move.x = 2.0f * dt;
            if (settled && (c.motion == Motion::WalkLevel || c.motion == Motion::StandStill))
                move.y = 0.0f;
            world().Move(controller, move);
            world().Step(dt);
            if (!settled) continue;
            ++frames;
            if (world().IsGrounded(controller)) ++grounded;
        }
        // Equal counts mean that not one frame after landing lost the ground; a mismatch prints
        // how many held.
        EXPECT_EQ(grounded, frames) << c.fps << " fps, motion " << static_cast<int>(c.motion);
        EXPECT_NEAR(Position().y, 1.0f, 0.03f);
    }
}

TEST_F(CharacterMotion, SweepsHonourTheCapsulesCurrentLayer) {
    const ColliderId wall = StaticBox(world(), {2.0f, 0.0f, -5.0f}, {3.0f, 3.0f, 5.0f});
    world().SetLayer(wall, 3);
    // Switches off collisions between layers 5 and 3 only, so the capsule is still blocked on
    // layer 0.
    world().SetLayerCollision(5, 3, false);
    const ColliderId capsule = world().ControllerCollider(controller);
    struct Case {
        int layer;
        bool passes;
    };
    // In order: blocked, through once moved to a layer that ignores the wall, blocked again.
    for (const Case c : {Case{0, false}, Case{5, true}, Case{0, false}}) {
        // Back to the start for each case; after passing through, the capsule would otherwise
        // begin beyond the wall and the last case would prove nothing.
        world().SetControllerPosition(controller, {0.0f, 1.1f, 0.0f});
        // Changed on the existing capsule, so its next moves have to use the new layer and not the
        // one it was created with.
        world().SetLayer(capsule, c.layer);
        EXPECT_EQ(world().Layer(capsule), c.layer);
        Walk({1.0f, 0.0f, 0.0f}, 80);  // 4 m
        if (c.passes) {
            EXPECT_GT(Position().x, 3.5f) << c.layer;
        } else {
            EXPECT_NEAR(Position().x, 2.0f - 0.4f, 0.05f) << c.layer;
        }
    }
}

TEST_F(CharacterMotion, PlacingTheCapsuleClearsItsVelocityAndGrounded) {
    Walk({1.0f, 0.0f, 0.0f}, 20);
    ASSERT_TRUE(world().IsGrounded(controller));
    ASSERT_GT(glm::length(world().ControllerVelocity(controller)), 1.0f);
    // y = 1 is exactly standing height, yet the capsule must not read as grounded: being placed
    // there is not enough without a move.
    world().SetControllerPosition(controller, {5.0f, 1.0f, 5.0f});
    EXPECT_FALSE(world().IsGrounded(controller));
    EXPECT_EQ(world().ControllerVelocity(controller), glm::vec3(0.0f));
    EXPECT_EQ(Position(), glm::vec3(5.0f, 1.0f, 5.0f));
}

}  // namespace
}  // namespace engine

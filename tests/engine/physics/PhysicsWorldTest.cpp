/*
 * Steps small scenes at a fixed rate and checks where bodies end up, which contact events they
 * cause and how run-time changes to bodies, colliders and layers take effect. A typical test
 * builds a world with Ground and DropBox, advances it with StepN or Step, then reads poses,
 * velocities and Events(). Events() holds what the last Step produced, so a test that follows
 * phases reads it after every single Step, and a change such as a destroyed body shows up as an
 * Exit only after the next one. In a pair, a is the collider created first, so creation order
 * matters in these scenes.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <optional>
#include <vector>

#include "engine/base/Log.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {
namespace {

// Seconds per step, so 50 steps make one second. The step counts and the expected speeds and falls
// below depend on it.
constexpr float kDt = 0.02f;

ColliderId Ground(PhysicsWorld& world, int layer = 0, float top = 0.0f) {
    ColliderDesc d;
    d.shape = ColliderShape::Box;
    d.size = {200.0f, 2.0f, 200.0f};
    // The box is 2 high, so a centre 1 below top puts its upper face at top. On the default ground
    // a unit box comes to rest with its centre at y = 0.5.
    d.position = {0.0f, top - 1.0f, 0.0f};
    d.layer = layer;
    return world.CreateCollider(d);
}

// Both ids are kept because poses, velocities and destruction go through the body, while events
// and user data go by collider.
struct Dropped {
    BodyId body;
    ColliderId collider;
};

// Makes a dynamic body carrying one unit cube, with its centre at the given point. Placed at y =
// 0.5 it touches the default ground from the start.
Dropped DropBox(PhysicsWorld& world, glm::vec3 at, int layer = 0, float mass = 1.0f) {
    BodyDesc bd;
    bd.position = at;
    bd.mass = mass;
    const BodyId body = world.CreateBody(bd);
    ColliderDesc cd;
    cd.body = body;
    cd.size = glm::vec3(1.0f);
    cd.layer = layer;
    return {body, world.CreateCollider(cd)};
}

// Only the events of the last step can be read afterwards. Tests that need every phase step one at
// a time instead.
void StepN(PhysicsWorld& world, int steps) {
    for (int i = 0; i < steps; ++i)
        world.Step(kDt);
}

// --- determinism ------------------------------------------------------------------------------

std::uint64_t Digest(PhysicsWorld& world, const std::vector<BodyId>& bodies) {
    std::uint64_t h = 1469598103934665603ull;  // FNV-1a over the raw bits of every pose
    auto mix = [&h](float f) {
        // Hashing the bits and not the value makes any difference count, even one in the last bit
        // or between 0 and -0.
        const auto bits = std::bit_cast<std::uint32_t>(f);
        // Bytes are taken by shifting, lowest first, so the digest does not depend on the
        // machine's byte order.
        for (int i = 0; i < 4; ++i) {
            h ^= (bits >> (8 * i)) & 0xFF;
            h *= 1099511628211ull;
        }
    };
    // The hash depends on order, so two digests compare only if the bodies are listed in the same
    // order. RunPile lists them as created.
    for (BodyId b : bodies) {
        const glm::vec3 p = world.BodyPosition(b);
        const glm::quat q = world.BodyRotation(b);
        for (float f : {p.x, p.y, p.z, q.w, q.x, q.y, q.z})
            mix(f);
    }
    return h;
}

// Builds the whole scene anew on each call, so two runs share no state and must agree only because
// the simulation repeats itself. The final positions are appended to the vector, or skipped when
// the pointer is null.
std::uint64_t RunPile(std::vector<glm::vec3>* finalPositions) {
    PhysicsWorld world;
    Ground(world);
    std::vector<BodyId> bodies;
    for (int i = 0; i < 60; ++i) {
        // Bodies start in a loose column, five across and three deep, each 0.9 higher than the one
        // before. For i = 7 that is x = 2 * 0.7 - 1.4 = 0, y = 2 + 6.3 = 8.3 and z = 0.6.
        BodyDesc bd;
        bd.position = {float(i % 5) * 0.7f - 1.4f, 2.0f + float(i) * 0.9f,
                       float((i / 5) % 3) * 0.6f};
        bd.rotation = glm::angleAxis(float(i) * 0.37f, glm::normalize(glm::vec3(1.0f, 2.0f, 3.0f)));
        // Mass and shape both follow i % 3, so boxes weigh 1, spheres 2 and capsules 3.
        bd.mass = 1.0f + float(i % 3);
        const BodyId body = world.CreateBody(bd);
        ColliderDesc cd;
        cd.body = body;
        cd.shape = static_cast<ColliderShape>(i % 3);  // box, sphere, capsule
        // The dimensions of all three shapes are filled in whichever one was chosen, so the loop
        // needs no branch.
        cd.size = {0.8f, 0.5f, 0.6f};
        cd.radius = 0.3f;
        cd.height = 1.0f;
        world.CreateCollider(cd);
        bodies.push_back(body);
    }
    // Twelve seconds. The highest body starts at y = 2 + 59 * 0.9 = 55.1 and needs about 3.3 s of
    // free fall to reach the ground, which leaves time for the pile to settle.
    StepN(world, 600);
    if (finalPositions)
        for (BodyId b : bodies)
            finalPositions->push_back(world.BodyPosition(b));
    return Digest(world, bodies);
}

TEST(PhysicsWorldDeterminism, TheSamePileSteppedTwiceGivesTheSameDigestAfter600Steps) {
    std::vector<glm::vec3> positions;
    const std::uint64_t first = RunPile(&positions);
    // Compared for exact equality with no tolerance. The positions of the first run are enough for
    // the checks below, so the second passes null.
    EXPECT_EQ(first, RunPile(nullptr));
    // The scene really moved: everything fell and came to rest on the ground, nothing fell through.
    for (glm::vec3 p : positions) {
        // A body that fell through would have a negative height by now, and one still high in the
        // air would fail the upper limit.
        EXPECT_GT(p.y, 0.0f);
        EXPECT_LT(p.y, 10.0f);
    }
}

// --- bodies -----------------------------------------------------------------------------------

TEST(PhysicsWorldBodies, ABoxDroppedOnTheGroundRestsOnItWithEnterThenStayEvents) {
    PhysicsWorld world;
    const ColliderId ground = Ground(world);
    const Dropped box = DropBox(world, {0.0f, 3.0f, 0.0f});
    std::vector<ContactPhase> phases;
    float impactSpeed = 0.0f;
    // Three seconds: the fall takes about 0.7 s, and the rest shows that the resting contact does
    // not flicker.
    for (int i = 0; i < 150; ++i) {
        world.Step(kDt);
        for (const ContactEvent& e : world.Events()) {
            ASSERT_FALSE(e.trigger);
            phases.push_back(e.phase);
            if (e.phase != ContactPhase::Enter) continue;
            // The ground was made first, so it is `a`; the normal points
            // from b (the box) toward a (the ground): downwards.
            EXPECT_EQ(e.a.collider, ground);
            EXPECT_EQ(e.b.collider, box.collider);
            EXPECT_EQ(e.b.body, box.body);
            EXPECT_LT(e.normal.y, -0.9f);
            EXPECT_FALSE(e.points.empty());
            // From gives the event as the named collider sees it. For the box, which is b, the
            // normal points up where e.normal points down, the velocity is that of the ground
            // relative to the box, and other is the ground.
            impactSpeed = glm::length(e.From(box.collider).relativeVelocity);
            // The ground comes up at the falling box.
            EXPECT_GT(e.From(box.collider).relativeVelocity.y, 5.0f);
            EXPECT_GT(e.From(box.collider).normal.y, 0.9f);
            EXPECT_EQ(e.From(box.collider).other.collider, ground);
        }
    }
    EXPECT_NEAR(world.BodyPosition(box.body).y, 0.5f, 0.02f);
    ASSERT_FALSE(phases.empty());
    EXPECT_EQ(phases.front(), ContactPhase::Enter);
    // One Enter and no Exit means the contact held without a break from the first touch on; a
    // bounce or jitter would add further phases.
    EXPECT_EQ(std::count(phases.begin(), phases.end(), ContactPhase::Enter), 1);
    EXPECT_EQ(std::count(phases.begin(), phases.end(), ContactPhase::Exit), 0);
    // Fell 2.5 m: about 7 m/s at impact, measured before the contact stopped it.
    EXPECT_NEAR(impactSpeed, std::sqrt(2.0f * 9.81f * 2.5f), 0.6f);

    // Lifted away: exactly one Exit, then silence.
    world.SetBodyPose(box.body, {0.0f, 10.0f, 0.0f}, glm::quat(1, 0, 0, 0));
    // With gravity off and the velocity cleared, the box hangs at y = 10 and cannot come back to
    // cause another Enter.
    world.SetUseGravity(box.body, false);
    world.SetVelocity(box.body, glm::vec3(0.0f));
    world.Step(kDt);
    ASSERT_EQ(world.Events().size(), 1u);
    EXPECT_EQ(world.Events()[0].phase, ContactPhase::Exit);
    world.Step(kDt);
    EXPECT_TRUE(world.Events().empty());
}

TEST(PhysicsWorldBodies, DestroyingOneSideOfATouchingPairReportsItsExitWithTheStaleIdAndUserData) {
    PhysicsWorld world;
    Ground(world);
    const Dropped box = DropBox(world, {0.0f, 0.5f, 0.0f});
    // Set while the collider is alive, so that the Exit reported after its destruction has a value
    // to carry.
    world.SetUserData(box.collider, 77);
    StepN(world, 5);
    ASSERT_FALSE(world.Events().empty());
    // Destroying the body takes its collider along, as the next check shows, but the Exit is
    // reported by the following Step.
    world.DestroyBody(box.body);
    EXPECT_FALSE(world.IsValid(box.collider));
    world.Step(kDt);
    ASSERT_EQ(world.Events().size(), 1u);
    EXPECT_EQ(world.Events()[0].phase, ContactPhase::Exit);
    EXPECT_EQ(world.Events()[0].b.collider, box.collider);
    EXPECT_EQ(world.Events()[0].b.userData, 77u);
}

TEST(PhysicsWorldBodies, AStaleIdIsDetectedAndNeverReachesTheBodyNowInItsSlot) {
    PhysicsWorld world;
    // In place before the stale calls below, whose warning the last check looks for.
    LogCapture log;
    const Dropped first = DropBox(world, {0.0f, 5.0f, 0.0f});
    world.DestroyBody(first.body);
    const Dropped second = DropBox(world, {3.0f, 5.0f, 0.0f});
    // The premise of the test: with equal indices, the index alone cannot tell the old id from the
    // new one.
    ASSERT_EQ(second.body.index, first.body.index);  // the slot was reused
    EXPECT_FALSE(world.IsValid(first.body));
    EXPECT_TRUE(world.IsValid(second.body));
    // Both writes go through the stale id. If they landed in the slot, the second body would get
    // the speed of 100 or jump to x = 50.
    world.SetVelocity(first.body, {100.0f, 0.0f, 0.0f});
    world.SetBodyPose(first.body, {50.0f, 0.0f, 0.0f}, glm::quat(1, 0, 0, 0));
    EXPECT_EQ(world.Velocity(second.body), glm::vec3(0.0f));
    EXPECT_EQ(world.BodyPosition(second.body), glm::vec3(3.0f, 5.0f, 0.0f));
    // Reading through a stale id yields zero, not the (3, 5, 0) of the body that now holds the
    // slot.
    EXPECT_EQ(world.BodyPosition(first.body), glm::vec3(0.0f));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "PhysicsWorld: stale body id"));
}

TEST(PhysicsWorldBodies, VelocityChangeIgnoresMassImpulseAndForceDoNot) {
    struct Case {
        ForceMode mode;
        float expectedDeltaForMass4;  // push of 8 along x on a 4 kg body
    };
    // For a push of 8 on 4 kg in a 0.02 s step: 8 as a velocity change, 8 / 4 = 2 as an impulse, 8
    // * 0.02 / 4 = 0.04 as a force and 8 * 0.02 = 0.16 as an acceleration.
    const Case cases[] = {
        {ForceMode::VelocityChange, 8.0f},
        {ForceMode::Impulse, 2.0f},
        {ForceMode::Force, 8.0f * kDt / 4.0f},
        {ForceMode::Acceleration, 8.0f * kDt},
    };
    for (const Case& c : cases) {
        PhysicsWorld world({0.0f, 0.0f, 0.0f});
        const Dropped box = DropBox(world, {0.0f, 0.0f, 0.0f}, 0, 4.0f);
        // Without damping the speed after the second step must equal that after the first, so any
        // change would come from the push acting again.
        world.SetDamping(box.body, 0.0f, 0.0f);
        world.AddForce(box.body, {8.0f, 0.0f, 0.0f}, c.mode);
        world.Step(kDt);
        EXPECT_NEAR(world.Velocity(box.body).x, c.expectedDeltaForMass4, 1e-4f) << int(c.mode);
        // A one-step force acts for that step only.
        world.Step(kDt);
        EXPECT_NEAR(world.Velocity(box.body).x, c.expectedDeltaForMass4, 1e-4f) << int(c.mode);
    }
}

TEST(PhysicsWorldBodies, ExplosionForceFallsOffWithDistanceAndStopsAtItsRadius) {
    PhysicsWorld world({0.0f, 0.0f, 0.0f});
    // The push should shrink linearly as 20 * (1 - d / 10): 20 at the centre, 10 at 5 m, and 0 at
    // 10 m and beyond.
    const float distances[] = {0.0f, 5.0f, 10.0f, 15.0f};  // radius 10
    std::vector<BodyId> bodies;
    for (float d : distances)
        bodies.push_back(DropBox(world, {d, 0.0f, float(bodies.size()) * 3.0f}).body);
    // Each body gets its own blast at its own z, so its distance is exactly its x. The rows lie 3
    // m apart in z, which keeps the unit boxes from touching.
    for (std::size_t i = 0; i < bodies.size(); ++i) {
        world.AddExplosionForce(bodies[i], 20.0f, {0.0f, 0.0f, float(i) * 3.0f}, 10.0f, 0.0f,
                                ForceMode::VelocityChange);
    }
    world.Step(kDt);
    // At distance zero there is no direction away from the blast, so up is used.
    EXPECT_NEAR(world.Velocity(bodies[0]).y, 20.0f, 1e-3f);  // on the origin: straight up
    EXPECT_NEAR(world.Velocity(bodies[1]).x, 10.0f, 1e-3f);  // half-way: half the push
    EXPECT_NEAR(glm::length(world.Velocity(bodies[2])), 0.0f, 1e-3f);
    EXPECT_NEAR(glm::length(world.Velocity(bodies[3])), 0.0f, 1e-3f);

    // The upwards modifier lowers the blast, so the push leans upward.
    const BodyId lifted = DropBox(world, {5.0f, 0.0f, 20.0f}).body;
    // Lowering the blast by 5 makes the direction (5, 5, 0), hence equal x and y. The strength
    // still goes by the true distance of 5: 10 * (1 - 5 / 10) = 5. Measured from the lowered
    // point, 7.07 away, it would be about 2.9.
    world.AddExplosionForce(lifted, 10.0f, {0.0f, 0.0f, 20.0f}, 10.0f, 5.0f,
                            ForceMode::VelocityChange);
    world.Step(kDt);
    const glm::vec3 v = world.Velocity(lifted);
    EXPECT_NEAR(v.x, v.y, 1e-3f);
    EXPECT_NEAR(glm::length(v), 5.0f, 1e-3f);
}

TEST(PhysicsWorldBodies, KinematicAndGravityFlagsAndFrozenRotation) {
    PhysicsWorld world;
    const Dropped kinematic = DropBox(world, {0.0f, 5.0f, 0.0f});
    world.SetKinematic(kinematic.body, true);
    const Dropped floating = DropBox(world, {3.0f, 5.0f, 0.0f});
    world.SetUseGravity(floating.body, false);
    const Dropped frozen = DropBox(world, {6.0f, 5.0f, 0.0f});
    world.SetUseGravity(frozen.body, false);
    world.SetConstraints(frozen.body, kFreezeRotationX | kFreezeRotationZ);
    // Asks for spin about all three axes. The frozen x and z must stay at exactly zero, while y
    // keeps nearly all of its 3 rad/s.
    world.AddTorque(frozen.body, {4.0f, 3.0f, 4.0f}, ForceMode::VelocityChange);
    StepN(world, 50);
    EXPECT_EQ(world.BodyPosition(kinematic.body), glm::vec3(0.0f, 5.0f, 0.0f));
    EXPECT_NEAR(world.BodyPosition(floating.body).y, 5.0f, 1e-5f);
    const glm::vec3 w = world.AngularVelocity(frozen.body);
    EXPECT_EQ(w.x, 0.0f);
    EXPECT_EQ(w.z, 0.0f);
    EXPECT_NEAR(w.y, 3.0f, 0.2f);

    // Back to dynamic: it falls now.
    world.SetKinematic(kinematic.body, false);
    // Half a second of free fall is about 1.2 m, enough to bring the body from 5 to below 4.
    StepN(world, 25);
    EXPECT_LT(world.BodyPosition(kinematic.body).y, 4.0f);
}

TEST(PhysicsWorldBodies, AKinematicPlatformMovedStepByStepCarriesTheBoxOnIt) {
    PhysicsWorld world;
    BodyDesc bd;
    bd.kinematic = true;
    const BodyId platform = world.CreateBody(bd);
    ColliderDesc deck;
    deck.body = platform;
    deck.size = {6.0f, 0.5f, 6.0f};
    world.CreateCollider(deck);
    // The deck's top is at y = 0.25, so the box starts 0.05 above it and should come to rest with
    // its centre at 0.75.
    const Dropped box = DropBox(world, {0.0f, 0.8f, 0.0f});
    StepN(world, 20);
    for (int i = 1; i <= 100; ++i) {
        // The target is absolute and is given anew before every Step. The platform's speed is the
        // distance to the target over the step time, and friction needs that speed to drag the box
        // along.
        world.MoveKinematic(platform, {0.05f * float(i), 0.0f, 0.0f}, glm::quat(1, 0, 0, 0));
        world.Step(kDt);
    }
    EXPECT_NEAR(world.BodyPosition(platform).x, 5.0f, 1e-4f);
    EXPECT_NEAR(world.Velocity(platform).x, 2.5f, 0.01f);  // 0.05 m per 0.02 s step
    // Friction slid it up to the platform's speed: it rides along and stays on the deck.
    EXPECT_NEAR(world.Velocity(box.body).x, 2.5f, 0.05f);
    // The box slips until it has caught up, so it trails the platform's 5 m; more than 3 m shows
    // it was carried.
    EXPECT_GT(world.BodyPosition(box.body).x, 3.0f);
    EXPECT_NEAR(world.BodyPosition(box.body).y, 0.75f, 0.03f);
}

TEST(PhysicsWorldBodies, ACentreOfMassOffTheOriginKeepsTheBodyPoseAndTurnsAboutTheNewCentre) {
    PhysicsWorld world({0.0f, 0.0f, 0.0f});
    const Dropped box = DropBox(world, {1.0f, 2.0f, 3.0f});
    // The offset is in the body's own space: for the body at z = 3 the centre lands at z = 4. Only
    // the pivot changes, and the reported pose must not jump.
    world.SetCenterOfMass(box.body, {0.0f, 0.0f, 1.0f});
    EXPECT_EQ(world.CenterOfMass(box.body), glm::vec3(0.0f, 0.0f, 1.0f));
    EXPECT_NEAR(glm::length(world.BodyPosition(box.body) - glm::vec3(1.0f, 2.0f, 3.0f)), 0.0f,
                1e-5f);
    // Spinning about y: the centre at z = 4 stays put, the origin circles around it.
    world.SetAngularVelocity(box.body, {0.0f, glm::pi<float>(), 0.0f});
    // Damping would slow the spin and leave the half turn short of z = 4 + 1 = 5.
    world.SetDamping(box.body, 0.0f, 0.0f);
    StepN(world, 50);  // one second: half a turn
    EXPECT_NEAR(glm::length(world.BodyPosition(box.body) - glm::vec3(1.0f, 2.0f, 5.0f)), 0.0f,
                0.05f);
}

// --- colliders: run-time changes, layers ------------------------------------------------------

TEST(PhysicsWorldColliders, ABoxOfSizeZeroTouchesNothingUntilItGetsASizeAgain) {
    PhysicsWorld world;
    const ColliderId ground = Ground(world);
    world.SetBox(ground, glm::vec3(0.0f), glm::vec3(0.0f));
    const Dropped box = DropBox(world, {0.0f, 1.0f, 0.0f});
    StepN(world, 30);
    // After 0.6 s a free box has dropped about 1.8 m. Below -0.5 the whole unit cube is under the
    // old surface at y = 0.
    EXPECT_LT(world.BodyPosition(box.body).y, -0.5f);
    // The centre is an offset from the collider's own position: -1 - 4 = -5, and half the height
    // of 2 brings the top to -4. The box then rests at -4 + 0.5 = -3.5.
    world.SetBox(ground, {0.0f, -4.0f, 0.0f}, {200.0f, 2.0f, 200.0f});  // top now at y = -4
    StepN(world, 150);
    EXPECT_NEAR(world.BodyPosition(box.body).y, -3.5f, 0.05f);
}

TEST(PhysicsWorldColliders, ABodyAsleepOnAColliderWakesWhenTheColliderChangesUnderIt) {
    // Captureless lambdas convert to plain function pointers, so each row can carry its own way of
    // removing the support.
    struct Change {
        const char* name;
        void (*apply)(PhysicsWorld&, ColliderId);
    };
    const Change changes[] = {
        {"disabled", [](PhysicsWorld& w, ColliderId g) { w.SetEnabled(g, false); }},
        {"destroyed", [](PhysicsWorld& w, ColliderId g) { w.DestroyCollider(g); }},
        {"lowered",
         [](PhysicsWorld& w, ColliderId g) {
             w.SetColliderPose(g, {0.0f, -5.0f, 0.0f}, glm::quat(1, 0, 0, 0));
         }},
        {"shrunk",
         [](PhysicsWorld& w, ColliderId g) { w.SetBox(g, glm::vec3(0.0f), glm::vec3(0.0f)); }},
        {"other layer",
         [](PhysicsWorld& w, ColliderId g) {
             // The box is on layer 0. The pair is switched off first, and then moving the ground
             // to layer 7 is what ends the contact.
             w.IgnoreLayerCollision(0, 7);
             w.SetLayer(g, 7);
         }},
    };
    for (const Change& change : changes) {
        PhysicsWorld world;
        const ColliderId ground = Ground(world);
        const Dropped box = DropBox(world, {0.0f, 0.5f, 0.0f});
        StepN(world, 200);
        // Must hold before the change: a box still awake would fall anyway and prove nothing about
        // waking.
        ASSERT_TRUE(world.IsSleeping(box.body)) << change.name;
        change.apply(world, ground);
        StepN(world, 30);
        // A box left asleep would stay at y = 0.5, while 0.6 s of falling takes it well below
        // zero.
        EXPECT_LT(world.BodyPosition(box.body).y, 0.0f) << change.name;
    }
}

TEST(PhysicsWorldColliders, LayersCollideByTheMatrixAndIgnorePairsChangeAtRunTime) {
    struct Case {
        int groundLayer;
        int boxLayer;
        bool ignore;
        bool rests;
    };
    const Case cases[] = {
        {0, 0, false, true},
        {5, 3, false, true},
        {5, 3, true, false},
        {3, 3, true, false},  // a layer can ignore itself
    };
    for (const Case& c : cases) {
        PhysicsWorld world;
        Ground(world, c.groundLayer);
        if (c.ignore) world.IgnoreLayerCollision(c.groundLayer, c.boxLayer);
        // The layers are asked for in the opposite order to the one they were set in, so the
        // matrix must be symmetric.
        EXPECT_EQ(world.LayersCollide(c.boxLayer, c.groundLayer), !c.ignore);
        const Dropped box = DropBox(world, {0.0f, 1.0f, 0.0f}, c.boxLayer);
        StepN(world, 40);
        // After 0.8 s a supported box sits at y = 0.5 and an unsupported one has fallen about 3 m
        // from y = 1, so the sign tells them apart.
        EXPECT_EQ(world.BodyPosition(box.body).y > 0.0f, c.rests)
            << c.groundLayer << "/" << c.boxLayer;
    }

    // A box resting on the ground drops through once its layers stop colliding, and the pair
    // reports its exit.
    PhysicsWorld world;
    Ground(world, 1);
    const Dropped box = DropBox(world, {0.0f, 0.5f, 0.0f}, 2);
    StepN(world, 20);
    world.IgnoreLayerCollision(1, 2);
    // One step is enough: the pair ends because of the filter, while the box has hardly moved.
    world.Step(kDt);
    ASSERT_EQ(world.Events().size(), 1u);
    EXPECT_EQ(world.Events()[0].phase, ContactPhase::Exit);
    StepN(world, 30);
    EXPECT_LT(world.BodyPosition(box.body).y, 0.0f);
    // Ignoring a pair clears just that one bit in the layer's mask; the other layers still collide
    // with it.
    EXPECT_EQ(world.CollisionMask(1), kAllLayers & ~LayerBit(2));
}

TEST(PhysicsWorldColliders, TriggersReportEnterStayExitForABodyPassingThroughAndDoNotStopIt) {
    PhysicsWorld world;
    ColliderDesc zone;
    zone.shape = ColliderShape::Box;
    zone.size = {4.0f, 1.0f, 4.0f};
    zone.position = {0.0f, 5.0f, 0.0f};
    zone.trigger = true;
    const ColliderId trigger = world.CreateCollider(zone);
    // There is no ground here. The box falls from 8 through the zone at 4.5 to 5.5 and ends far
    // below zero, which it could not do if the trigger held it up.
    const Dropped ball = DropBox(world, {0.0f, 8.0f, 0.0f});
    std::vector<ContactPhase> phases;
    for (int i = 0; i < 80; ++i) {
        world.Step(kDt);
        for (const ContactEvent& e : world.Events()) {
            EXPECT_TRUE(e.trigger);
            EXPECT_EQ(e.a.collider, trigger);
            EXPECT_EQ(e.b.body, ball.body);
            // Repeated phases are folded into one, so the many Stay events count once, but a
            // second Enter or an early Exit would still show in the list.
            if (phases.empty() || phases.back() != e.phase) phases.push_back(e.phase);
        }
    }
    EXPECT_EQ(phases, (std::vector<ContactPhase>{ContactPhase::Enter, ContactPhase::Stay,
                                                 ContactPhase::Exit}));
    EXPECT_LT(world.BodyPosition(ball.body).y, 0.0f);
}

TEST(PhysicsWorldColliders, EventsNameTheColliderOfABodyThatWasTouched) {
    PhysicsWorld world;
    ColliderDesc zone;
    zone.size = {2.0f, 1.0f, 2.0f};
    zone.position = {3.0f, 2.0f, 0.0f};
    zone.trigger = true;
    const ColliderId trigger = world.CreateCollider(zone);
    // A dumbbell: two boxes 6 m apart on one body; only the right one falls through the zone.
    BodyDesc bd;
    bd.position = {0.0f, 5.0f, 0.0f};
    const BodyId body = world.CreateBody(bd);
    ColliderDesc part;
    part.body = body;
    part.size = glm::vec3(0.5f);
    // The zone covers x = 2 to 4, so this part falls past it. The equal parts on either side
    // balance, and the body comes down level.
    part.position = {-3.0f, 0.0f, 0.0f};
    world.CreateCollider(part);
    part.position = {3.0f, 0.0f, 0.0f};
    const ColliderId right = world.CreateCollider(part);
    int entered = 0;
    for (int i = 0; i < 80; ++i) {
        world.Step(kDt);
        for (const ContactEvent& e : world.Events()) {
            ASSERT_EQ(e.a.collider, trigger);
            EXPECT_EQ(e.b.collider, right);
            EXPECT_EQ(e.b.body, body);
            // Adds 1 for an Enter and 0 for any other phase.
            entered += e.phase == ContactPhase::Enter;
        }
    }
    EXPECT_EQ(entered, 1);
}

TEST(PhysicsWorldColliders, EventsOfOneStepAreSortedByTheCreationOfTheirColliders) {
    PhysicsWorld world;
    // Creation order: ground, then four boxes; slots are reused so slot order differs from it.
    const Dropped spare = DropBox(world, {50.0f, 50.0f, 0.0f});
    Ground(world);
    // Frees the slot taken before the ground was made, so a box created later can sit in front of
    // the ground by slot.
    world.DestroyBody(spare.body);
    // The boxes are made from x = 6 down to x = 0, so sorting by position would not give the
    // expected order either.
    std::vector<ColliderId> boxes;
    for (int i = 0; i < 4; ++i)
        boxes.push_back(DropBox(world, {float(3 - i) * 2.0f, 0.5f, 0.0f}).collider);
    world.Step(kDt);
    // Each box is placed touching the ground, so the first step already reports one event for
    // each.
    ASSERT_EQ(world.Events().size(), 4u);
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_EQ(world.Events()[i].b.collider, boxes[i]);
}

// --- queries ----------------------------------------------------------------------------------

// Trigger events need a body or a controller on the other side: a static trigger and a static
// solid never meet, and neither does a trigger carried by a body and a static solid.
TEST(PhysicsWorldColliders, TriggersReportOnlyAgainstBodiesAndControllers) {
    struct Case {
        const char* what;
        bool triggerOnBody;  // else the trigger is static
        bool otherIsBody;    // else the other side is a static solid
        bool reported;
    };
    const Case cases[] = {{"static trigger, static solid", false, false, false},
                          {"static trigger, body", false, true, true},
                          {"trigger on a body, static solid", true, false, false},
                          {"trigger on a body, body", true, true, true}};
    for (const Case& c : cases) {
        PhysicsWorld world({0.0f, 0.0f, 0.0f});
        // No position is given, so both cubes are created in the same place and overlap fully.
        // Whether an event appears then depends only on who carries a body.
        auto make = [&](bool onBody, bool trigger) {
            ColliderDesc d;
            d.size = glm::vec3(2.0f);
            d.trigger = trigger;
            if (onBody) {
                BodyDesc bd;
                bd.kinematic = !trigger;  // the solid body rests; the carried trigger is dynamic
                d.body = world.CreateBody(bd);
            }
            return world.CreateCollider(d);
        };
        make(c.triggerOnBody, true);
        make(c.otherIsBody, false);
        world.Step(kDt);
        world.Step(kDt);
        // The rows without a report must stay silent after the second step as well as the first,
        // since Events() is read only here.
        EXPECT_EQ(world.Events().empty(), !c.reported) << c.what;
        for (const ContactEvent& e : world.Events())
            EXPECT_TRUE(e.trigger) << c.what;
    }
}

// Bullet filters per body: a body's solid colliders all collide as the layer of its first one,
// while queries still see each collider's own layer.
TEST(PhysicsWorldColliders, ABodyWithSeveralCollidersCollidesAsItsFirstSolidOnesLayer) {
    struct Case {
        int firstLayer;
        int secondLayer;
        bool restsOnGround;
    };
    // The ground's layer 3 ignores layer 0 only. With 0 first the whole body falls through
    // although its second part is on layer 5; with 5 first it rests although its second part is on
    // layer 0.
    for (const Case c : {Case{0, 5, false}, Case{5, 0, true}}) {
        PhysicsWorld world;
        Ground(world, 3);
        world.SetLayerCollision(0, 3, false);
        BodyDesc bd;
        bd.position = {0.0f, 1.0f, 0.0f};
        const BodyId body = world.CreateBody(bd);
        ColliderDesc part;
        part.body = body;
        part.size = glm::vec3(0.5f);
        part.layer = c.firstLayer;
        part.position = {-0.5f, 0.0f, 0.0f};
        world.CreateCollider(part);
        part.layer = c.secondLayer;
        part.position = {0.5f, 0.0f, 0.0f};
        const ColliderId second = world.CreateCollider(part);
        // Two seconds: a supported body has long settled at half its part height, 0.25, and a
        // falling one is far below -2.
        for (int i = 0; i < 100; ++i)
            world.Step(kDt);
        if (c.restsOnGround) {
            EXPECT_NEAR(world.BodyPosition(body).y, 0.25f, 0.03f) << c.firstLayer;
        } else {
            EXPECT_LT(world.BodyPosition(body).y, -2.0f) << c.firstLayer;
        }
        // The ray starts 3 above the second part, wherever the body has got to, and admits only
        // that part's own layer. A hit shows that queries do not use the layer the body collides
        // as.
        const std::optional<RayHit> hit =
            world.RayCast(world.BodyPosition(body) + glm::vec3(0.5f, 3.0f, 0.0f),
                          {0.0f, -1.0f, 0.0f}, 5.0f, LayerBit(c.secondLayer));
        ASSERT_TRUE(hit.has_value()) << c.firstLayer;
        EXPECT_EQ(hit->hit.collider, second) << c.firstLayer;
    }
}

}  // namespace
}  // namespace engine

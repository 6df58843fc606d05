/*
 * Drives the navigation world with fixed time steps, without game objects, and checks agents and
 * obstacles through their ids. Agents are created, sent and stepped while obstacles appear, change
 * size and vanish, and the planned paths and walked positions are compared with distances worked
 * out from the scene. Other tests pin down when ids go stale, what disabling and warping forget,
 * which input is refused, and that equal runs end equally. The last ones cover area masks, turned
 * obstacles and the sampling radius.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <vector>

#include "engine/base/Log.h"
#include "engine/nav/NavWorld.h"
#include "tests/engine/nav/NavTestScenes.h"

namespace engine {
namespace {

using navtest::FlatGround;

// A fixed step of a thirtieth of a second, so 300 steps make 10 s and results do not depend on the
// machine's speed.
constexpr float kDt = 1.0f / 30.0f;

// Paths here run along z = 0 or close to it, so the largest corner |z| is the width of the detour.
float MaxAbsZ(const NavPath& path) {
    float m = 0.0f;
    for (const glm::vec3& c : path.corners)
        m = std::max(m, std::abs(c.z));
    return m;
}

// Each test starts from a fresh world baked from the flat ground. Tests that need other ground
// call Build again, which replaces it.
class NavWorldTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(world.Build(FlatGround())); }

    // Steps until the agent's path is planned (a few frames at most).
    void StepUntilPlanned(NavAgentId id) {
        // The first step is taken unconditionally, because a changed obstacle need not mark the
        // path as pending before the world steps. The limit of 30 keeps a path that is never
        // planned from hanging the test.
        for (int i = 0; i < 30 && (i == 0 || world.IsPathPending(id)); ++i)
            world.Step(kDt);
        ASSERT_FALSE(world.IsPathPending(id));
    }

    void StepSeconds(float seconds) {
        // Runs whole steps until the time is reached or just passed, so rounding of the sum can
        // add one extra step.
        for (float t = 0.0f; t < seconds; t += kDt)
            world.Step(kDt);
    }

    NavWorld world;
};

TEST_F(NavWorldTest, ObstacleAddResizeRemoveChangesThePath) {
    const glm::vec3 from(-20.0f, 0.0f, 0.0f), to(20.0f, 0.0f, 0.0f);
    EXPECT_NEAR(world.CalculatePath(from, to).Length(), 40.0f, 0.05f);

    // Ten deep and centred on the line, so the way round is at least 5 + 0.4 off it.
    const NavObstacleId box = world.AddObstacle({{0.0f, 1.0f, 0.0f}, {2.0f, 2.0f, 10.0f}});
    ASSERT_FALSE(box.IsNull());
    NavPath around = world.CalculatePath(from, to);
    EXPECT_EQ(around.status, NavPathStatus::Complete);
    EXPECT_GE(MaxAbsZ(around), 5.0f + 0.4f);
    EXPECT_LT(MaxAbsZ(around), 15.0f);

    ASSERT_TRUE(world.SetObstacleBox(box, {0.0f, 1.0f, 0.0f}, {2.0f, 2.0f, 30.0f}));
    around = world.CalculatePath(from, to);
    EXPECT_GE(MaxAbsZ(around), 15.0f + 0.4f);

    // Switching off takes the carve away but keeps the obstacle and its size under the same id, as
    // the unchanged bound of 15.4 shows after it is switched on again.
    ASSERT_TRUE(world.SetObstacleEnabled(box, false));
    EXPECT_NEAR(world.CalculatePath(from, to).Length(), 40.0f, 0.05f);
    ASSERT_TRUE(world.SetObstacleEnabled(box, true));
    EXPECT_GE(MaxAbsZ(world.CalculatePath(from, to)), 15.0f + 0.4f);

    // A box floating above head height carves nothing.
    ASSERT_TRUE(world.SetObstacleBox(box, {0.0f, 6.0f, 0.0f}, {2.0f, 2.0f, 30.0f}));
    // This box spans heights from 5 to 7, which leaves enough room to walk beneath it.
    EXPECT_NEAR(world.CalculatePath(from, to).Length(), 40.0f, 0.05f);

    // An obstacle spanning many tiles carves all of them.
    ASSERT_TRUE(world.SetObstacleBox(box, {0.0f, 1.0f, 0.0f}, {40.0f, 2.0f, 40.0f}));
    // The ends are moved out to |x| = 30, because the box reaches |x| = 20, where the usual start
    // and target are.
    const NavPath wide = world.CalculatePath({-30.0f, 0.0f, 0.0f}, {30.0f, 0.0f, 0.0f});
    EXPECT_EQ(wide.status, NavPathStatus::Complete);
    EXPECT_GE(MaxAbsZ(wide), 20.4f);

    ASSERT_TRUE(world.RemoveObstacle(box));
    const NavPath straight = world.CalculatePath(from, to);
    EXPECT_EQ(straight.corners.size(), 2u);
    EXPECT_NEAR(straight.Length(), 40.0f, 0.05f);

    // The removed id is stale, also once its slot is reused.
    const NavObstacleId other = world.AddObstacle({{30.0f, 1.0f, 30.0f}, {2.0f, 2.0f, 2.0f}});
    // The slot is reused but the id as a whole differs, so a handle to the removed obstacle cannot
    // reach the new one.
    EXPECT_EQ(other.index, box.index);
    EXPECT_NE(other, box);
    EXPECT_FALSE(world.SetObstacleBox(box, {0.0f, 1.0f, 0.0f}, {2.0f, 2.0f, 30.0f}));
    EXPECT_FALSE(world.SetObstacleEnabled(box, true));
    EXPECT_FALSE(world.RemoveObstacle(box));
    // Had a stale call worked on the reused slot, a box of depth 30 would now bar the line and the
    // path would be longer than 40.
    EXPECT_NEAR(world.CalculatePath(from, to).Length(), 40.0f, 0.05f);
}

// Each obstacle change is made in mid-walk without a new destination, so the agent has to notice
// that its path is out of date and plan again.
TEST_F(NavWorldTest, WalkingAgentReroutesWhenAnObstacleIsAddedResizedAndRemoved) {
    const glm::vec3 target(20.0f, 0.0f, 0.0f);
    const NavAgentId agent = world.CreateAgent({.speed = 4.0f}, {-20.0f, 0.0f, 0.0f});
    ASSERT_TRUE(world.IsOnNavMesh(agent));
    ASSERT_TRUE(world.SetDestination(agent, target));
    StepUntilPlanned(agent);
    EXPECT_EQ(world.AgentPath(agent).corners.size(), 2u);
    StepSeconds(1.0f);
    const glm::vec3 walked = world.Position(agent);
    // A second at speed 4 leads to about x = -16, still well before the box that is added at x =
    // 0.
    EXPECT_GT(walked.x, -18.0f);
    EXPECT_GT(world.Velocity(agent).x, 1.0f);

    const NavObstacleId box = world.AddObstacle({{0.0f, 1.0f, 0.0f}, {2.0f, 2.0f, 10.0f}});
    StepUntilPlanned(agent);
    EXPECT_GE(MaxAbsZ(world.AgentPath(agent)), 5.4f);
    EXPECT_LT(MaxAbsZ(world.AgentPath(agent)), 15.0f);
    // The remaining distance is measured along the path, so with a detour it exceeds the straight
    // line to the target.
    EXPECT_GT(world.RemainingDistance(agent), glm::distance(world.Position(agent), target));

    world.SetObstacleBox(box, {0.0f, 1.0f, 0.0f}, {2.0f, 2.0f, 30.0f});
    StepUntilPlanned(agent);
    EXPECT_GE(MaxAbsZ(world.AgentPath(agent)), 15.4f);

    world.RemoveObstacle(box);
    StepUntilPlanned(agent);
    const NavPath straight = world.AgentPath(agent);
    EXPECT_EQ(straight.corners.size(), 2u);
    EXPECT_NEAR(world.RemainingDistance(agent), glm::distance(world.Position(agent), target), 0.2f);
    // At least one new plan for each of the three changes: box added, resized and removed.
    EXPECT_GE(world.Stats().replans, 3);

    StepSeconds(15.0f);
    EXPECT_LT(glm::distance(world.Position(agent), target), 0.3f);
    EXPECT_LT(world.RemainingDistance(agent), 0.3f);
    EXPECT_EQ(world.AgentPathStatus(agent), NavPathStatus::Complete);
}

TEST_F(NavWorldTest, AgentStopsAtItsStoppingDistanceAndMovesAtItsSpeed) {
    // With an acceleration of 100 the speed of 2 is reached within a single step, so distance over
    // time can be checked almost exactly.
    const NavAgentId agent = world.CreateAgent(
        {.speed = 2.0f, .acceleration = 100.0f, .stoppingDistance = 3.0f}, {-20.0f, 0.0f, 0.0f});
    ASSERT_TRUE(world.SetDestination(agent, {0.0f, 0.0f, 0.0f}));
    EXPECT_EQ(world.RemainingDistance(agent), kNavInfinity);  // not planned yet
    StepUntilPlanned(agent);
    // Counted to the target itself: the stopping distance of 3 is not taken off the 20.
    EXPECT_NEAR(world.RemainingDistance(agent), 20.0f, 0.5f);
    const float x0 = world.Position(agent).x;
    StepSeconds(2.0f);
    EXPECT_NEAR(world.Position(agent).x - x0, 4.0f, 0.4f);  // 2 s at speed 2

    ASSERT_TRUE(world.SetSpeed(agent, 6.0f));
    EXPECT_EQ(world.Speed(agent), 6.0f);
    // From about x = -16 it is 13 units to the stopping point at -3, a little over 2 s at speed 6.
    // The rest of the time shows that the agent stays there.
    StepSeconds(6.0f);
    EXPECT_LE(world.RemainingDistance(agent), 3.0f);
    EXPECT_GT(world.RemainingDistance(agent), 2.0f);
    EXPECT_NEAR(world.Position(agent).x, -3.0f, 1.0f);
    EXPECT_LT(glm::length(world.Velocity(agent)), 0.1f);

    // Speed 0 holds the agent in place.
    ASSERT_TRUE(world.SetStoppingDistance(agent, 0.0f));
    ASSERT_TRUE(world.SetSpeed(agent, 0.0f));
    // A destination is set on purpose: it must be the speed that holds the agent, not the lack of
    // somewhere to go.
    ASSERT_TRUE(world.SetDestination(agent, {10.0f, 0.0f, 0.0f}));
    const glm::vec3 held = world.Position(agent);
    StepSeconds(1.0f);
    EXPECT_LT(glm::distance(world.Position(agent), held), 0.01f);
}

TEST_F(NavWorldTest, PathStatusToTellsReachableFromUnreachable) {
    NavBuildInput in = FlatGround();
    in.boxes.push_back({{10.0f, 1.5f, 0.0f}, {6.0f, 3.0f, 6.0f}});  // its top cannot be climbed
    // Replaces the mesh from SetUp. The agent is created afterwards, since a rebuild would make
    // its id stale.
    ASSERT_TRUE(world.Build(in));
    const NavAgentId agent = world.CreateAgent({}, {-10.0f, 0.0f, 0.0f});
    EXPECT_EQ(world.PathStatusTo(agent, {20.0f, 0.0f, 0.0f}), NavPathStatus::Complete);
    // The top of the box is on the mesh but not connected to the ground, so the answer is Partial
    // rather than Invalid.
    EXPECT_EQ(world.PathStatusTo(agent, {10.0f, 3.0f, 0.0f}), NavPathStatus::Partial);
    EXPECT_EQ(world.PathStatus({-10.0f, 0.0f, 0.0f}, {10.0f, 3.0f, 0.0f}), NavPathStatus::Partial);

    ASSERT_TRUE(world.SetDestination(agent, {10.0f, 3.0f, 0.0f}));
    StepUntilPlanned(agent);
    EXPECT_EQ(world.AgentPathStatus(agent), NavPathStatus::Partial);
    world.SetEnabled(agent, false);
    // The same target was Complete a moment ago. A disabled agent has no place on the mesh to
    // start from, so the answer is Invalid.
    EXPECT_EQ(world.PathStatusTo(agent, {20.0f, 0.0f, 0.0f}), NavPathStatus::Invalid);
}

TEST_F(NavWorldTest, WarpEnableAndOnTheMesh) {
    // Created in the air: off the mesh until warped onto the ground.
    const NavAgentId agent = world.CreateAgent({}, {0.0f, 10.0f, 0.0f});
    // Creation succeeds even where there is no mesh, so a valid id does not mean that the agent
    // can walk; ask IsOnNavMesh for that.
    ASSERT_FALSE(agent.IsNull());
    EXPECT_TRUE(world.IsEnabled(agent));
    EXPECT_FALSE(world.IsOnNavMesh(agent));
    EXPECT_FALSE(world.SetDestination(agent, {5.0f, 0.0f, 0.0f}));
    EXPECT_EQ(world.PathStatusTo(agent, {5.0f, 0.0f, 0.0f}), NavPathStatus::Invalid);

    ASSERT_TRUE(world.Warp(agent, {1.0f, 0.0f, 2.0f}));
    EXPECT_TRUE(world.IsOnNavMesh(agent));
    EXPECT_NEAR(world.Position(agent).x, 1.0f, 0.01f);
    EXPECT_NEAR(world.Position(agent).z, 2.0f, 0.01f);
    ASSERT_TRUE(world.SetDestination(agent, {10.0f, 0.0f, 2.0f}));

    // Disabled: out of the crowd, destination forgotten, a warp only moves the remembered spot.
    ASSERT_TRUE(world.SetEnabled(agent, false));
    EXPECT_FALSE(world.IsEnabled(agent));
    EXPECT_FALSE(world.IsOnNavMesh(agent));
    // Without a destination the remaining distance is 0, whereas it is infinite while a path is
    // still to be planned. Code that waits for arrival has to keep the two apart.
    EXPECT_EQ(world.RemainingDistance(agent), 0.0f);
    ASSERT_TRUE(world.Warp(agent, {-5.0f, 0.0f, -5.0f}));
    StepSeconds(0.5f);
    // Compared exactly, since a disabled agent's position is merely stored and not fitted to the
    // mesh.
    EXPECT_EQ(world.Position(agent), glm::vec3(-5.0f, 0.0f, -5.0f));
    EXPECT_EQ(world.Stats().activeAgents, 0);

    ASSERT_TRUE(world.SetEnabled(agent, true));
    EXPECT_TRUE(world.IsOnNavMesh(agent));
    EXPECT_NEAR(world.Position(agent).x, -5.0f, 0.01f);
    StepSeconds(0.5f);
    EXPECT_NEAR(world.Position(agent).x, -5.0f, 0.01f);  // no destination: stays
    EXPECT_EQ(world.AgentPathStatus(agent), NavPathStatus::Invalid);

    // A destroyed agent's id is stale, also once its slot is reused.
    ASSERT_TRUE(world.DestroyAgent(agent));
    const NavAgentId other = world.CreateAgent({}, {3.0f, 0.0f, 3.0f});
    // The same index is handed out again, so the failed calls below prove that more than the index
    // is compared.
    EXPECT_EQ(other.index, agent.index);
    EXPECT_FALSE(world.IsAgentAlive(agent));
    EXPECT_FALSE(world.Warp(agent, {0.0f, 0.0f, 0.0f}));
    EXPECT_FALSE(world.SetDestination(agent, {0.0f, 0.0f, 0.0f}));
    EXPECT_FALSE(world.SetEnabled(agent, false));
    EXPECT_TRUE(world.IsEnabled(other));
    EXPECT_NEAR(world.Position(other).x, 3.0f, 0.01f);
}

TEST_F(NavWorldTest, TheSameCrowdRunTwiceEndsInTheSamePlaces) {
    NavBuildInput in = FlatGround();
    in.boxes.push_back({{0.0f, 1.5f, 0.0f}, {4.0f, 3.0f, 20.0f}});
    // Each run builds its own world, so nothing can carry over from the first to the second.
    auto run = [&in] {
        NavWorld w;
        EXPECT_TRUE(w.Build(in));
        std::vector<NavAgentId> ids;
        for (int i = 0; i < 20; ++i) {
            // Starting places run from z = -19 to 19 in steps of 2. The target mirrors z, so the
            // agents' ways cross and they have to avoid each other.
            const float z = -19.0f + 2.0f * static_cast<float>(i);
            ids.push_back(w.CreateAgent({}, {-20.0f, 0.0f, z}));
            w.SetDestination(ids.back(), {20.0f, 0.0f, -z});
        }
        for (int step = 0; step < 300; ++step) {
            // A third of the way through, an obstacle makes walking agents replan, so that
            // replanning is part of what must repeat.
            if (step == 100) w.AddObstacle({{10.0f, 1.0f, 0.0f}, {2.0f, 2.0f, 12.0f}});
            w.Step(kDt);
        }
        std::vector<glm::vec3> out;
        for (const NavAgentId id : ids)
            out.push_back(w.Position(id));
        return out;
    };
    const std::vector<glm::vec3> first = run();
    // Positions are compared exactly, without a tolerance: even the smallest difference in order
    // or arithmetic between the runs fails.
    EXPECT_EQ(first, run());
    // They did walk rather than stand still.
    EXPECT_GT(glm::distance(first.front(), glm::vec3(-20.0f, 0.0f, -19.0f)), 20.0f);
}

TEST_F(NavWorldTest, RebuildMakesEveryIdStale) {
    const NavAgentId agent = world.CreateAgent({}, {0.0f, 0.0f, 0.0f});
    const NavObstacleId box = world.AddObstacle({{5.0f, 1.0f, 5.0f}, {1.0f, 2.0f, 1.0f}});
    // Building again drops the old agents and obstacles as well as the mesh, so callers have to
    // create them anew.
    ASSERT_TRUE(world.Build(FlatGround()));
    EXPECT_FALSE(world.IsAgentAlive(agent));
    EXPECT_FALSE(world.Mesh().IsObstacleAlive(box));
    EXPECT_EQ(world.Stats().agents, 0);
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

TEST_F(NavWorldTest, NonFinitePositionsAndDestinationsAreRefusedWithAWarning) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // A neighbour a metre away walks on whatever the refused calls tried.
    const NavAgentId walker = world.CreateAgent({}, {0.0f, 0.0f, 1.0f});
    ASSERT_TRUE(world.SetDestination(walker, {10.0f, 0.0f, 1.0f}));
    const NavAgentId agent = world.CreateAgent({}, {0.0f, 0.0f, -1.0f});
    // Puts one bad value into each axis in turn, among them height, so a check on the ground plane
    // alone would not do.
    for (const glm::vec3 bad :
         {glm::vec3(nan, 0.0f, 0.0f), glm::vec3(0.0f, inf, 0.0f), glm::vec3(0.0f, 0.0f, -inf)}) {
        LogCapture log;
        EXPECT_TRUE(world.CreateAgent({}, bad).IsNull());
        EXPECT_FALSE(world.Warp(agent, bad));
        EXPECT_FALSE(world.SetDestination(agent, bad));
        // One warning for each of the three refused calls.
        EXPECT_EQ(log.Count(LogLevel::Warning), 3u);
        EXPECT_NEAR(world.Position(agent).z, -1.0f, 0.01f);
        EXPECT_EQ(world.AgentPathStatus(agent), NavPathStatus::Invalid);  // no destination taken
    }
    // The walker and the idle agent; the refused creations have left nothing behind.
    EXPECT_EQ(world.Stats().agents, 2);
    StepSeconds(4.0f);
    EXPECT_NEAR(world.Position(walker).x, 10.0f, 0.3f);
    // The neighbour was stepped along with the walker, and no bad value may have found its way
    // into its position.
    EXPECT_TRUE(std::isfinite(world.Position(agent).x));
}

TEST_F(NavWorldTest, StopHaltsAWalkingAgentAndWarpDropsItsDestination) {
    struct Case {
        const char* what;
        bool warp;  // else Stop
    };
    for (const Case c : {Case{"stop", false}, Case{"warp", true}}) {
        const NavAgentId agent = world.CreateAgent({}, {-10.0f, 0.0f, 0.0f});
        ASSERT_TRUE(world.SetDestination(agent, {10.0f, 0.0f, 0.0f}));
        StepSeconds(1.0f);
        ASSERT_GT(world.Position(agent).x, -9.0f) << c.what;
        // The reference for the drift below: the new place after a warp, or the place where the
        // agent was told to stop.
        const glm::vec3 at = c.warp ? glm::vec3(0.0f, 0.0f, 10.0f) : world.Position(agent);
        ASSERT_TRUE(c.warp ? world.Warp(agent, at) : world.Stop(agent)) << c.what;
        StepSeconds(2.0f);
        // Stop slows to a halt within a short distance; a warped agent stays where it was put.
        const glm::vec3 moved = world.Position(agent) - at;
        // Measured on the ground plane, so that fitting the agent's height to the mesh does not
        // count as movement.
        EXPECT_LT(std::hypot(moved.x, moved.z), c.warp ? 0.01f : 1.5f) << c.what;
        EXPECT_LT(glm::length(world.Velocity(agent)), 0.01f) << c.what;
        EXPECT_EQ(world.RemainingDistance(agent), 0.0f) << c.what;
        EXPECT_EQ(world.AgentPathStatus(agent), NavPathStatus::Invalid) << c.what;
        // Clears the way, so that the next case starts with no other agent around.
        world.DestroyAgent(agent);
    }
}

// The ground is split: area 1 is a band across the middle; an agent whose mask leaves area 1
// out must walk around it, one allowed on it walks straight.
TEST(NavWorldAreas, TheCrowdHonoursAnAgentsAreaMask) {
    NavBuildInput in;
    navtest::AddQuad(in, -30.0f, -30.0f, -2.0f, 30.0f, 0.0f, 0);
    // The band covers z from -10 to 30 and so bars the line z = 0 for an agent that may not use
    // area 1. The next quad fills the gap below z = -10 with area 0 as the way round.
    navtest::AddQuad(in, -2.0f, -10.0f, 2.0f, 30.0f, 0.0f, 1);
    navtest::AddQuad(in, -2.0f, -30.0f, 2.0f, -10.0f, 0.0f, 0);
    navtest::AddQuad(in, 2.0f, -30.0f, 30.0f, 30.0f, 0.0f, 0);
    NavWorld world;
    ASSERT_TRUE(world.Build(in));
    struct Case {
        NavAreaMask mask;
        bool detours;
    };
    for (const Case c : {Case{kNavAllAreas, false}, Case{kNavWalkableArea, true}}) {
        NavAgentDesc desc;
        desc.areaMask = c.mask;
        desc.speed = 6.0f;
        const NavAgentId agent = world.CreateAgent(desc, {-10.0f, 0.0f, 0.0f});
        ASSERT_TRUE(world.SetDestination(agent, {10.0f, 0.0f, 0.0f}));
        float lowestZ = 0.0f;
        // Ten seconds at speed 6 are enough for 60 units, against 20 straight across and about 30
        // round the band.
        for (int i = 0; i < 300; ++i) {
            world.Step(kDt);
            lowestZ = std::min(lowestZ, world.Position(agent).z);
            // Looks only at the inner part of the strip, half a unit from its borders, where the
            // area underfoot is not in doubt.
            if (std::abs(world.Position(agent).x) < 1.5f) {
                // Sampled with all areas rather than the agent's own mask, as otherwise area 1
                // could never show up here.
                const std::optional<NavHit> under =
                    world.SamplePosition(world.Position(agent), 0.3f, kNavAllAreas);
                ASSERT_TRUE(under.has_value());
                if (c.detours) {
                    EXPECT_EQ(under->area, 0) << "stepped on area 1";
                }
            }
        }
        EXPECT_NEAR(world.Position(agent).x, 10.0f, 0.3f) << c.mask;
        if (c.detours) {
            // The gap begins at z = -10; half a unit is allowed for how closely the mesh follows
            // that border.
            EXPECT_LT(lowestZ, -9.5f) << "went round the band";
        } else {
            EXPECT_GT(lowestZ, -1.0f) << "walked straight";
        }
        world.DestroyAgent(agent);
    }
}

// A box turned about the up axis carves its whole turned footprint, also after a resize that
// says nothing of the turn, and a large one is split like an upright one.
TEST(NavMeshObstacles, TurnedBoxesCarveTheirWholeTurnedFootprintThroughResizes) {
    NavBuildInput in;
    // The ground is 120 wide, so a box 40 long leaves open ground around it at either turn.
    navtest::AddQuad(in, -60.0f, -60.0f, 60.0f, 60.0f);
    NavMesh mesh;
    ASSERT_TRUE(mesh.Build(in));
    struct Case {
        const char* what;
        glm::vec3 size;
        float yaw;
    };
    const Case cases[] = {{"large, slightly turned", {40.0f, 2.0f, 40.0f}, 0.1f},
                          {"long and thin, well turned", {40.0f, 2.0f, 2.0f}, 0.6f}};
    for (const Case& c : cases) {
        const NavObstacleId id = mesh.AddObstacle({{0.0f, 1.0f, 0.0f}, c.size, c.yaw, true});
        ASSERT_TRUE(id) << c.what;
        // Points of the box in its own frame, turned to the world as the obstacle is.
        const glm::vec3 ax(std::cos(c.yaw), 0.0f, -std::sin(c.yaw));
        // The turned z axis. At a quarter turn x would become (0, 0, -1) and z would become (1, 0,
        // 0), the same sense of turning that the obstacle's yaw has.
        const glm::vec3 az(std::sin(c.yaw), 0.0f, std::cos(c.yaw));
        const auto world = [&](float u, float v) { return ax * u + az * v; };
        // A point counts as carved when no mesh lies within 0.1 of it. The small radius keeps
        // nearby open ground from answering.
        const auto carved = [&](glm::vec3 p) { return !mesh.SamplePosition(p, 0.1f).has_value(); };
        for (const bool resized : {false, true}) {
            if (resized) {
                // Passes no yaw. The obstacle has to keep the one it was created with, as the next
                // check confirms.
                ASSERT_TRUE(mesh.SetObstacleBox(id, {0.0f, 1.0f, 0.0f}, c.size));
            }
            EXPECT_FLOAT_EQ(mesh.Obstacle(id)->yaw, c.yaw) << c.what;
            int inside = 0, carvedInside = 0;
            // A grid of 7 by 7 points reaching 0.45 of the size each way. For a length of 40 they
            // run from -18 to 18 in steps of 6, so gaps between the pieces of a split box would
            // show.
            for (int i = -3; i <= 3; ++i) {
                for (int j = -3; j <= 3; ++j) {
                    ++inside;
                    const glm::vec3 p = world(c.size.x * 0.45f * static_cast<float>(i) / 3.0f,
                                              c.size.z * 0.45f * static_cast<float>(j) / 3.0f);
                    if (carved(p)) ++carvedInside;
                }
            }
            EXPECT_EQ(carvedInside, inside) << c.what << (resized ? " after resize" : "");
            // Beyond the ends of its turned length, and beside it, the ground stays.
            EXPECT_FALSE(carved(world(c.size.x * 0.5f + 2.5f, 0.0f))) << c.what;
            // A point 2.5 past the side, beyond the margin kept for the agent radius. An upright
            // box drawn around the turned one would wrongly cover it.
            EXPECT_FALSE(carved(world(0.0f, c.size.z * 0.5f + 2.5f))) << c.what;
        }
        // Removed before the next case, whose checks for open ground would otherwise meet this
        // box.
        mesh.RemoveObstacle(id);
    }
}

TEST(NavMeshSampling, NothingIsFoundBeyondTheRadiusAlongADiagonal) {
    NavBuildInput in;
    navtest::AddQuad(in, 0.0f, 0.0f, 20.0f, 20.0f);
    NavMesh mesh;
    ASSERT_TRUE(mesh.Build(in));
    // The nearest mesh point to (-3, 0, -3) is the corner at about (0.9, 0, 0.9), the ground's
    // rim eroded by the agent radius: 3.9 m away along each axis, inside a 5 m search box, but
    // 5.5 m away in a straight line, outside a 5 m radius.
    const glm::vec3 at(-3.0f, 0.0f, -3.0f);
    EXPECT_FALSE(mesh.SamplePosition(at, 5.0f).has_value());
    // The same point with a radius of 6, more than the 5.5 in a straight line, so the corner is
    // now found.
    const std::optional<NavHit> hit = mesh.SamplePosition(at, 6.0f);
    ASSERT_TRUE(hit.has_value());
    EXPECT_NEAR(hit->position.x, hit->position.z, 0.35f);
    // Confirms that the reported distance is the straight one, about 5.5, and not the 3.9 along a
    // single axis.
    EXPECT_GT(hit->distance, 5.0f);
}

}  // namespace
}  // namespace engine

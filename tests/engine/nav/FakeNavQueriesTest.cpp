#include <gtest/gtest.h>

#include "engine/nav/FakeNavQueries.h"

namespace engine {
namespace {

TEST(FakeNavQueriesTest, SamplingAnswersTheNearestScriptedPointInTheMaskWithinTheRadius) {
    FakeNavQueries nav;
    nav.AddWalkablePoint({0.0f, 0.0f, 0.0f}, 0);
    nav.AddWalkablePoint({0.05f, 0.0f, 0.0f}, 1);
    nav.AddWalkablePoint({3.0f, 0.0f, 0.0f}, 0);
    // From x 0.06 the point at 0.05 is nearest, but it is in area 1, so the walkable mask falls
    // back to the one at 0. From 0.2 that point is 0.2 away, outside the 0.1 radius.
    const struct {
        glm::vec3 at;
        float radius;
        NavAreaMask mask;
        bool found;
        float x;
    } cases[] = {
        {{0.06f, 0.0f, 0.0f}, 0.1f, kNavAllAreas, true, 0.05f},
        {{0.06f, 0.0f, 0.0f}, 0.1f, kNavWalkableArea, true, 0.0f},
        {{0.2f, 0.0f, 0.0f}, 0.1f, kNavWalkableArea, false, 0.0f},
        {{2.5f, 0.0f, 0.0f}, 1.0f, kNavWalkableArea, true, 3.0f},
    };
    for (const auto& c : cases) {
        const auto hit = nav.SamplePosition(c.at, c.radius, c.mask);
        ASSERT_EQ(hit.has_value(), c.found) << c.at.x << " r " << c.radius;
        if (hit) {
            EXPECT_FLOAT_EQ(hit->position.x, c.x);
        }
    }
}

TEST(FakeNavQueriesTest, AgentsRecordCommandsAndAnswerScriptedValues) {
    FakeNavQueries nav;
    // This status serves agents without one of their own; SetPathStatusTo below overrides it for a
    // single agent.
    nav.SetPathStatus(NavPathStatus::Partial);
    const NavAgentId agent = nav.CreateAgent({.speed = 2.0f}, {1.0f, 0.0f, 1.0f});
    EXPECT_EQ(nav.PathStatusTo(agent, {5.0f, 0.0f, 5.0f}), NavPathStatus::Partial);
    nav.SetPathStatusTo(agent, NavPathStatus::Complete);
    nav.SetRemainingDistance(agent, 7.5f);
    EXPECT_EQ(nav.PathStatusTo(agent, {5.0f, 0.0f, 5.0f}), NavPathStatus::Complete);
    EXPECT_EQ(nav.RemainingDistance(agent), 7.5f);
    ASSERT_TRUE(nav.SetDestination(agent, {4.0f, 0.0f, 0.0f}));
    ASSERT_TRUE(nav.SetDestination(agent, {5.0f, 0.0f, 0.0f}));
    EXPECT_EQ(nav.Agent(agent)->destinations.size(), 2u);

    nav.SetOnNavMesh(agent, false);
    EXPECT_FALSE(nav.IsOnNavMesh(agent));
    // Off the mesh a destination is refused, and the path reads Invalid despite the scripted
    // Complete.
    EXPECT_FALSE(nav.SetDestination(agent, {6.0f, 0.0f, 0.0f}));
    EXPECT_EQ(nav.PathStatusTo(agent, {5.0f, 0.0f, 5.0f}), NavPathStatus::Invalid);
    nav.SetOnNavMesh(agent, true);
    nav.SetEnabled(agent, false);
    // The mesh flag is back on, yet a disabled agent still counts as off the mesh. Warp moves it
    // all the same.
    EXPECT_FALSE(nav.IsOnNavMesh(agent));
    nav.Warp(agent, {9.0f, 0.0f, 9.0f});
    EXPECT_EQ(nav.Position(agent), glm::vec3(9.0f, 0.0f, 9.0f));
    EXPECT_EQ(nav.Agent(agent)->warps, 1);

    ASSERT_TRUE(nav.DestroyAgent(agent));
    const NavAgentId next = nav.CreateAgent({}, {});
    // The slot is reused, so the index alone cannot tell the two agents apart; the old id must
    // still find nothing.
    EXPECT_EQ(next.index, agent.index);
    EXPECT_EQ(nav.Agent(agent), nullptr);
    EXPECT_FALSE(nav.SetSpeed(agent, 1.0f));
    EXPECT_NE(nav.Agent(next), nullptr);
}

TEST(FakeNavQueriesTest, ObstaclesRecordTheirBoxes) {
    FakeNavQueries nav;
    const NavObstacleId box = nav.AddObstacle({{1.0f, 1.0f, 1.0f}, {2.0f, 2.0f, 2.0f}});
    ASSERT_TRUE(nav.SetObstacleBox(box, {0.0f, 0.5f, 0.0f}, {1.0f, 1.0f, 1.0f}));
    // Counts later changes only; adding the obstacle is not one.
    EXPECT_EQ(nav.Obstacle(box)->boxChanges, 1);
    EXPECT_EQ(nav.Obstacle(box)->desc.size, glm::vec3(1.0f));
    ASSERT_TRUE(nav.RemoveObstacle(box));
    EXPECT_FALSE(nav.SetObstacleBox(box, {}, {}));
    EXPECT_EQ(nav.ObstacleCount(), 0);
}

}  // namespace
}  // namespace engine

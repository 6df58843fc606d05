/*
 * Bakes small scenes directly into a navigation mesh, with no agents or engine around it, and
 * checks what path and sampling queries answer. Most tests use flat ground with one wall across
 * the straight line, so that a detour, a target out of reach and a point off the mesh can be told
 * apart. Expected values follow from the scene's measures plus the margin by which the mesh stays
 * away from edges. The last test covers a bake with nothing in it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "engine/base/Log.h"
#include "engine/nav/NavMesh.h"
#include "tests/engine/nav/NavTestScenes.h"

namespace engine {
namespace {

using navtest::AddQuad;
using navtest::FlatGround;

// The wall is crossed along z = 0, so the largest |z| of the corners shows how far a path goes
// round it. An empty path gives 0 as well, so check the status first.
float MaxAbsZ(const NavPath& path) {
    float m = 0.0f;
    for (const glm::vec3& c : path.corners)
        m = std::max(m, std::abs(c.z));
    return m;
}

// Ground with a wall across the straight line between (-20,0,0) and (20,0,0): 4 wide, 3 high
// (too high to climb), 20 deep.
NavBuildInput GroundWithWall() {
    NavBuildInput in = FlatGround();
    in.boxes.push_back({{0.0f, 1.5f, 0.0f}, {4.0f, 3.0f, 20.0f}});
    return in;
}

TEST(NavMeshTest, PathGoesAroundABox) {
    NavMesh mesh;
    ASSERT_TRUE(mesh.Build(GroundWithWall()));
    const NavPath path = mesh.CalculatePath({-20.0f, 0.0f, 0.0f}, {20.0f, 0.0f, 0.0f});
    ASSERT_EQ(path.status, NavPathStatus::Complete);
    // Start, end and at least one bend between them.
    ASSERT_GE(path.corners.size(), 3u);
    // Around the end of the wall (|z| >= 10) and no closer to it than the agent radius.
    EXPECT_GE(MaxAbsZ(path), 10.0f + 0.4f);
    // Going round at |z| of about 10.4 makes the way roughly 45 long instead of 40, well clear of
    // the one unit asked for here.
    EXPECT_GT(path.Length(), 40.0f + 1.0f);
    EXPECT_NEAR(path.corners.front().x, -20.0f, 0.01f);
    EXPECT_NEAR(path.corners.back().x, 20.0f, 0.01f);

    // The same query without the wall, to show that the bends above come from the wall and not
    // from the way the mesh is divided.
    NavMesh open;
    ASSERT_TRUE(open.Build(FlatGround()));
    const NavPath straight = open.CalculatePath({-20.0f, 0.0f, 0.0f}, {20.0f, 0.0f, 0.0f});
    ASSERT_EQ(straight.status, NavPathStatus::Complete);
    EXPECT_EQ(straight.corners.size(), 2u);
    EXPECT_NEAR(straight.Length(), 40.0f, 0.05f);
}

TEST(NavMeshTest, PathCompletenessDependsOnReachability) {
    NavMesh mesh;
    ASSERT_TRUE(mesh.Build(GroundWithWall()));
    // The wall's top is walkable but cannot be climbed onto: the path stops at its foot.
    const NavPath onTop = mesh.CalculatePath({-20.0f, 0.0f, 0.0f}, {0.0f, 3.0f, 0.0f});
    EXPECT_EQ(onTop.status, NavPathStatus::Partial);
    ASSERT_FALSE(onTop.corners.empty());
    EXPECT_LT(onTop.corners.back().y, 1.0f);
    // The wall's side is at |x| = 2 and the mesh stops about a radius short of it, hence 2.5. The
    // absolute value accepts either side.
    EXPECT_NEAR(std::abs(onTop.corners.back().x), 2.5f, 0.5f);

    // One end of each path has no mesh near it, sideways or upwards. That gives Invalid and no
    // corners, unlike the Partial above, where both ends are on the mesh but not connected.
    const struct {
        const char* what;
        glm::vec3 from, to;
    } invalid[] = {
        {"start far off the mesh", {200.0f, 0.0f, 0.0f}, {20.0f, 0.0f, 0.0f}},
        {"start high in the air", {-20.0f, 30.0f, 0.0f}, {20.0f, 0.0f, 0.0f}},
        {"target far off the mesh", {-20.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 300.0f}},
    };
    for (const auto& c : invalid) {
        const NavPath p = mesh.CalculatePath(c.from, c.to);
        EXPECT_EQ(p.status, NavPathStatus::Invalid) << c.what;
        EXPECT_TRUE(p.corners.empty()) << c.what;
    }
}

// The status can be asked for without building the path. Both calls run on the same cases, so a
// change to one that the other does not follow will fail here.
TEST(NavMeshTest, PathStatusAloneAnswersAsTheFullPathDoes) {
    NavMesh mesh;
    ASSERT_TRUE(mesh.Build(GroundWithWall()));
    const struct {
        const char* what;
        glm::vec3 from, to;
        NavPathStatus status;
    } cases[] = {
        {"around the wall", {-20.0f, 0.0f, 0.0f}, {20.0f, 0.0f, 0.0f}, NavPathStatus::Complete},
        {"onto the wall's top", {-20.0f, 0.0f, 0.0f}, {0.0f, 3.0f, 0.0f}, NavPathStatus::Partial},
        {"start off the mesh", {200.0f, 0.0f, 0.0f}, {20.0f, 0.0f, 0.0f}, NavPathStatus::Invalid},
        {"target off the mesh", {-20.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 300.0f}, NavPathStatus::Invalid},
        {"to where it stands", {5.0f, 0.0f, 5.0f}, {5.0f, 0.0f, 5.0f}, NavPathStatus::Complete},
    };
    // Twice over, so the second round runs on the buffers the first one grew.
    for (int round = 0; round < 2; ++round) {
        for (const auto& c : cases) {
            EXPECT_EQ(mesh.PathStatus(c.from, c.to), c.status) << c.what;
            EXPECT_EQ(mesh.CalculatePath(c.from, c.to).status, c.status) << c.what;
        }
    }
    // Never built, which must give a plain Invalid.
    NavMesh empty;
    EXPECT_EQ(empty.PathStatus({0, 0, 0}, {1, 0, 1}), NavPathStatus::Invalid);
}

TEST(NavMeshTest, SamplingFindsTheNearestPointWithinTheRadiusOnly) {
    // Area 0 on x < 30, area 1 on x > 30. The mesh edge lies about one agent radius inside the
    // ground's rim (x = 50) and around the wall (|x| = 2 + radius).
    NavBuildInput in;
    // Together the two quads cover the same 100 by 100 as the usual ground, split at x = 30.
    AddQuad(in, -50.0f, -50.0f, 30.0f, 50.0f, 0.0f, 0);
    AddQuad(in, 30.0f, -50.0f, 50.0f, 50.0f, 0.0f, 1);
    in.boxes.push_back({{0.0f, 1.5f, 0.0f}, {4.0f, 3.0f, 20.0f}});
    NavMesh mesh;
    ASSERT_TRUE(mesh.Build(in));
    const float edgeTolerance = 0.35f;  // about one cell

    // The rim cases work like this: from x = 50.5 a radius of 0.5 reaches x = 50, but the mesh
    // ends near 49.5, so nothing is found; a radius of 2 reaches it. For the mask, the border at
    // 30 is 3 away from x = 27 and inside the radius of 4, but 5 away from x = 25.
    struct Case {
        const char* what;
        glm::vec3 at;
        float radius;
        NavAreaMask mask;
        std::optional<float> nearestX;  // expected x of the hit, none when nothing is found
        // Not looked at when nothing is expected to be found.
        int area;
    };
    // clang-format off
    const Case cases[] = {
        {"on open ground", {10.0f, 0.0f, 20.0f}, 0.1f, kNavAllAreas, 10.0f, 0},
        {"just outside the rim, radius too small", {50.5f, 0.0f, 0.0f}, 0.5f, kNavAllAreas, std::nullopt, 0},
        {"just outside the rim, radius reaches it", {50.5f, 0.0f, 0.0f}, 2.0f, kNavAllAreas, 49.5f, 1},
        {"a huge radius still answers the nearest point", {60.0f, 0.0f, 20.0f}, 1e9f, kNavAllAreas, 49.5f, 1},
        {"inside the wall footprint, radius too small", {1.5f, 0.0f, 0.0f}, 0.5f, kNavAllAreas, std::nullopt, 0},
        {"inside the wall footprint, nearest is beside it", {1.5f, 0.0f, 0.0f}, 1.5f, kNavAllAreas, 2.5f, 0},
        {"two metres above the ground, radius one", {10.0f, 2.0f, 20.0f}, 1.0f, kNavAllAreas, std::nullopt, 0},
        {"two metres above the ground, radius three", {10.0f, 2.0f, 20.0f}, 3.0f, kNavAllAreas, 10.0f, 0},
        {"area mask skips area 0, finds area 1 at its border", {27.0f, 0.0f, 20.0f}, 4.0f, 1u << 1, 30.0f, 1},
        {"area mask, area 1 beyond the radius", {25.0f, 0.0f, 20.0f}, 4.0f, 1u << 1, std::nullopt, 0},
        {"walkable mask from inside area 1", {33.0f, 0.0f, 20.0f}, 4.0f, kNavWalkableArea, 30.0f, 0},
    };
    // clang-format on
    for (const Case& c : cases) {
        const std::optional<NavHit> hit = mesh.SamplePosition(c.at, c.radius, c.mask);
        if (!c.nearestX) {
            EXPECT_FALSE(hit.has_value()) << c.what;
            continue;
        }
        ASSERT_TRUE(hit.has_value()) << c.what;
        EXPECT_NEAR(hit->position.x, *c.nearestX, edgeTolerance) << c.what;
        // In these cases the nearest point lies straight along x or below the query, so z must
        // stay as asked.
        EXPECT_NEAR(hit->position.z, c.at.z, edgeTolerance) << c.what;
        EXPECT_LT(hit->position.y, 0.3f) << c.what;
        EXPECT_LE(hit->distance, c.radius) << c.what;
        EXPECT_EQ(hit->area, c.area) << c.what;
    }
}

TEST(NavMeshTest, EmptyInputGivesAnEmptyMeshThatAnswersNothing) {
    // Set up before the build, so that it catches the warning.
    LogCapture log;
    NavMesh mesh;
    EXPECT_FALSE(mesh.Build(NavBuildInput{}));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Navigation bake skipped: no walkable geometry"));
    EXPECT_FALSE(mesh.IsBuilt());
    EXPECT_FALSE(mesh.SamplePosition({0.0f, 0.0f, 0.0f}, 100.0f).has_value());
    EXPECT_EQ(mesh.CalculatePath({0, 0, 0}, {1, 0, 1}).status, NavPathStatus::Invalid);
    // Without a mesh there is nothing to carve, so the caller gets a null id to test for.
    EXPECT_TRUE(mesh.AddObstacle({}).IsNull());
}

}  // namespace
}  // namespace engine

// Cuts: the request, the voxel size and space conversion, the three shape jobs against the
// literal per-cell scan, the destructor's job timeline and VoxelOverride.

#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <limits>
#include <random>
#include <stdexcept>
#include <vector>

#include "engine/jobs/JobSystem.h"
#include "tests/voxel/jobs/TestGrids.h"
#include "tests/voxel/reference/ReferenceDestruction.h"
#include "voxel/jobs/VoxelDestructor.h"
#include "voxel/jobs/VoxelOverride.h"
#include "voxel/jobs/VoxelSize.h"

namespace Frangor::Destruction {
namespace {

// Runs one cut inline and returns a copy of its cells. The copy is needed because GetData only
// gives a view, and the destructor that owns the list ends with this function.
std::vector<int> Listed(DestructionType type, glm::ivec3 size, glm::vec3 start, glm::vec3 end,
                        float range) {
    engine::JobSystem jobs(engine::JobMode::Inline);
    VoxelDestructor destructor(jobs, size);
    destructor.Prepare(DestructionData(type, start, end, range));
    const std::span<const int> cells = destructor.GetData();
    return {cells.begin(), cells.end()};
}

// The same cut by the literal scan. Sphere and line take the squared range while the cube takes it
// as it is, so a negative range acts like its positive value for the first two but not for the
// cube.
std::vector<int> Oracle(DestructionType type, glm::ivec3 size, glm::vec3 start, glm::vec3 end,
                        float range) {
    const int n = size.x * size.y * size.z;
    const glm::ivec2 il(size.x, size.y);
    switch (type) {
        case DestructionType::Sphere:
            return Reference::SphereCells(n, il, start, range * range);
        case DestructionType::Cube:
            return Reference::CubeCells(n, il, start, range);
        case DestructionType::Line:
            return Reference::LineCells(n, il, start, end, range * range);
    }
    return {};
}

TEST(DestructionData, RangeBelowOneCellIsRefused) {
    // The limit is inclusive: exactly 1 is accepted and 0.99 is not.
    const struct {
        float range;
        bool valid;
    } cases[] = {{0.99f, false}, {1.0f, true}, {0.0f, false}, {-3.0f, false}, {7.5f, true}};
    for (const auto& c : cases) {
        EXPECT_EQ(DestructionData(DestructionType::Sphere, {}, {}, c.range).IsValidData(), c.valid)
            << c.range;
    }
}

TEST(VoxelSize, FollowsTheScaleType) {
    EXPECT_FLOAT_EQ(GetSingleVoxelSize(ScaleType::Voxel, 0.25f, {3, 4, 12}), 0.25f);
    // In Units the given size is spread over the grid's diagonal: sqrt(9 + 16 + 144) = 13, so 10
    // units make voxels of 10 / 13. In Voxel mode the grid's size has no influence.
    EXPECT_FLOAT_EQ(GetSingleVoxelSize(ScaleType::Units, 10.0f, {3, 4, 12}), 10.0f / 13.0f);
    // A value outside the two known types must throw, not fall through to some size.
    EXPECT_THROW(GetSingleVoxelSize(static_cast<ScaleType>(2), 1.0f, {1, 1, 1}), std::logic_error);
}

TEST(VoxelSize, ConversionMapsWorldPointsIntoCellsAndLeavesTheRange) {
    // Node at (10, 0, 0), scaled by 2; voxel size 0.5: world (12, 1, 0) is local (1, 0.5, 0),
    // which is voxel (2, 1, 0).
    const glm::mat4 nodeToWorld =
        glm::scale(glm::translate(glm::mat4(1.0f), {10, 0, 0}), glm::vec3(2.0f));
    const glm::mat4 worldToLocal = glm::inverse(nodeToWorld);
    DestructionData line(DestructionType::Line, {12, 1, 0}, {10, 0, 4}, 3.0f);
    // The end is converted like the start: world z = 4 is local 2 after the scale of 2, and 2 /
    // 0.5 is voxel 4. The range is taken as already being in voxels and stays 3.
    ConvertToVoxelSpace(line, worldToLocal, 0.5f);
    EXPECT_NEAR(line.start.x, 2.0f, 1e-5f);
    EXPECT_NEAR(line.start.y, 1.0f, 1e-5f);
    EXPECT_NEAR(line.end.z, 4.0f, 1e-5f);
    EXPECT_EQ(line.range, 3.0f);
    DestructionData sphere(DestructionType::Sphere, {12, 1, 0}, {10, 0, 4}, 3.0f);
    ConvertToVoxelSpace(sphere, worldToLocal, 0.5f);
    EXPECT_EQ(sphere.end, glm::vec3(10, 0, 4));  // a sphere's end is not its business
}

TEST(ShapeJobs, ListTheCellsTheRulesGive) {
    const glm::ivec3 size(7, 7, 7);
    const glm::vec3 c(3, 3, 3);
    // Boundaries are inclusive. A cube of range 1 around 3 covers 2 to 4 on each axis, so 3 * 3 *
    // 3 = 27 cells. The line from x = 1 to 5 with range 0.5 takes just the five cells on it, as
    // the nearest others are a full cell away.
    const struct {
        DestructionType type;
        glm::vec3 start;
        glm::vec3 end;
        float range;
        std::size_t count;
    } cases[] = {
        {DestructionType::Sphere, c, {}, 1.0f, 7},    // centre + 6 face neighbours at exactly 1
        {DestructionType::Sphere, c, {}, 1.5f, 19},   // + 12 edge neighbours at √2
        {DestructionType::Sphere, c, {}, 1.75f, 27},  // + 8 corners at √3 ≈ 1.732
        {DestructionType::Cube, c, {}, 1.0f, 27},
        {DestructionType::Cube, {0.5f, 0.5f, 0.5f}, {}, 1.0f, 8},
        {DestructionType::Line, {1, 3, 3}, {5, 3, 3}, 0.5f, 5},
        {DestructionType::Line, c, c, 1.0f, 7},               // zero length: a ball
        {DestructionType::Sphere, {-20, 3, 3}, {}, 4.0f, 0},  // wholly outside
        {DestructionType::Cube, {3, 3, 30}, {}, 2.0f, 0},
        {DestructionType::Line, {-9, -9, -9}, {-4, -9, -9}, 2.0f, 0},
    };
    for (const auto& k : cases) {
        const std::vector<int> cells = Listed(k.type, size, k.start, k.end, k.range);
        EXPECT_EQ(cells.size(), k.count) << static_cast<int>(k.type) << " range " << k.range;
        // Compares whole vectors, so the order of the cells must agree with the scan and not only
        // the set.
        EXPECT_EQ(cells, Oracle(k.type, size, k.start, k.end, k.range));
    }
    // Cube at (0.5, 0.5, 0.5): exactly the cells with coordinates 0 or 1.
    const std::vector<int> expected = {0, 1, 7, 8, 49, 50, 56, 57};
    // Indices are x + 7 * y + 49 * z, which makes the last one, 57, the cell (1, 1, 1).
    EXPECT_EQ(Listed(DestructionType::Cube, size, {0.5f, 0.5f, 0.5f}, {}, 1.0f), expected);
    // A line whose ends coincide lists what a sphere of the same range does.
    EXPECT_EQ(Listed(DestructionType::Line, size, {2.3f, 3.9f, 1.1f}, {2.3f, 3.9f, 1.1f}, 2.2f),
              Listed(DestructionType::Sphere, size, {2.3f, 3.9f, 1.1f}, {}, 2.2f));
}

TEST(ShapeJobs, MatchTheFullScanOnRandomShapesAndGrids) {
    std::mt19937 rng(1234);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    for (int round = 0; round < 600; ++round) {
        const glm::ivec3 size = Testing::RandomSize(rng);
        auto point = [&] {
            // Points reach five cells beyond the grid on every side, so many shapes are cut off by
            // its border or miss it.
            return glm::vec3(unit(rng) * (size.x + 10) - 5, unit(rng) * (size.y + 10) - 5,
                             unit(rng) * (size.z + 10) - 5);
        };
        glm::vec3 start = point();
        glm::vec3 end = point();
        float range = unit(rng) * 12.0f;
        if (round % 4 == 0) {  // centres on cell centres and whole or root ranges hit boundaries
            start = glm::round(start);
            end = glm::round(end);
            // Rooted ranges land on distances between cell centres: 1.5 squared is 2.25, rounds to
            // 2 and gives √2, exactly the reach of an edge neighbour. Here a slip between < and <=
            // or a rounding difference would show.
            range = round % 8 == 0 ? std::round(range) : std::sqrt(std::round(range * range));
        }
        for (DestructionType type :
             {DestructionType::Sphere, DestructionType::Cube, DestructionType::Line}) {
            // The seed is fixed, so the round number in the message is enough to reach the same
            // shape again.
            ASSERT_EQ(Listed(type, size, start, end, range), Oracle(type, size, start, end, range))
                << "round " << round << " type " << static_cast<int>(type);
        }
    }
}

TEST(ShapeJobs, OddParametersGiveWhatTheFullScanGives) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const glm::ivec3 size(9, 5, 6);
    // Infinite and NaN bounds matter because converting them to int is undefined in C++, so a job
    // that narrows its loops to a box has to deal with them first. The expected cells come from
    // the scan, whatever it yields for such input.
    const struct {
        glm::vec3 start;
        glm::vec3 end;
        float range;
    } cases[] = {
        {{4, 2, 3}, {6, 2, 3}, -2.0f},  // negative range: squared for ball and capsule
        {{4, 2, 3}, {6, 2, 3}, 0.0f},   // only the cells exactly on the shape
        {{4, 2, 3}, {6, 2, 3}, inf},         {{4, 2, 3}, {6, 2, 3}, nan},
        {{nan, 2, 3}, {6, 2, 3}, 2.0f},      {{inf, 2, 3}, {6, 2, 3}, 2.0f},
        {{1e9f, 2, 3}, {-1e9f, 2, 3}, 1.5f},
    };
    for (const auto& k : cases) {
        for (DestructionType type :
             {DestructionType::Sphere, DestructionType::Cube, DestructionType::Line}) {
            EXPECT_EQ(Listed(type, size, k.start, k.end, k.range),
                      Oracle(type, size, k.start, k.end, k.range))
                << static_cast<int>(type) << " range " << k.range << " start.x " << k.start.x;
        }
    }
}

TEST(VoxelDestructor, ListsCellsWhetherSolidOrNotAndIsReadAfterTheJobRan) {
    // In this mode a scheduled job waits for the next BeginFrame, which lets the test look at the
    // destructor before and after its job has run.
    engine::JobSystem jobs(engine::JobMode::NextFrame);
    VoxelDestructor destructor(jobs, {5, 5, 5});
    destructor.Prepare(DestructionData(DestructionType::Sphere, {2, 2, 2}, {}, 1.0f));
    EXPECT_FALSE(destructor.isFinished());
    jobs.BeginFrame();
    EXPECT_TRUE(destructor.isFinished());
    EXPECT_EQ(destructor.GetData().size(), 7u);  // the grid has no solid cell at all
    // A new cut clears the list; GetData waits for a job that has not run yet.
    destructor.Prepare(DestructionData(DestructionType::Cube, {0, 0, 0}, {}, 1.0f));
    // The cube around the corner cell would span -1 to 1 but is clipped to 0 and 1 on each axis,
    // hence 2 * 2 * 2 = 8 cells.
    EXPECT_EQ(destructor.GetData().size(), 8u);
    // Only the second GetData had to wait; the first came after BeginFrame had already run its
    // job.
    EXPECT_EQ(jobs.Stats().waitsOnUnfinished, 1u);
    destructor.Dispose();
    // After Dispose a further Prepare must be harmless and list nothing, although the same cut
    // gave eight cells just before.
    destructor.Prepare(DestructionData(DestructionType::Cube, {0, 0, 0}, {}, 1.0f));
    EXPECT_TRUE(destructor.GetData().empty());
}

TEST(VoxelOverride, EmptiesOnlyCellsLabelledAboveOne) {
    std::vector<Voxel> cells(4, Voxel(3, true));
    const std::uint16_t labels[] = {0, 1, 2, 5};
    // Labels pair with cells by position, and the cells are changed in place. Run returns how many
    // it emptied: here those labelled 2 and 5, while 0 and 1 stay as they were.
    const int emptied = VoxelOverride{cells, labels}.Run();
    EXPECT_EQ(emptied, 2);
    EXPECT_EQ(cells[0], Voxel(3, true));
    EXPECT_EQ(cells[1], Voxel(3, true));
    EXPECT_EQ(cells[2], emptyVoxel);
    EXPECT_EQ(cells[3], emptyVoxel);
}

}  // namespace
}  // namespace Frangor::Destruction

// A whole cut on a grid: listing, emptying, isolating from a face, and the counts reported.

#include <gtest/gtest.h>

#include <vector>

#include "engine/jobs/JobSystem.h"
#include "tests/voxel/jobs/TestGrids.h"
#include "voxel/jobs/VoxelCut.h"

namespace Frangor {
namespace {

using Destruction::DestructionData;
using Destruction::DestructionType;
using Isolation::IsolationOrigin;

TEST(CutVoxelData, CountsWhatTheCutAndTheIsolationDid) {
    // A 3 × 10 × 3 tower standing on y = 0, with a 1-cell hole at (1, 1, 1).
    const glm::ivec3 size(3, 10, 3);
    // 3 × 10 × 3 gives 90 cells; the hole leaves 89 solid ones.
    std::vector<Voxel> tower(90, Voxel(0, true));
    tower[static_cast<std::size_t>(Testing::Cell(size, 1, 1, 1))] = emptyVoxel;
    // The counts are listed, removed, components, cut off and remaining. The cube of range 1
    // around y = 4 empties y = 3 to 5, 27 cells. Above it lie 4 × 9 = 36 cells, below it 3 × 9 - 1
    // = 26 because of the hole. In each row removed, cut off and remaining add up to 89, as in 27
    // + 36 + 26.
    const struct {
        const char* name;
        DestructionData cut;
        IsolationOrigin origin;
        VoxelCutCounts counts;
    } cases[] = {
        {"cube through the waist cuts the top off",
         {DestructionType::Cube, {1, 4, 1}, {}, 1.0f},
         IsolationOrigin::YNeg,
         {27, 27, 1, 36, 26}},
        {"anchored at the top the foot falls",
         {DestructionType::Cube, {1, 4, 1}, {}, 1.0f},
         IsolationOrigin::YPos,
         {27, 27, 1, 26, 36}},
        {"without an origin the first part stays",
         {DestructionType::Cube, {1, 4, 1}, {}, 1.0f},
         IsolationOrigin::None,
         {27, 27, 1, 36, 26}},
        {"a ball around the hole lists empty cells too",
         {DestructionType::Sphere, {1, 1, 1}, {}, 1.0f},
         IsolationOrigin::YNeg,
         {7, 6, 0, 0, 83}},
        {"a line through the side of the tower leaves it standing",
         {DestructionType::Line, {0, 5, 0}, {0, 5, 2}, 0.5f},
         IsolationOrigin::YNeg,
         {3, 3, 0, 0, 86}},
        {"outside the grid nothing happens",
         {DestructionType::Sphere, {20, 4, 1}, {}, 3.0f},
         IsolationOrigin::YNeg,
         {0, 0, 0, 0, 89}},
    };
    engine::JobSystem jobs(engine::JobMode::Workers, 2);
    for (const auto& c : cases) {
        // CutVoxelData empties cells in the grid it is given, so each case starts from a new one
        // made from the untouched tower.
        VoxelData data = Testing::MakeGrid(tower, size);
        const VoxelCutCounts got = CutVoxelData(jobs, data, c.cut, c.origin);
        EXPECT_EQ(got.listed, c.counts.listed) << c.name;
        EXPECT_EQ(got.removed, c.counts.removed) << c.name;
        EXPECT_EQ(got.components, c.counts.components) << c.name;
        EXPECT_EQ(got.cut_off, c.counts.cut_off) << c.name;
        EXPECT_EQ(got.remaining, c.counts.remaining) << c.name;
        // Counts the solid cells in the grid itself, so a correct report over a wrongly changed
        // grid still fails.
        EXPECT_EQ(data.GetActiveVoxelCount(), got.remaining) << c.name;
    }
}

}  // namespace
}  // namespace Frangor

// Isolation after a cut, labelled around the cut only: against the whole-grid pass on seeded
// random grids and cuts (through the middle, on the grid's faces and corners, freeing nothing
// and freeing parts), through the fall-back when the flood outgrows its budget, and the cases
// that must label the whole grid.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "engine/jobs/JobSystem.h"
#include "tests/voxel/jobs/TestGrids.h"
#include "voxel/jobs/CCL_Isolator.h"

namespace Frangor::Isolation {
namespace {

using Testing::Cell;

constexpr IsolationOrigin kFaces[] = {IsolationOrigin::XPos, IsolationOrigin::XNeg,
                                      IsolationOrigin::YPos, IsolationOrigin::YNeg,
                                      IsolationOrigin::ZPos, IsolationOrigin::ZNeg};

struct FullPass {
    std::vector<std::uint16_t> labels;
    /// The same with the cut-off labels renumbered 2, 3, ... in order of first cell.
    std::vector<std::uint16_t> compact;
};

FullPass LabelWholeGrid(const VoxelData& grid, IsolationOrigin origin) {
    engine::JobSystem jobs(engine::JobMode::Inline);
    CCL_Isolator full(jobs, origin, grid);
    full.Begin(grid);
    FullPass pass{{full.GetResults().begin(), full.GetResults().end()}, {}};
    std::vector<std::uint16_t> labels = pass.labels;
    std::vector<std::uint16_t> number(65536, 0);
    std::uint16_t next = 2;
    for (std::uint16_t& l : labels) {
        if (l < 2) continue;
        if (number[l] == 0) number[l] = next++;
        l = number[l];
    }
    pass.compact = std::move(labels);
    return pass;
}

// A ball, or a slab across the whole grid (which frees what lies beyond it), around `centre`.
std::vector<int> CutCells(glm::ivec3 l, glm::vec3 centre, float radius, bool slab, int axis) {
    std::vector<int> cells;
    for (int z = 0; z < l.z; ++z) {
        for (int y = 0; y < l.y; ++y) {
            for (int x = 0; x < l.x; ++x) {
                const glm::vec3 d = glm::vec3(x, y, z) - centre;
                const bool in = slab ? std::abs(d[axis]) <= radius * 0.5f
                                     : d.x * d.x + d.y * d.y + d.z * d.z <= radius * radius;
                if (in) cells.push_back(Cell(l, x, y, z));
            }
        }
    }
    return cells;
}

TEST(CCL_Isolator, LocalRunsGiveTheFullPassLabelsAfterEveryCut) {
    struct Case {
        const char* name;
        std::size_t budget;  // 0: the isolator's own
        bool expectLocal;    // most runs stay local
    };
    const Case cases[] = {{"own budget", 0, true}, {"budget of 24 cells", 24, false}};
    for (const Case& c : cases) {
        std::mt19937 rng(2026);
        std::uniform_real_distribution<float> unit(0.0f, 1.0f);
        int runs = 0;
        int local = 0;
        int freedParts = 0;
        int freedNothing = 0;
        int severalParts = 0;
        for (int round = 0; round < 90; ++round) {
            const glm::ivec3 size(4 + static_cast<int>(rng() % 22),
                                  4 + static_cast<int>(rng() % 22),
                                  4 + static_cast<int>(rng() % 22));
            const double fills[] = {1.0, 0.92, 0.75, 0.62};
            const std::vector<Voxel> start = Testing::RandomCells(rng, size, fills[round % 4], 3);
            VoxelData grid = Testing::MakeGrid(start, size);
            const IsolationOrigin origin = kFaces[round % 6];
            engine::JobSystem jobs(engine::JobMode::Inline);
            CCL_Isolator isolator(jobs, origin, grid);
            if (c.budget != 0) isolator.localBudget = c.budget;
            isolator.Begin(grid);
            isolator.EmptyCutOff(grid);
            for (int step = 0; step < 6; ++step) {
                // Centres anywhere from just outside the grid to just inside its far side, so
                // cuts land on faces, edges and corners as well as inside.
                const glm::vec3 centre(unit(rng) * (size.x + 3) - 1.5f,
                                       unit(rng) * (size.y + 3) - 1.5f,
                                       unit(rng) * (size.z + 3) - 1.5f);
                const float radius = 0.5f + unit(rng) * 5.5f;
                const bool slab = step % 3 == 2;
                const std::vector<int> removed = CutCells(
                    size, centre, radius * (slab ? 0.5f : 1.0f), slab, static_cast<int>(rng() % 3));
                for (int r : removed)
                    grid.voxels[static_cast<std::size_t>(r)] = emptyVoxel;
                const FullPass full = LabelWholeGrid(grid, origin);

                isolator.Begin(grid, removed);
                const auto& labels = isolator.GetResults();
                // A local run numbers its parts afresh; a run that fell back is the full pass.
                const std::vector<std::uint16_t>& expected =
                    isolator.LastRunLocal() ? full.compact : full.labels;
                ASSERT_TRUE(
                    std::equal(labels.begin(), labels.end(), expected.begin(), expected.end()))
                    << c.name << ", round " << round << ", cut " << step;
                ++runs;
                local += isolator.LastRunLocal() ? 1 : 0;
                const std::uint16_t parts =
                    *std::max_element(full.compact.begin(), full.compact.end());
                freedNothing += parts <= 1 ? 1 : 0;
                freedParts += parts >= 2 ? 1 : 0;
                severalParts += parts >= 3 ? 1 : 0;
                const int cutOff = static_cast<int>(
                    std::count_if(expected.begin(), expected.end(), [](auto l) { return l > 1; }));
                ASSERT_EQ(isolator.EmptyCutOff(grid), cutOff) << c.name << ", round " << round;
            }
        }
        // The cases the comparison has to cover did occur.
        EXPECT_GT(freedNothing, runs / 5) << c.name;
        EXPECT_GT(freedParts, runs / 5) << c.name;
        EXPECT_GT(severalParts, 10) << c.name;
        if (c.expectLocal) {
            EXPECT_GT(local, runs * 3 / 4) << c.name;
        } else {
            EXPECT_LT(local, runs / 2) << c.name;
        }
    }
}

// A 3 × 8 × 3 pillar standing on y = 0; a cut through layer y = 4 frees the 27 cells above.
struct Pillar {
    static constexpr glm::ivec3 kSize{3, 8, 3};
    Pillar()
        : grid(Testing::MakeGrid(std::vector<Voxel>(72, Voxel(1, true)), kSize)),
          isolator(jobs, IsolationOrigin::YNeg, grid) {
        isolator.Begin(grid);
    }
    std::vector<int> Layer(int y) {
        std::vector<int> cells;
        for (int z = 0; z < 3; ++z) {
            for (int x = 0; x < 3; ++x)
                cells.push_back(Cell(kSize, x, y, z));
        }
        for (int c : cells)
            grid.voxels[static_cast<std::size_t>(c)] = emptyVoxel;
        return cells;
    }
    engine::JobSystem jobs{engine::JobMode::Inline};
    VoxelData grid;
    CCL_Isolator isolator;
};

TEST(CCL_Isolator, ALocalRunFreesThePartAboveACutAndListsIt) {
    Pillar p;
    p.isolator.Begin(p.grid, p.Layer(4));
    EXPECT_TRUE(p.isolator.LastRunLocal());
    const auto& labels = p.isolator.GetResults();
    EXPECT_EQ(labels[Cell(Pillar::kSize, 1, 3, 1)], 1);
    EXPECT_EQ(labels[Cell(Pillar::kSize, 1, 4, 1)], 0);
    EXPECT_EQ(labels[Cell(Pillar::kSize, 0, 5, 0)], 2);
    EXPECT_EQ(labels[Cell(Pillar::kSize, 2, 7, 2)], 2);
    EXPECT_EQ(p.isolator.EmptyCutOff(p.grid), 27);
    EXPECT_EQ(p.grid.GetActiveVoxelCount(), 36);
    // The next cut starts from the emptied grid.
    p.isolator.Begin(p.grid, p.Layer(1));
    EXPECT_TRUE(p.isolator.LastRunLocal());
    EXPECT_EQ(p.isolator.EmptyCutOff(p.grid), 18);
    EXPECT_EQ(p.grid.GetActiveVoxelCount(), 9);
}

TEST(CCL_Isolator, LabelsTheWholeGridWhenTheLocalRunCannotStandIn) {
    {  // the last run's cut-off cells were left in the grid
        Pillar p;
        p.isolator.Begin(p.grid, p.Layer(4));
        p.isolator.GetResults();
        p.isolator.Begin(p.grid, p.Layer(1));
        EXPECT_FALSE(p.isolator.LastRunLocal());
        const auto& labels = p.isolator.GetResults();
        EXPECT_GT(labels[Cell(Pillar::kSize, 1, 2, 1)], 1);
        EXPECT_GT(labels[Cell(Pillar::kSize, 1, 6, 1)], labels[Cell(Pillar::kSize, 1, 2, 1)]);
        EXPECT_EQ(p.isolator.EmptyCutOff(p.grid), 45);
    }
    {  // a listed cell is still solid
        Pillar p;
        std::vector<int> removed = p.Layer(4);
        removed.push_back(Cell(Pillar::kSize, 1, 0, 1));
        p.isolator.Begin(p.grid, removed);
        EXPECT_FALSE(p.isolator.LastRunLocal());
        EXPECT_EQ(p.isolator.EmptyCutOff(p.grid), 27);
    }
    {  // no origin face
        Pillar p;
        CCL_Isolator none(p.jobs, IsolationOrigin::None, p.grid);
        none.Begin(p.grid);
        none.Begin(p.grid, p.Layer(4));
        EXPECT_FALSE(none.LastRunLocal());
        EXPECT_EQ(none.EmptyCutOff(p.grid), 27);
    }
    {  // the first run
        Pillar p;
        CCL_Isolator fresh(p.jobs, IsolationOrigin::YNeg, p.grid);
        fresh.Begin(p.grid, p.Layer(4));
        EXPECT_FALSE(fresh.LastRunLocal());
        EXPECT_EQ(fresh.EmptyCutOff(p.grid), 27);
    }
}

}  // namespace
}  // namespace Frangor::Isolation

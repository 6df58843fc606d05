// Isolation: the labels of CCL_Isolator on the cases the rules single out, byte-identity with
// the literal scan on fixtures and seeded random grids, the 16-bit label limit, and the
// fragments of IsolationProcessor against the literal extraction.

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/jobs/JobSystem.h"
#include "tests/voxel/jobs/TestGrids.h"
#include "tests/voxel/reference/ReferenceIsolation.h"
#include "voxel/jobs/CCL_Isolator.h"
#include "voxel/jobs/IsolationProcessor.h"
#include "voxel/jobs/VoxelOverride.h"

namespace Frangor::Isolation {
namespace {

using Testing::Cell;

constexpr IsolationOrigin kOrigins[] = {
    IsolationOrigin::XPos, IsolationOrigin::XNeg, IsolationOrigin::YPos, IsolationOrigin::YNeg,
    IsolationOrigin::ZPos, IsolationOrigin::ZNeg, IsolationOrigin::None};

std::vector<std::uint16_t> Label(const std::vector<Voxel>& cells, glm::ivec3 l,
                                 IsolationOrigin origin) {
    engine::JobSystem jobs(engine::JobMode::Inline);
    const VoxelData data = Testing::MakeGrid(cells, l);
    CCL_Isolator isolator(jobs, origin, data);
    isolator.Begin(data);
    const auto& labels = isolator.GetResults();
    return {labels.begin(), labels.end()};
}

struct LabelCase {
    const char* name;
    glm::ivec3 size;
    std::vector<std::string> rows;  // z-major, then y; '#' solid
    IsolationOrigin origin;
    std::vector<std::uint16_t> labels;
};

TEST(CCL_Isolator, LabelsTheCasesTheRulesSingleOut) {
    const std::vector<LabelCase> cases = {
        {"solid column stays whole", {1, 3, 1}, {"#", "#", "#"}, IsolationOrigin::YNeg, {1, 1, 1}},
        // Labels 2 and 3 are handed out; 2 is raised to 1 by the origin pass.
        {"column cut in the middle", {1, 3, 1}, {"#", ".", "#"}, IsolationOrigin::YNeg, {1, 0, 3}},
        {"two blocks on the ground both stay",
         {5, 2, 1},
         {"##.##", "##.##"},
         IsolationOrigin::YNeg,
         {1, 1, 0, 1, 1, 1, 1, 0, 1, 1}},
        {"nothing on the origin face",
         {3, 3, 1},
         {"...", ".#.", ".#."},
         IsolationOrigin::YNeg,
         {0, 0, 0, 0, 2, 0, 0, 2, 0}},
        {"no origin: the first block stays",
         {5, 1, 1},
         {"##.##"},
         IsolationOrigin::None,
         {1, 1, 0, 2, 2}},
        // The arms get 2, 3, 4 (with no origin 1, 2, 3) and merge through the bottom row.
        {"U shape joins through its bottom",
         {5, 3, 1},
         {"#####", "#.#.#", "#.#.#"},
         IsolationOrigin::YPos,
         {1, 1, 1, 1, 1, 1, 0, 1, 0, 1, 1, 0, 1, 0, 1}},
        {"U shape without an origin",
         {5, 3, 1},
         {"#.#.#", "#.#.#", "#####"},
         IsolationOrigin::None,
         {1, 0, 1, 0, 1, 1, 0, 1, 0, 1, 1, 1, 1, 1, 1}},
        {"edge contact does not connect",
         {2, 2, 1},
         {"#.", ".#"},
         IsolationOrigin::None,
         {1, 0, 0, 2}},
        {"corner contact does not connect",
         {2, 2, 2},
         {"#.", "..", "..", ".#"},
         IsolationOrigin::None,
         {1, 0, 0, 0, 0, 0, 0, 2}},
        {"far x face anchors", {3, 1, 1}, {"#.#"}, IsolationOrigin::XPos, {2, 0, 1}},
        {"near z face anchors", {1, 1, 3}, {"#", ".", "#"}, IsolationOrigin::ZNeg, {1, 0, 3}},
        {"far z face anchors", {1, 1, 3}, {"#", ".", "#"}, IsolationOrigin::ZPos, {2, 0, 1}},
        {"empty grid", {2, 2, 1}, {"..", ".."}, IsolationOrigin::YNeg, {0, 0, 0, 0}},
    };
    for (const LabelCase& c : cases) {
        const std::vector<Voxel> cells = Testing::CellsFromRows(c.size, c.rows);
        EXPECT_EQ(Label(cells, c.size, c.origin), c.labels) << c.name;
        EXPECT_EQ(Reference::LabelCells(cells, c.size, c.origin).labels, c.labels) << c.name;
    }
}

TEST(CCL_Isolator, MatchesTheLiteralScanOnRandomGrids) {
    std::mt19937 rng(77);
    std::uniform_real_distribution<double> fill(0.0, 1.0);
    for (int round = 0; round < 400; ++round) {
        const glm::ivec3 size = Testing::RandomSize(rng);
        // Fills near the connectivity threshold give the most merges and components.
        const double f = round % 3 == 0 ? 0.25 + 0.1 * fill(rng) : fill(rng);
        const std::vector<Voxel> cells = Testing::RandomCells(rng, size, f, 1 + round % 6);
        const IsolationOrigin origin = kOrigins[round % 7];
        const Reference::Labelling oracle = Reference::LabelCells(cells, size, origin);
        ASSERT_FALSE(oracle.ranOut);
        ASSERT_EQ(Label(cells, size, origin), oracle.labels)
            << "round " << round << " size " << size.x << "x" << size.y << "x" << size.z;
    }
}

TEST(CCL_Isolator, TheLinearOracleAgreesWithTheLiteralScan) {
    // The first-cell formulation stands in for the literal scan on the large real models.
    std::mt19937 rng(31);
    std::uniform_real_distribution<double> fill(0.0, 1.0);
    for (int round = 0; round < 150; ++round) {
        const glm::ivec3 size = Testing::RandomSize(rng, 24);
        const std::vector<Voxel> cells = Testing::RandomCells(rng, size, fill(rng), 2);
        const IsolationOrigin origin = kOrigins[round % 7];
        ASSERT_EQ(Reference::LabelCellsByFirstCell(cells, size, origin).labels,
                  Reference::LabelCells(cells, size, origin).labels)
            << round;
    }
}

TEST(CCL_Isolator, ThinWallsAndCombsMatchTheLiteralScan) {
    // Structures with many merges: parallel walls along each axis joined at the far end, and a
    // comb whose teeth join late in cell order.
    const glm::ivec3 size(24, 20, 18);
    for (int axis = 0; axis < 3; ++axis) {
        std::vector<Voxel> cells(static_cast<std::size_t>(size.x * size.y * size.z));
        for (int z = 0; z < size.z; ++z) {
            for (int y = 0; y < size.y; ++y) {
                for (int x = 0; x < size.x; ++x) {
                    const int w = axis == 0 ? x : (axis == 1 ? y : z);
                    const int j = axis == 0 ? z : (axis == 1 ? x : y);
                    const int lj = axis == 0 ? size.z : (axis == 1 ? size.x : size.y);
                    if (w % 2 == 0 || j == lj - 1) {
                        cells[static_cast<std::size_t>(Cell(size, x, y, z))] = Voxel(0, true);
                    }
                }
            }
        }
        for (IsolationOrigin origin : kOrigins) {
            EXPECT_EQ(Label(cells, size, origin), Reference::LabelCells(cells, size, origin).labels)
                << "axis " << axis << " origin " << static_cast<int>(origin);
        }
    }
}

TEST(CCL_Isolator, RepeatedRowsMatchTheLiteralScanFromEveryFace) {
    // Solid blocks and slabs repeat their rows; a few holes and a cut-off cap break the
    // repetition in places. Thin sizes put every row on several faces at once.
    const glm::ivec3 sizes[] = {{1, 1, 1}, {7, 1, 5}, {1, 6, 4}, {5, 4, 1}, {9, 8, 7}, {65, 3, 4}};
    std::mt19937 rng(3);
    for (glm::ivec3 size : sizes) {
        for (int variant = 0; variant < 3; ++variant) {
            std::vector<Voxel> cells(static_cast<std::size_t>(size.x * size.y * size.z),
                                     Voxel(2, true));
            if (variant >= 1) {
                std::uniform_int_distribution<std::size_t> any(0, cells.size() - 1);
                for (int h = 0; h < 3; ++h)
                    cells[any(rng)] = emptyVoxel;
            }
            if (variant == 2 && size.y > 2) {  // a gap plane under the top row cuts it off
                for (int z = 0; z < size.z; ++z) {
                    for (int x = 0; x < size.x; ++x) {
                        cells[static_cast<std::size_t>(Cell(size, x, size.y - 2, z))] = emptyVoxel;
                    }
                }
            }
            for (IsolationOrigin origin : kOrigins) {
                EXPECT_EQ(Label(cells, size, origin),
                          Reference::LabelCells(cells, size, origin).labels)
                    << size.x << "x" << size.y << "x" << size.z << " variant " << variant
                    << " origin " << static_cast<int>(origin);
            }
        }
    }
}

TEST(CCL_Isolator, RelabelsAFreshCopyAtEveryBegin) {
    engine::JobSystem jobs(engine::JobMode::NextFrame);
    const glm::ivec3 size(1, 3, 1);
    VoxelData data = Testing::MakeGrid(Testing::CellsFromRows(size, {"#", "#", "#"}), size);
    CCL_Isolator isolator(jobs, IsolationOrigin::YNeg, data);
    isolator.Begin(data);
    data.voxels[1] = emptyVoxel;  // the job works on the copy taken by Begin
    EXPECT_FALSE(isolator.IsFinished());
    jobs.BeginFrame();
    EXPECT_EQ(isolator.GetResults()[2], 1);
    isolator.Begin(data);
    EXPECT_EQ(isolator.GetResults()[2], 3);  // waits for the job
    isolator.Dispose();
    isolator.Begin(data);  // nothing after disposal
    EXPECT_TRUE(isolator.IsFinished());
}

// With the copy on the worker the grid is read until the job runs: cells changed before that
// reach the labels, and Begin itself leaves the cells unread.
TEST(CCL_Isolator, CopyOnWorkerReadsTheGridUntilItsJobRan) {
    engine::JobSystem jobs(engine::JobMode::NextFrame);
    const glm::ivec3 size(1, 3, 1);
    VoxelData data = Testing::MakeGrid(Testing::CellsFromRows(size, {"#", "#", "#"}), size);
    CCL_Isolator isolator(jobs, IsolationOrigin::YNeg, data);
    isolator.copyOnWorker = true;
    EXPECT_FALSE(isolator.ReadsGrid());
    isolator.Begin(data);
    EXPECT_TRUE(isolator.ReadsGrid());
    jobs.BeginFrame();
    EXPECT_FALSE(isolator.ReadsGrid());
    EXPECT_EQ(isolator.GetResults()[2], 1);
    isolator.Begin(data);
    data.voxels[1] = emptyVoxel;  // before the job ran: part of its copy
    jobs.BeginFrame();
    EXPECT_EQ(isolator.GetResults()[2], 3);
    EXPECT_EQ(jobs.Stats().waitsOnUnfinished, 0u);
}

// Grids that need more provisional labels than 16 bits hold. Columns along z on every other
// cell of the x-y plane each take a label at z = 0, and a roof at the top plane joins them.
std::vector<Voxel> Columns(glm::ivec3 size, int columns, bool roof) {
    std::vector<Voxel> cells(static_cast<std::size_t>(size.x * size.y * size.z));
    int made = 0;
    for (int y = 0; y < size.y && made < columns; ++y) {
        for (int x = (y % 2); x < size.x && made < columns; x += 2, ++made) {
            for (int z = 0; z + (roof ? 1 : 0) < size.z; ++z) {
                cells[static_cast<std::size_t>(Cell(size, x, y, z))] = Voxel(0, true);
            }
        }
    }
    if (roof) {
        for (int y = 0; y < size.y; ++y) {
            for (int x = 0; x < size.x; ++x) {
                cells[static_cast<std::size_t>(Cell(size, x, y, size.z - 1))] = Voxel(0, true);
            }
        }
    }
    return cells;
}

std::vector<std::uint32_t> Widen(const std::vector<std::uint16_t>& labels) {
    return {labels.begin(), labels.end()};
}

TEST(CCL_Isolator, KeepsTheLiteralLabelsWhileTheyFitIn16Bits) {
    const glm::ivec3 size(362, 362, 2);
    const struct {
        IsolationOrigin origin;
        int columns;  // provisional labels handed out
    } cases[] = {{IsolationOrigin::None, 65535}, {IsolationOrigin::XNeg, 65534}};
    for (const auto& c : cases) {
        // No roof: every column is its own component, so the literal scan stays linear (the
        // x = 0 face anchors only a few of them).
        const std::vector<Voxel> cells = Columns(size, c.columns, false);
        const Reference::Labelling oracle = Reference::LabelCells(cells, size, c.origin);
        ASSERT_FALSE(oracle.ranOut);
        EXPECT_EQ(Label(cells, size, c.origin), oracle.labels);
    }
}

TEST(CCL_Isolator, NumbersComponentsInFirstCellOrderWhenProvisionalLabelsRunOut) {
    const glm::ivec3 size(364, 364, 3);
    std::vector<Voxel> cells = Columns(size, 66000, true);
    // Two columns lose their upper cell: their foot cells become components of their own,
    // the first two in cell order, ahead of the roofed structure.
    cells[static_cast<std::size_t>(Cell(size, 0, 0, 1))] = emptyVoxel;
    cells[static_cast<std::size_t>(Cell(size, 2, 0, 1))] = emptyVoxel;
    // And one far down the cell order, whose provisional label would lie above 65535.
    cells[static_cast<std::size_t>(Cell(size, 0, 362, 1))] = emptyVoxel;
    for (IsolationOrigin origin :
         {IsolationOrigin::None, IsolationOrigin::ZNeg, IsolationOrigin::YPos}) {
        const Reference::Labelling oracle = Reference::LabelCells(cells, size, origin);
        ASSERT_TRUE(oracle.ranOut);
        EXPECT_EQ(Widen(Label(cells, size, origin)),
                  Reference::NumberComponents(cells, size, origin))
            << static_cast<int>(origin);
    }
}

TEST(CCL_Isolator, CutsNothingWhenTheComponentsThemselvesDoNotFit) {
    // A 3-D checkerboard: every solid cell is a component of its own.
    const glm::ivec3 size(64, 64, 33);
    std::vector<Voxel> cells(static_cast<std::size_t>(size.x * size.y * size.z));
    for (int z = 0; z < size.z; ++z) {
        for (int y = 0; y < size.y; ++y) {
            for (int x = 0; x < size.x; ++x) {
                if ((x + y + z) % 2 == 0) {
                    cells[static_cast<std::size_t>(Cell(size, x, y, z))] = Voxel(0, true);
                }
            }
        }
    }
    engine::LogCapture log;
    const std::vector<std::uint16_t> labels = Label(cells, size, IsolationOrigin::YNeg);
    for (std::size_t i = 0; i < cells.size(); ++i) {
        ASSERT_EQ(labels[i], cells[i].active ? 1 : 0) << i;
    }
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, CCL_Job::kTooManyParts));
}

Reference::Fragments Process(const std::vector<Voxel>& cells, glm::ivec3 size,
                             const std::vector<std::uint16_t>& labels) {
    engine::JobSystem jobs(engine::JobMode::Inline);
    const VoxelData data = Testing::MakeGrid(cells, size);
    IsolationProcessor processor(jobs, data);
    engine::NativeArray<std::uint16_t> native{std::span<const std::uint16_t>(labels)};
    processor.ProcessIsolationData(native);
    jobs.Wait(processor.handle);
    Reference::Fragments out;
    out.outputFragments.assign(processor.outputFragments.begin(), processor.outputFragments.end());
    out.outputLengths.assign(processor.outputLengths.begin(), processor.outputLengths.end());
    out.checkedLabels.assign(processor.checkedLabels.begin(), processor.checkedLabels.end());
    return out;
}

TEST(IsolationProcessor, MatchesTheLiteralExtractionOnRandomGrids) {
    std::mt19937 rng(4242);
    std::uniform_real_distribution<double> fill(0.0, 1.0);
    for (int round = 0; round < 300; ++round) {
        const glm::ivec3 size = Testing::RandomSize(rng, round < 200 ? 16 : 40);
        const std::vector<Voxel> cells = Testing::RandomCells(rng, size, fill(rng), 1 + round % 6);
        const IsolationOrigin origin = kOrigins[round % 7];
        const std::vector<std::uint16_t> labels = Label(cells, size, origin);
        const Reference::Fragments oracle =
            Reference::ProcessLabels(labels, cells, {size.x, size.y});
        const Reference::Fragments got = Process(cells, size, labels);
        ASSERT_EQ(got.outputLengths, oracle.outputLengths) << "round " << round;
        ASSERT_EQ(got.outputFragments, oracle.outputFragments) << "round " << round;
        ASSERT_EQ(got.checkedLabels, oracle.checkedLabels) << "round " << round;
    }
}

TEST(IsolationProcessor, TurnsACutOffTopIntoAFragmentWithItsCornerAndPalette) {
    engine::JobSystem jobs(engine::JobMode::NextFrame);
    const glm::ivec3 size(1, 3, 1);
    std::vector<Voxel> cells = {Voxel(0, true), emptyVoxel, Voxel(1, true)};
    VoxelData data = Testing::MakeGrid(cells, size);
    CCL_Isolator isolator(jobs, IsolationOrigin::YNeg, data);
    IsolationProcessor processor(jobs, data);
    isolator.Begin(data);
    jobs.BeginFrame();
    const auto& labels = isolator.GetResults();
    Destruction::VoxelOverride{data.voxels.AsSpan(), labels.AsSpan()}.Run();
    EXPECT_EQ(data.GetActiveVoxelCount(), 1);
    processor.ProcessIsolationData(labels);
    EXPECT_FALSE(processor.ProcessorCompleted());
    jobs.BeginFrame();
    ASSERT_TRUE(processor.ProcessorCompleted());
    std::vector<glm::vec3> positions;
    std::vector<VoxelData> grids = processor.CreateFragments(data, positions);
    ASSERT_EQ(grids.size(), 1u);
    EXPECT_EQ(grids[0].length, glm::ivec3(1, 1, 1));
    EXPECT_EQ(grids[0].voxels[0], Voxel(1, true));  // from the copy taken before the override
    EXPECT_EQ(grids[0].palette.Length(), 2u);
    EXPECT_EQ(positions, std::vector<glm::vec3>{glm::vec3(0, 2, 0)});

    // Nothing cut off: no grids and no positions.
    const std::vector<std::uint16_t> none = {1, 0, 1};
    engine::NativeArray<std::uint16_t> kept{std::span<const std::uint16_t>(none)};
    processor.ProcessIsolationData(kept);
    EXPECT_TRUE(processor.CreateFragments(data, positions).empty());
    EXPECT_TRUE(positions.empty());
}

}  // namespace
}  // namespace Frangor::Isolation

// Fragmenting: the generator and seed rule, the three fragmenters on the cases the rules single
// out, and byte-identity of their outputs with the literal jobs on seeded random cuts.

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <random>
#include <set>
#include <stdexcept>
#include <tuple>
#include <vector>

#include "engine/jobs/JobSystem.h"
#include "tests/voxel/jobs/TestGrids.h"
#include "tests/voxel/reference/ReferenceDestruction.h"
#include "tests/voxel/reference/ReferenceFragmenting.h"
#include "voxel/jobs/SingleFragmenter.h"
#include "voxel/jobs/SphereFragmenter.h"
#include "voxel/jobs/VoxelFragmenter.h"
#include "voxel/jobs/XorShift32.h"

namespace Frangor::Fragmenting {
namespace {

using Testing::Cell;

// The first expected state is already there after construction, so the constructor takes one shift
// step itself and each Next call here takes one more. Seed 0 stays at 0 for good, since shifts and
// exclusive-ors of zero give zero.
TEST(XorShift32, FollowsTheShiftSequenceAndTheSeedRule) {
    // 2463534242 → 723471715 is the published first value of this generator.
    const struct {
        std::uint32_t seed;
        std::uint32_t states[4];
    } cases[] = {{2463534242u, {723471715u, 2497366906u, 2064144800u, 2008045182u}},
                 {1u, {270369u, 67634689u, 2647435461u, 307599695u}},
                 {0u, {0u, 0u, 0u, 0u}}};
    for (const auto& c : cases) {
        XorShift32 random(c.seed);
        for (std::uint32_t expected : c.states) {
            EXPECT_EQ(random.State(), expected) << c.seed;
            random.Next(1u);
        }
    }
    XorShift32 a(123456792u);
    const std::uint32_t picks[] = {6, 6, 1, 7};  // next(10)
    for (std::uint32_t p : picks)
        EXPECT_EQ(a.Next(10u), p);
    // Same seed and so the same states, now mapped onto a span of five: the 6 of 10 above becomes
    // 3 of 5, and 5 + 3 = 8, while the 1 of 10 becomes 0 and gives 5.
    XorShift32 b(123456792u);
    const int radii[] = {8, 8, 5, 8};  // next(5, 10)
    for (int r : radii)
        EXPECT_EQ(b.Next(5, 10), r);

    // Floats between 2^26 and 2^27 lie 8 apart, so the factor rounds to 123456792. A draw of 0.5
    // halves that rounded value, and a draw of 0 gives the seed at which the generator stands
    // still.
    EXPECT_EQ(DrawFragmentSeed(1.0f), 123456792u);  // 123456790 is not a float
    EXPECT_EQ(DrawFragmentSeed(0.5f), 61728396u);
    EXPECT_EQ(DrawFragmentSeed(0.0f), 0u);
}

struct Grid {
    glm::ivec3 size;
    std::vector<Voxel> cells;
    VoxelData data;
};

// Every cell is solid and colours alternate by index, even cells 0 and odd cells 1, so a copied
// cell can be told from its neighbour in the row.
Grid SolidGrid(glm::ivec3 size) {
    std::vector<Voxel> cells(static_cast<std::size_t>(size.x * size.y * size.z));
    for (std::size_t i = 0; i < cells.size(); ++i) {
        cells[i] = Voxel(static_cast<std::uint8_t>(i % 2), true);
    }
    // Has to come before the return, which moves the cells out of the local vector.
    VoxelData data = Testing::MakeGrid(cells, size);
    return {size, std::move(cells), std::move(data)};
}

// The cut lists 200 distinct indices, the highest 199 × 7 = 1393 and so inside the 8000 cells.
// Were they solid, the sphere rule would allow 0.5 × 200 ÷ 7.5, or 13, pieces, so the empty result
// comes from the empty cells and not from too small a cut.
TEST(Fragmenters, MakeNoDebrisFromCellsThatWereAlreadyEmpty) {
    engine::JobSystem jobs(engine::JobMode::Inline);
    const glm::ivec3 size(20, 20, 20);
    const VoxelData data = Testing::MakeGrid(std::vector<Voxel>(8000), size);
    std::vector<int> removed(200);
    for (int i = 0; i < 200; ++i)
        removed[static_cast<std::size_t>(i)] = i * 7;
    std::vector<glm::vec3> positions;
    SingleFragmenter single(jobs, data);
    single.StartFragmenting(data, removed, {});
    EXPECT_TRUE(single.CreateFragments(data, positions).empty());
    EXPECT_TRUE(positions.empty());
    SphereFragmenter sphere(jobs, data, [] { return 0.3f; });
    sphere.StartFragmenting(data, removed, SphereFragmenterData{});
    EXPECT_TRUE(sphere.CreateFragments(data, positions).empty());
    EXPECT_TRUE(positions.empty());
    VoxelFragmenter cubes(jobs, data, [] { return 0.3f; });
    cubes.StartFragmenting(data, removed, VoxelFragmenterData{});
    EXPECT_TRUE(cubes.CreateFragments(data, positions).empty());
    EXPECT_TRUE(positions.empty());
    // Only the cube fragmenter answers true: it delivers bare positions, while the other two
    // return their pieces as grids.
    EXPECT_FALSE(single.UseVoxelFragments());
    EXPECT_FALSE(sphere.UseVoxelFragments());
    EXPECT_TRUE(cubes.UseVoxelFragments());
}

// Cells 0 and 3 lie in one row, so the piece is their 4 × 1 × 1 bounding box. The two cells
// between them were not removed and come out empty, although the grid has them solid.
TEST(SingleFragmenter, PacksTheRemovedSolidCellsAsTheyWere) {
    engine::JobSystem jobs(engine::JobMode::NextFrame);
    const Grid g = SolidGrid({5, 2, 2});
    SingleFragmenter fragmenter(jobs, g.data);
    const std::vector<int> removed = {0, 3};
    fragmenter.StartFragmenting(g.data, removed, SphereFragmenterData{});  // settings ignored
    // In NextFrame mode the job waits for BeginFrame, so this check has to stand before that call.
    EXPECT_FALSE(fragmenter.IsFinished());
    jobs.BeginFrame();
    std::vector<glm::vec3> positions;
    std::vector<VoxelData> grids = fragmenter.CreateFragments(g.data, positions);
    ASSERT_EQ(grids.size(), 1u);
    EXPECT_EQ(grids[0].length, glm::ivec3(4, 1, 1));
    const std::vector<Voxel> cells(grids[0].voxels.begin(), grids[0].voxels.end());
    EXPECT_EQ(cells, (std::vector<Voxel>{Voxel(0, true), emptyVoxel, emptyVoxel, Voxel(1, true)}));
    EXPECT_EQ(positions, std::vector<glm::vec3>{glm::vec3(0, 0, 0)});
    EXPECT_EQ(grids[0].palette.Length(), g.data.palette.Length());
}

// Lists the cells around centre whether solid or not, as no cell data is passed. The reference
// takes the squared range, so callers give the plain distance.
std::vector<int> BallCells(glm::ivec3 size, glm::vec3 centre, float range) {
    return Reference::SphereCells(size.x * size.y * size.z, {size.x, size.y}, centre,
                                  range * range);
}

TEST(SphereFragmenter, CutsBallsOfTheGivenRadiiAndCover) {
    engine::JobSystem jobs(engine::JobMode::Inline);
    const Grid g = SolidGrid({30, 30, 30});
    std::vector<int> removed;
    for (int i = 0; i < 150; ++i)
        removed.push_back(i * 11);  // 150 solid cells
    std::vector<glm::vec3> positions;
    SphereFragmenter fragmenter(jobs, g.data, [] { return 0.61f; });
    fragmenter.StartFragmenting(g.data, removed, SphereFragmenterData{});
    std::vector<VoxelData> grids = fragmenter.CreateFragments(g.data, positions);
    // count = 0.5 × 150 ÷ 7.5 = 10 pieces at most, radii 5 … 9, each an (r + 1)³ box.
    ASSERT_FALSE(grids.empty());
    EXPECT_LE(grids.size(), 10u);
    ASSERT_EQ(positions.size(), grids.size());
    int taken = 0;
    for (const VoxelData& piece : grids) {
        // A piece of radius r has a side of r + 1, so side - 1 gives the radius back. The upper
        // bound of 10 is excluded, hence 9 at most.
        const int side = piece.length.x;
        EXPECT_EQ(piece.length, glm::ivec3(side));
        EXPECT_GE(side - 1, 5);
        EXPECT_LE(side - 1, 9);
        taken += piece.GetActiveVoxelCount();
    }
    // If a removed cell could go into two pieces, this sum could exceed the number of cells cut.
    EXPECT_LE(taken, 150);

    // Below (5 + 10) × 0.5 ÷ 0.5 = 15 cells no piece is made.
    removed.resize(14);
    // Starts the same fragmenter again, so this also shows that no piece is carried over from the
    // larger cut.
    fragmenter.StartFragmenting(g.data, removed, SphereFragmenterData{});
    EXPECT_TRUE(fragmenter.CreateFragments(g.data, positions).empty());

    EXPECT_THROW(fragmenter.StartFragmenting(g.data, removed, VoxelFragmenterData{}),
                 std::logic_error);
}

// A radius of 5 reaches cells at a squared distance of up to 5, which is about 2.2 cells and not
// 5. The box is still sized from the radius, 6 cells a side, so much of it stays empty.
TEST(SphereFragmenter, ComparesSquaredDistanceWithTheRadiusItself) {
    engine::JobSystem jobs(engine::JobMode::Inline);
    const Grid g = SolidGrid({12, 12, 12});
    // All cells of the ball; seed 0 keeps the generator at 0: the centre is list entry 0 (cell
    // (0, 0, 0)) and every radius is sphereMin.
    std::vector<int> removed(g.cells.size());
    for (std::size_t i = 0; i < removed.size(); ++i)
        removed[i] = static_cast<int>(i);
    SphereFragmenter fragmenter(jobs, g.data, [] { return 0.0f; });
    // Equal bounds leave 5 as the only radius, and 0.01 × 1728 ÷ 5 = 3.46 keeps the number of
    // pieces small.
    fragmenter.StartFragmenting(g.data, removed, SphereFragmenterData{5, 5, 0.01f});
    std::vector<glm::vec3> positions;
    std::vector<VoxelData> grids = fragmenter.CreateFragments(g.data, positions);
    ASSERT_FALSE(grids.empty());
    EXPECT_EQ(positions[0], glm::vec3(0, 0, 0));
    for (const VoxelData& piece : grids)
        EXPECT_EQ(piece.length, glm::ivec3(6));
    const glm::ivec3 box(6);
    // The centre is the grid's corner cell and the piece sits at (0, 0, 0), so box coordinates are
    // also offsets from the centre: (2, 1, 0) gives 4 + 1 + 0 = 5.
    EXPECT_TRUE(grids[0].voxels[static_cast<std::size_t>(Cell(box, 2, 1, 0))].active);   // 5 ≤ 5
    EXPECT_FALSE(grids[0].voxels[static_cast<std::size_t>(Cell(box, 2, 1, 1))].active);  // 6 > 5
    EXPECT_TRUE(grids[0].voxels[0].active);
}

// The cover is held between 0 and 1, then multiplied by the cell count, with ties going to the
// even number: 2.5 gives 2, 3.5 gives 4 and 1.5 gives 2. So 1.7 takes all 6 cells, -0.2 takes
// none, and NaN counts as full cover.
TEST(VoxelFragmenter, TakesTheCoverShareRoundedHalfToEven) {
    engine::JobSystem jobs(engine::JobMode::Inline);
    const Grid g = SolidGrid({10, 10, 10});
    const struct {
        float cover;
        int cells;
        std::size_t cubes;
    } cases[] = {{0.5f, 5, 2},  {0.5f, 7, 4},  {0.5f, 3, 2},
                 {1.7f, 6, 6},  {-0.2f, 6, 0}, {std::numeric_limits<float>::quiet_NaN(), 4, 4},
                 {0.25f, 10, 2}};
    VoxelFragmenter fragmenter(jobs, g.data, [] { return 0.77f; });
    for (const auto& c : cases) {
        std::vector<int> removed;
        for (int i = 0; i < c.cells; ++i)
            removed.push_back(i * 3);
        fragmenter.StartFragmenting(g.data, removed, VoxelFragmenterData{c.cover});
        std::vector<glm::vec3> positions;
        EXPECT_TRUE(fragmenter.CreateFragments(g.data, positions).empty());
        EXPECT_EQ(positions.size(), c.cubes) << c.cover << " of " << c.cells;
        // The set drops repeats, so equal sizes show that no cell was picked twice. Tuples are
        // used because glm vectors have no less-than operator.
        std::set<std::tuple<float, float, float>> distinct;
        for (glm::vec3 p : positions)
            distinct.insert({p.x, p.y, p.z});
        EXPECT_EQ(distinct.size(), positions.size());
    }
    EXPECT_THROW(fragmenter.StartFragmenting(g.data, std::vector<int>{1}, SphereFragmenterData{}),
                 std::logic_error);
}

// Random grids and cuts: every output buffer equal to the literal job's.
TEST(Fragmenters, MatchTheLiteralJobsOnRandomCuts) {
    std::mt19937 rng(99);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    engine::JobSystem jobs(engine::JobMode::Inline);
    for (int round = 0; round < 300; ++round) {
        const glm::ivec3 size = Testing::RandomSize(rng);
        const std::vector<Voxel> cells = Testing::RandomCells(rng, size, unit(rng), 1 + round % 6);
        const VoxelData data = Testing::MakeGrid(cells, size);
        const glm::vec3 centre(unit(rng) * size.x, unit(rng) * size.y, unit(rng) * size.z);
        std::vector<int> removed = BallCells(size, centre, 1.0f + unit(rng) * 9.0f);
        // Centres are picked by place in this list (seed 0 takes entry 0), so the order of the
        // cells bears on the result.
        if (round % 5 == 0) std::shuffle(removed.begin(), removed.end(), rng);  // any order
        // Every tenth round forces a draw of 0, which a random one would hardly hit; the seed is
        // then 0 and the generator never moves.
        const float draw = round % 10 == 0 ? 0.0f : unit(rng);
        const std::uint32_t seed = DrawFragmentSeed(draw);
        const int lo = static_cast<int>(unit(rng) * 4);
        const SphereFragmenterData sphereSettings{lo, lo + static_cast<int>(unit(rng) * 6),
                                                  0.2f + unit(rng)};
        const VoxelFragmenterData cubeSettings{unit(rng) * 1.2f};

        SingleFragmenter single(jobs, data);
        single.StartFragmenting(data, removed, {});
        const Reference::FragmentOutput singleOracle =
            Reference::SingleFragments(removed, cells, size);
        // The buffers are read without CreateFragments, which works because Inline jobs have run
        // by the time StartFragmenting returns.
        ASSERT_EQ(std::vector<glm::ivec3>(single.outputLengths.begin(), single.outputLengths.end()),
                  singleOracle.outputLengths)
            << round;
        ASSERT_EQ(std::vector<Voxel>(single.outputFragments.begin(), single.outputFragments.end()),
                  singleOracle.outputFragments)
            << round;

        SphereFragmenter sphere(jobs, data, [&] { return draw; });
        sphere.StartFragmenting(data, removed, sphereSettings);
        // The fragmenter turns the draw into a seed itself, but the literal job has to be handed
        // the seed, so both must start from the same draw.
        const Reference::FragmentOutput sphereOracle = Reference::SphereFragments(
            removed, cells, size, seed, sphereSettings.minSphereRadius,
            sphereSettings.maxSphereRadius, sphereSettings.fragmentCover);
        ASSERT_EQ(std::vector<glm::ivec3>(sphere.outputLengths.begin(), sphere.outputLengths.end()),
                  sphereOracle.outputLengths)
            << round;
        ASSERT_EQ(std::vector<Voxel>(sphere.outputFragments.begin(), sphere.outputFragments.end()),
                  sphereOracle.outputFragments)
            << round;

        VoxelFragmenter cubes(jobs, data, [&] { return draw; });
        cubes.StartFragmenting(data, removed, cubeSettings);
        ASSERT_EQ(std::vector<glm::ivec3>(cubes.outputVoxels.begin(), cubes.outputVoxels.end()),
                  Reference::VoxelFragments(removed, cells, size, seed, cubeSettings.cover))
            << round;
    }
}

// One sphere fragmenter over a run of cuts on the same grid, as an object uses it: between cuts
// the cut cells are emptied and other cells recoloured, and every start still matches the
// literal job on the grid as it then is (a start reads no cell left from an earlier one).
TEST(SphereFragmenter, ReusedOverCutsOfAChangingGridMatchesTheLiteralJob) {
    std::mt19937 rng(41);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    engine::JobSystem jobs(engine::JobMode::Inline);
    const glm::ivec3 size(23, 17, 19);
    std::vector<Voxel> cells = Testing::RandomCells(rng, size, 0.8, 7);
    VoxelData data = Testing::MakeGrid(cells, size);
    float draw = 0.0f;
    // Captures draw by reference, so this one fragmenter sees each new value as long as it is set
    // before StartFragmenting.
    SphereFragmenter sphere(jobs, data, [&] { return draw; });
    for (int cut = 0; cut < 40; ++cut) {
        const glm::vec3 centre(unit(rng) * size.x, unit(rng) * size.y, unit(rng) * size.z);
        const std::vector<int> removed = BallCells(size, centre, 2.0f + unit(rng) * 6.0f);
        draw = unit(rng);
        const SphereFragmenterData settings{1, 1 + cut % 4, 0.5f + unit(rng)};
        sphere.StartFragmenting(data, removed, settings);
        const Reference::FragmentOutput oracle = Reference::SphereFragments(
            removed, cells, size, DrawFragmentSeed(draw), settings.minSphereRadius,
            settings.maxSphereRadius, settings.fragmentCover);
        ASSERT_EQ(std::vector<Voxel>(sphere.outputFragments.begin(), sphere.outputFragments.end()),
                  oracle.outputFragments)
            << cut;
        ASSERT_EQ(std::vector<glm::ivec3>(sphere.outputLengths.begin(), sphere.outputLengths.end()),
                  oracle.outputLengths)
            << cut;
        // Emptied only after both comparisons, since the literal job needs the cells as they were
        // when the cut started.
        for (const int i : removed)
            cells[static_cast<std::size_t>(i)] = emptyVoxel;
        // Sets random cells to a colour from 0 to 6 and makes them solid, so cells cut earlier can
        // be filled again.
        for (int k = 0; k < 300; ++k) {
            Voxel& v = cells[static_cast<std::size_t>(rng() % cells.size())];
            v = Voxel(static_cast<std::uint8_t>(rng() % 7), true);
        }
        // Writes into the existing buffer, so the fragmenter keeps the same VoxelData with new
        // contents. Without it the literal job and the fragmenter would work on different grids.
        std::copy(cells.begin(), cells.end(), data.voxels.begin());
    }
}

}  // namespace
}  // namespace Frangor::Fragmenting

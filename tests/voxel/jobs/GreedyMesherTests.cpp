/*
 * Holds both mesher types to the exact bytes of a literal reference sweep and pins the basic
 * results by hand. The comparisons share one path: a VoxelData grid is made from listed cells,
 * random cells or a model file, ReferenceMesh gives the expected mesh, BuildMesh runs a mesher on
 * the same grid, and CompareMeshes answers with an empty string when the two agree. The
 * hand-counted shapes and corners do not come from the reference, so they can catch an error that
 * reference and meshers share. Random grids use fixed seeds, which lets a failing case be built
 * again.
 */
#include <gtest/gtest.h>

#include <limits>
#include <random>
#include <string>
#include <vector>

#include "tests/support/TestData.h"
#include "tests/voxel/jobs/MesherTestGrids.h"
#include "tests/voxel/reference/ReferenceMesher.h"
#include "voxel/VoxReader.h"
#include "voxel/jobs/GreedyMesher.h"
#include "voxel/jobs/TripleGreedyMesher.h"

namespace Frangor::MesherTesting {
namespace {

using engine::IndexFormat;
using engine::MeshData;

// Every test below loops over this array, so a type added here is held to all of them.
constexpr MeshCalculationType kTypes[] = {MeshCalculationType::Simple,
                                          MeshCalculationType::Parallel3};

// Every production path (both meshers, mesh stage as a job or on the calling thread) must give
// the literal sweep's bytes.
void ExpectAllPathsMatchReference(const VoxelData& grid, float voxelSize) {
    const MeshData expected = Reference::ReferenceMesh(grid, voxelSize);
    for (MeshCalculationType type : kTypes) {
        for (bool meshJob : {true, false}) {
            // Comparing the returned text with an empty string, rather than testing a flag, makes
            // gtest print that text on failure.
            EXPECT_EQ(CompareMeshes(expected, BuildMesh(type, grid, voxelSize, meshJob)), "")
                << "mesher " << static_cast<int>(type) << (meshJob ? " as job" : " instantly");
        }
    }
}

// Vertices are not shared between quads: quad q owns the four from 4q on, so quad 1 is vertices 4
// to 7. The range is not checked, so quad must be below VertexCount() / 4.
std::vector<glm::vec3> QuadPositions(const MeshData& mesh, std::size_t quad) {
    return {mesh.positions.begin() + static_cast<std::ptrdiff_t>(4 * quad),
            mesh.positions.begin() + static_cast<std::ptrdiff_t>(4 * quad + 4)};
}

// Each quad has six indices, two triangles. The values count from the start of the mesh and not of
// the quad, so those of quad 1 lie between 4 and 7. Reading through Index() keeps this independent
// of the index format.
std::vector<std::uint32_t> QuadIndices(const MeshData& mesh, std::size_t quad) {
    std::vector<std::uint32_t> out;
    for (std::size_t i = 6 * quad; i < 6 * quad + 6; ++i)
        out.push_back(mesh.Index(i));
    return out;
}

// A cell is centred on its coordinate, so cell (0, 0, 0) spans -0.5 to 0.5. Quads come as -x, +x,
// -y, +y, -z, +z. Opposite faces list their corners in the same order and differ in winding, so
// that each triangle faces outward: for quad 0 the edges (0, 0, 1) and (0, 1, 1) have the cross
// product (-1, 0, 0).
TEST(GreedyMesher, SingleCellGivesSixUnitQuadsInAxisOrder) {
    const VoxelData grid = MakeGrid({1, 1, 1}, {{0, 0, 0, 0}});
    for (MeshCalculationType type : kTypes) {
        const MeshData mesh = BuildMesh(type, grid, 1.0f);
        ASSERT_EQ(mesh.VertexCount(), 24u);
        ASSERT_EQ(mesh.IndexCount(), 36u);
        EXPECT_EQ(QuadPositions(mesh, 0), (std::vector<glm::vec3>{{-0.5f, -0.5f, -0.5f},
                                                                  {-0.5f, -0.5f, 0.5f},
                                                                  {-0.5f, 0.5f, -0.5f},
                                                                  {-0.5f, 0.5f, 0.5f}}));
        EXPECT_EQ(QuadIndices(mesh, 0), (std::vector<std::uint32_t>{0, 1, 3, 3, 2, 0}));
        EXPECT_EQ(QuadPositions(mesh, 1), (std::vector<glm::vec3>{{0.5f, -0.5f, -0.5f},
                                                                  {0.5f, -0.5f, 0.5f},
                                                                  {0.5f, 0.5f, -0.5f},
                                                                  {0.5f, 0.5f, 0.5f}}));
        EXPECT_EQ(QuadIndices(mesh, 1), (std::vector<std::uint32_t>{4, 7, 5, 7, 4, 6}));
        const glm::vec3 normals[6] = {{-1, 0, 0}, {1, 0, 0},  {0, -1, 0},
                                      {0, 1, 0},  {0, 0, -1}, {0, 0, 1}};
        for (std::size_t quad = 0; quad < 6; ++quad) {
            for (std::size_t k = 0; k < 4; ++k) {
                EXPECT_EQ(mesh.normals[4 * quad + k], normals[quad]) << "quad " << quad;
                EXPECT_EQ(mesh.colors[4 * quad + k], glm::vec4(0.0f, 1.0f, 0.5f, 1.0f));
            }
        }
        EXPECT_EQ(mesh.bounds.center, glm::vec3(0.0f));
        EXPECT_EQ(mesh.bounds.size, glm::vec3(1.0f));
        EXPECT_EQ(mesh.indexFormat, IndexFormat::UInt16);
    }
}

// One hand-counted shape; quads is the total over all six directions, and each quad stands for
// four vertices.
struct ShapeCase {
    const char* name;
    glm::ivec3 size;
    std::vector<Cell> cells;
    std::size_t quads;
};

// The default hole lies outside the box and matches no cell, so leaving it out gives a full box.
std::vector<Cell> SolidBox(glm::ivec3 size, std::uint8_t color, glm::ivec3 hole = {-1, -1, -1}) {
    std::vector<Cell> cells;
    for (int z = 0; z < size.z; ++z) {
        for (int y = 0; y < size.y; ++y) {
            for (int x = 0; x < size.x; ++x) {
                if (glm::ivec3(x, y, z) != hole) cells.push_back({x, y, z, color});
            }
        }
    }
    return cells;
}

// Faces between two solid cells are dropped whatever their colours, and visible faces merge only
// within one colour. Two cells of two colours thus give 2 end faces and 4 sides of 2 quads each,
// 10 in all. The hollow cube gives 6 outer faces and 6 around the hole. In the recoloured square
// each z side needs 3 quads, two for the L and one for the odd cell, and the rim needs 6, which
// makes 12.
TEST(GreedyMesher, ShapesMergeSameColouredFacesOnly) {
    const ShapeCase cases[] = {
        {"one cell", {1, 1, 1}, {{0, 0, 0, 0}}, 6},
        {"two cells, one colour", {2, 1, 1}, {{0, 0, 0, 1}, {1, 0, 0, 1}}, 6},
        {"two cells, two colours", {2, 1, 1}, {{0, 0, 0, 1}, {1, 0, 0, 2}}, 10},
        {"3x3x3 solid", {3, 3, 3}, SolidBox({3, 3, 3}, 0), 6},
        {"3x3x3 with hollow centre", {3, 3, 3}, SolidBox({3, 3, 3}, 0, {1, 1, 1}), 12},
        {"2x2 square, one cell recoloured",
         {2, 2, 1},
         {{0, 0, 0, 0}, {1, 0, 0, 0}, {0, 1, 0, 0}, {1, 1, 0, 3}},
         12},
        {"three cells, two colours: an odd count",
         {1, 2, 2},
         {{0, 0, 1, 0}, {0, 1, 0, 1}, {0, 1, 1, 0}},
         11},
        {"cell inside a larger empty grid", {4, 5, 3}, {{2, 3, 1, 4}}, 6},
        {"two cells touching at an edge", {2, 2, 1}, {{0, 0, 0, 0}, {1, 1, 0, 0}}, 12},
        {"grid without solid cells", {5, 4, 3}, {}, 0},
    };
    for (const ShapeCase& shape : cases) {
        SCOPED_TRACE(shape.name);
        const VoxelData grid = MakeGrid(shape.size, shape.cells);
        for (MeshCalculationType type : kTypes) {
            EXPECT_EQ(BuildMesh(type, grid, 1.0f).VertexCount(), 4 * shape.quads);
        }
        ExpectAllPathsMatchReference(grid, 1.0f);
        // 0.35 has no exact float value, so this run also compares how the meshers round when they
        // scale positions.
        ExpectAllPathsMatchReference(grid, 0.35f);
    }
}

TEST(GreedyMesher, LShapeGrowsWidthBeforeHeight) {
    // Row y = 0 holds x = 0..2, the column x = 0 goes on to y = 2: the first -z rectangle is the
    // full bottom row (3 x 1), the second the rest of the column (1 x 2).
    const VoxelData grid =
        MakeGrid({3, 3, 1}, {{0, 0, 0, 0}, {1, 0, 0, 0}, {2, 0, 0, 0}, {0, 1, 0, 0}, {0, 2, 0, 0}});
    for (MeshCalculationType type : kTypes) {
        const MeshData mesh = BuildMesh(type, grid, 1.0f);
        // Picks the -z quads by normal and keeps the order in which they were written. Growing
        // height first would also give two quads, a 1 x 3 column and a 2 x 1 rest, so the count
        // alone proves nothing and the corners have to be checked.
        std::vector<std::size_t> minusZ;
        for (std::size_t quad = 0; quad < mesh.VertexCount() / 4; ++quad) {
            if (mesh.normals[4 * quad] == glm::vec3(0, 0, -1)) minusZ.push_back(quad);
        }
        ASSERT_EQ(minusZ.size(), 2u);
        EXPECT_EQ(QuadPositions(mesh, minusZ[0]), (std::vector<glm::vec3>{{-0.5f, -0.5f, -0.5f},
                                                                          {-0.5f, 0.5f, -0.5f},
                                                                          {2.5f, -0.5f, -0.5f},
                                                                          {2.5f, 0.5f, -0.5f}}));
        EXPECT_EQ(QuadPositions(mesh, minusZ[1]), (std::vector<glm::vec3>{{-0.5f, 0.5f, -0.5f},
                                                                          {-0.5f, 2.5f, -0.5f},
                                                                          {0.5f, 0.5f, -0.5f},
                                                                          {0.5f, 2.5f, -0.5f}}));
    }
    ExpectAllPathsMatchReference(grid, 1.0f);
}

// Covers a grid with cells but none solid, and grids with one axis of length 0. In both cases a
// mesh is still delivered, with no vertices and default bounds, unlike the grid that is zero on
// all axes in the next test.
TEST(GreedyMesher, GridsWithoutFacesDeliverAMeshWithoutVertices) {
    const glm::ivec3 sizes[] = {{4, 4, 4}, {0, 5, 5}, {5, 0, 5}, {5, 5, 0}};
    for (glm::ivec3 size : sizes) {
        const VoxelData grid = MakeGrid(size, {});
        for (MeshCalculationType type : kTypes) {
            for (bool meshJob : {true, false}) {
                const MeshData mesh = BuildMesh(type, grid, 1.0f, meshJob);
                EXPECT_EQ(mesh.VertexCount(), 0u);
                EXPECT_EQ(mesh.IndexCount(), 0u);
                EXPECT_EQ(mesh.bounds, engine::Bounds{});
            }
        }
    }
}

// Prepare marks the mesher empty and finished without scheduling a job, and CompleteMeshBuilding
// then returns false. The id of 7 is a marker: finding it unchanged shows that the caller's mesh
// was not overwritten.
TEST(GreedyMesher, GridOfSizeZeroIsEmptyAndDeliversNothing) {
    const VoxelData grid = MakeGrid({0, 0, 0}, {});
    engine::JobSystem jobs(engine::JobMode::Inline);
    for (MeshCalculationType type : kTypes) {
        auto mesher = Meshing::MakeMesher(type, jobs, 1.0f, grid);
        mesher->Prepare(grid);
        EXPECT_TRUE(mesher->isEmpty);
        EXPECT_TRUE(mesher->IsGreedyJobFinished());
        MeshData mesh;
        mesh.id = 7;
        EXPECT_FALSE(mesher->CompleteMeshBuilding(mesh));
        EXPECT_EQ(mesh.id, 7u);
    }
    EXPECT_EQ(jobs.Stats().scheduled, 0u);
}

// Isolated pieces spaced three cells apart on a lattice: `single` lone cells (6 quads each),
// `pairs` two-colour pairs (10 each) and `odd` three-cell two-colour pieces (11 each).
VoxelData QuadCountGrid(int single, int pairs, int odd) {
    std::vector<Cell> cells;
    // Gives 15 × 15 × 15 = 3375 slots, which has to be no fewer than the pieces asked for; the
    // largest case below uses 2707.
    const glm::ivec3 slots(15, 15, 15);
    int slot = 0;
    // Hands out lattice slots with x running fastest: slot 16 is (1, 1, 0) and becomes cell (3, 3,
    // 0). A piece is at most two cells long on an axis, so the step of 3 leaves an empty cell
    // between pieces, and none can hide or merge a neighbour's faces.
    const auto next = [&]() {
        const glm::ivec3 at(slot % slots.x, (slot / slots.x) % slots.y, slot / (slots.x * slots.y));
        ++slot;
        return at * 3;
    };
    for (int i = 0; i < single; ++i) {
        const glm::ivec3 p = next();
        cells.push_back({p.x, p.y, p.z, 0});
    }
    for (int i = 0; i < pairs; ++i) {
        const glm::ivec3 p = next();
        cells.push_back({p.x, p.y, p.z, 0});
        cells.push_back({p.x + 1, p.y, p.z, 1});
    }
    for (int i = 0; i < odd; ++i) {
        const glm::ivec3 p = next();
        cells.push_back({p.x, p.y, p.z + 1, 2});
        cells.push_back({p.x, p.y + 1, p.z, 3});
        cells.push_back({p.x, p.y + 1, p.z + 1, 2});
    }
    return MakeGrid(slots * 3, cells);
}

// The first case makes 2703 × 6 + 2 × 10 + 11 = 16249 quads, the second 2705 × 6 + 2 × 10 = 16250,
// so they lie one quad either side of the switch. The 11-quad piece is needed because 6 and 10 are
// even and cannot add up to an odd count.
TEST(GreedyMesher, IndexFormatSwitchesToThirtyTwoBitsAt65000Vertices) {
    struct Case {
        int single, pairs, odd;
        std::size_t vertices;
        IndexFormat format;
    };
    const Case cases[] = {
        {2703, 2, 1, 64996, IndexFormat::UInt16},  // 16249 quads
        {2705, 2, 0, 65000, IndexFormat::UInt32},  // 16250 quads
    };
    for (const Case& c : cases) {
        const VoxelData grid = QuadCountGrid(c.single, c.pairs, c.odd);
        for (MeshCalculationType type : kTypes) {
            const MeshData mesh = BuildMesh(type, grid, 1.0f);
            EXPECT_EQ(mesh.VertexCount(), c.vertices);
            EXPECT_EQ(mesh.indexFormat, c.format);
            EXPECT_EQ(mesh.IndexCount(), c.vertices / 4 * 6);
            // In both windings the second triangle starts at the quad's fourth vertex, so the
            // third index from the end names the last vertex of the mesh, the largest index that
            // has to fit the format.
            EXPECT_EQ(mesh.Index(mesh.IndexCount() - 3), c.vertices - 1);
        }
        ExpectAllPathsMatchReference(grid, 1.0f);
    }
}

// Axes run from 1 to 40 cells and the fill from 0 to 1 with both ends possible, so flat, empty and
// full grids can occur among the 300.
TEST(GreedyMesherIdentity, RandomGridsMatchTheLiteralSweep) {
    std::mt19937 random(20261222);
    for (int n = 0; n < 300; ++n) {
        const glm::ivec3 size(1 + static_cast<int>(random() % 40),
                              1 + static_cast<int>(random() % 40),
                              1 + static_cast<int>(random() % 40));
        const int colors = 1 + static_cast<int>(random() % 6);
        const double fill = static_cast<double>(random() % 101) / 100.0;
        // Every third grid uses size 1; the others take a size from 0.1 to about 4.1.
        const float voxelSize =
            n % 3 == 0 ? 1.0f : 0.1f + static_cast<float>(random() % 1000) / 250.0f;
        const VoxelData grid = RandomGrid(static_cast<std::uint32_t>(n), size, colors, fill);
        const MeshData expected = Reference::ReferenceMesh(grid, voxelSize);
        SCOPED_TRACE(testing::Message()
                     << "grid " << n << " size " << size.x << "x" << size.y << "x" << size.z
                     << " colours " << colors << " fill " << fill);
        for (MeshCalculationType type : kTypes) {
            // Stops at the first mismatch, so one broken rule does not print a failure for each
            // remaining grid.
            ASSERT_EQ(CompareMeshes(expected, BuildMesh(type, grid, voxelSize)), "")
                << "mesher " << static_cast<int>(type);
        }
    }
}

// The limits of the mesher's fast paths: planes of exactly 64 (runs of a full word), of 65 (the
// row-by-row path on that axis), planes with more face keys than the bit-plane path takes, and
// voxel sizes for which the bounds cannot come from integer extremes (zero, negative, so small
// that products underflow, NaN).
TEST(GreedyMesherIdentity, FastPathLimitsMatchTheLiteralSweep) {
    struct Case {
        glm::ivec3 size;
        int colors;
        double fill;
        float voxelSize;
    };
    // 1e-40 and -1e-39 are below the smallest normal float, about 1.18e-38. A NaN size gives NaN
    // positions, which are not equal even to themselves, so that case can pass only if
    // CompareMeshes does not rely on float equality.
    const Case cases[] = {
        {{64, 64, 3}, 1, 1.0, 1.0f},
        {{64, 64, 3}, 1, 0.97, 0.5f},
        {{64, 64, 4}, 200, 0.6, 1.0f},
        {{64, 64, 2}, 70, 1.0, 2.0f},
        {{65, 64, 5}, 3, 0.5, 1.0f},
        {{64, 65, 6}, 1, 0.5, 0.25f},
        {{12, 9, 7}, 4, 0.5, 0.0f},
        {{12, 9, 7}, 4, 0.5, -1.5f},
        {{12, 9, 7}, 4, 0.5, 1e-40f},
        {{12, 9, 7}, 4, 0.5, -1e-39f},
        {{12, 9, 7}, 4, 0.5, std::numeric_limits<float>::quiet_NaN()},
        {{12, 9, 7}, 4, 0.5, std::numeric_limits<float>::infinity()},
    };
    std::uint32_t seed = 7000;
    for (const Case& c : cases) {
        // The seed moves on with each case, so a case inserted in the middle changes the random
        // grids of those after it.
        const VoxelData grid = RandomGrid(seed++, c.size, c.colors, c.fill);
        const MeshData expected = Reference::ReferenceMesh(grid, c.voxelSize);
        SCOPED_TRACE(testing::Message()
                     << "size " << c.size.x << "x" << c.size.y << "x" << c.size.z << " colours "
                     << c.colors << " fill " << c.fill << " voxel size " << c.voxelSize);
        for (MeshCalculationType type : kTypes) {
            EXPECT_EQ(CompareMeshes(expected, BuildMesh(type, grid, c.voxelSize)), "")
                << "mesher " << static_cast<int>(type);
        }
    }
}

// Colours made of a few bits anywhere in the byte, on grids dense enough that faces are split by
// colour with bit operations: the most bits that path takes, one more than that, bits that are
// not the lowest, and stripes that give many faces across x only. Empty cells carry colours too
// (a cut leaves them so); a face must show its solid cell's colour. The 64-cell cube writes more
// than the caches hold, so the later part of its streams is written past them.
TEST(GreedyMesherIdentity, FewColourBitsMatchTheLiteralSweep) {
    struct Case {
        const char* name;
        glm::ivec3 size;
        // What matters is which bits the values use together: 0x12 and 0x80 already reach bits 1,
        // 4 and 7, while 0x01, 0x02, 0x04 and 0x08 use four.
        std::vector<std::uint8_t> colors;
        bool xStripes;
    };
    const Case cases[] = {
        {"bits 1, 4 and 7 in a full-size cube",
         {64, 64, 64},
         {0x00, 0x12, 0x80, 0x92, 0x02},
         false},
        {"four bits", {48, 40, 33}, {0x01, 0x02, 0x04, 0x08, 0x0f, 0x05}, false},
        {"five bits", {48, 40, 33}, {0x01, 0x02, 0x04, 0x08, 0x10}, false},
        {"one bit, not colour 0", {33, 64, 40}, {0x40}, false},
        {"stripes across x", {64, 37, 50}, {0x20, 0x21, 0x60}, true},
    };
    // Holds an entry for each value a byte can take, and red rises with the index, so a face given
    // the wrong colour index differs in its vertex colour.
    std::vector<engine::Color> palette;
    for (int i = 0; i < 256; ++i)
        palette.push_back({static_cast<float>(i) / 255.0f, 1.0f - static_cast<float>(i) / 300.0f,
                           static_cast<float>(i % 7) / 7.0f, 1.0f});
    std::mt19937 random(20261225);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Voxel> cells(static_cast<std::size_t>(c.size.x) * c.size.y * c.size.z);
        std::uniform_int_distribution<std::size_t> pick(0, c.colors.size() - 1);
        for (int z = 0; z < c.size.z; ++z) {
            for (int y = 0; y < c.size.y; ++y) {
                for (int x = 0; x < c.size.x; ++x) {
                    // With stripes each even x layer is solid throughout, so faces across y and z
                    // arise only at the rim of the grid. Otherwise about half the cells are solid.
                    const bool solid = c.xStripes ? x % 2 == 0 : random() % 2 == 0;
                    cells[static_cast<std::size_t>(VoxelData::To1D(x, y, z, c.size))] =
                        Voxel(c.colors[pick(random)], solid);
                }
            }
        }
        const VoxelData grid(cells, palette, c.size);
        const MeshData expected = Reference::ReferenceMesh(grid, 0.5f);
        for (MeshCalculationType type : kTypes) {
            EXPECT_EQ(CompareMeshes(expected, BuildMesh(type, grid, 0.5f)), "")
                << "mesher " << static_cast<int>(type);
        }
    }
}

// Repeats the comparison with jobs on worker threads, where the order of running can vary; equal
// bytes show that the result does not depend on it. The fill goes from 0 to 0.9, so seeds 0 and 10
// give empty grids.
TEST(GreedyMesherIdentity, WorkerThreadsGiveTheSameBytes) {
    for (std::uint32_t seed = 0; seed < 12; ++seed) {
        const VoxelData grid =
            RandomGrid(1000 + seed, {37, 23, 31}, 1 + seed % 6, 0.1 * (seed % 10));
        const MeshData expected = Reference::ReferenceMesh(grid, 0.5f);
        for (MeshCalculationType type : kTypes) {
            for (bool meshJob : {true, false}) {
                EXPECT_EQ(CompareMeshes(expected, BuildMesh(type, grid, 0.5f, meshJob,
                                                            engine::JobMode::Workers)),
                          "");
            }
        }
    }
}

TEST(GreedyMesherIdentity, SharedModelFilesMatchTheLiteralSweep) {
    const std::vector<std::filesystem::path> files = RealVoxFiles();
    // An empty list has to fail here, as the loop below would otherwise run zero times and the
    // test would pass without comparing anything.
    if (files.empty()) FAIL() << engine::testing::MissingDataFile(engine::testing::RealVoxFile(""));
    for (const std::filesystem::path& file : files) {
        SCOPED_TRACE(file.filename().string());
        const auto read = VoxReader::ReadFile(file);
        ASSERT_TRUE(read.ok()) << read.error();
        for (const VoxModel& model : read.value().Models) {
            auto imported = VoxelData::FromVoxModel(model);
            ASSERT_TRUE(imported.ok()) << imported.error();
            const VoxelData* grid = &imported.value();
            const MeshData expected = Reference::ReferenceMesh(*grid, 1.0f);
            // Two empty meshes would compare equal, so the expected mesh must first be shown to
            // have vertices.
            EXPECT_GT(expected.VertexCount(), 0u);
            for (MeshCalculationType type : kTypes) {
                EXPECT_EQ(CompareMeshes(expected, BuildMesh(type, *grid, 1.0f)), "")
                    << "mesher " << static_cast<int>(type);
            }
        }
    }
}

}  // namespace
}  // namespace Frangor::MesherTesting

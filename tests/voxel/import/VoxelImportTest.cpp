/*
 * Tests how a decoded model becomes voxel grid data, and how that data answers queries and is
 * copied. Table cases fix the rules for cell order, palette order, rounding and repeated cells;
 * other tests cover voxels outside the grid, sizes that cannot be allocated, and the shared sample
 * files. The import tests with tables also capture the log, as a good import must stay silent and
 * a voxel outside the grid must give one exact warning. The remaining tests compare the counting
 * queries with a plain count and check that copies are independent.
 */
#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <set>
#include <tuple>

#include "engine/base/Log.h"
#include "tests/support/TestData.h"
#include "tests/voxel/import/VoxBytes.h"
#include "voxel/CachedVoxelData.h"
#include "voxel/VoxReader.h"
#include "voxel/VoxelData.h"

namespace Frangor {
namespace {

using engine::Color;
using engine::LogCapture;
using engine::LogLevel;
using namespace Frangor::test;

constexpr VoxColor kRed{255, 0, 0, 255};
constexpr VoxColor kGreen{0, 255, 0, 255};
constexpr VoxColor kBlue{0, 0, 255, 255};

VoxVoxel At(float x, float y, float z, VoxColor color) {
    return {{x, y, z}, color};
}

// Built out of line: brace-initialised models inside the case tables trip a false
// maybe-uninitialized warning of the compiler.
VoxModel M(glm::vec3 size, std::vector<VoxVoxel> voxels) {
    VoxModel model;
    model.Size = size;
    model.Voxels = std::move(voxels);
    return model;
}

// The expected palette colour: channels divided by 255 and alpha fixed at 1, whatever the voxel's
// own alpha. (51, 102, 153, 7) gives (0.2, 0.4, 0.6, 1).
Color Unit(VoxColor c) {
    return {static_cast<float>(c.r) / 255.0f, static_cast<float>(c.g) / 255.0f,
            static_cast<float>(c.b) / 255.0f, 1.0f};
}

struct ImportCase {
    const char* name;
    VoxModel model;
    glm::ivec3 length;
    std::vector<Color> palette;
    // The key is the cell index x + length.x * (y + length.y * z), and the first value of the
    // Voxel is its palette index. In the 3x2x1 case blue at (2, 1, 0) lands in cell 2 + 3 * 1 = 5
    // with palette index 1.
    std::map<int, Voxel> solid;  // every other cell must be emptyVoxel
};

const std::vector<ImportCase>& ImportCases() {
    // In the rounding case, size (2.9, 1, 2.5) becomes (2, 1, 2). Position (1.7, 0.2, 1.99)
    // becomes (1, 0, 1), which is cell 1 + 2 * 1 = 3, and -0.5 truncates towards zero to cell 0,
    // so it is not outside. Palette entries are told apart by the full colour with alpha, which is
    // why two entries can end up equal once alpha is set to 1. A colour keeps its entry even if a
    // later voxel overwrites its only cell.
    static const std::vector<ImportCase> cases = {
        {"red and blue in a 3x2x1 grid",
         M({3.0f, 2.0f, 1.0f}, {At(0, 0, 0, kRed), At(2, 1, 0, kBlue)}),
         {3, 2, 1},
         {Unit(kRed), Unit(kBlue)},
         {{0, Voxel(0, true)}, {5, Voxel(1, true)}}},
        {"palette follows first appearance and shares entries",
         M({4, 1, 1},
           {At(0, 0, 0, kBlue), At(1, 0, 0, kRed), At(2, 0, 0, kBlue), At(3, 0, 0, kGreen)}),
         {4, 1, 1},
         {Unit(kBlue), Unit(kRed), Unit(kGreen)},
         {{0, Voxel(0, true)}, {1, Voxel(1, true)}, {2, Voxel(0, true)}, {3, Voxel(2, true)}}},
        {"alpha is always one",
         M({1, 1, 1}, {At(0, 0, 0, {51, 102, 153, 7})}),
         {1, 1, 1},
         {{0.2f, 0.4f, 0.6f, 1.0f}},
         {{0, Voxel(0, true)}}},
        {"colours differing only in alpha are two entries",
         M({2, 1, 1}, {At(0, 0, 0, {9, 9, 9, 1}), At(1, 0, 0, {9, 9, 9, 2})}),
         {2, 1, 1},
         {Unit({9, 9, 9, 0}), Unit({9, 9, 9, 0})},
         {{0, Voxel(0, true)}, {1, Voxel(1, true)}}},
        {"size is floored and positions truncated",
         M({2.9f, 1.0f, 2.5f}, {At(1.7f, 0.2f, 1.99f, kGreen), At(-0.5f, 0, 0, kRed)}),
         {2, 1, 2},
         {Unit(kGreen), Unit(kRed)},
         {{3, Voxel(0, true)}, {0, Voxel(1, true)}}},
        {"a later voxel at the same cell wins",
         M({1, 1, 2}, {At(0, 0, 1, kRed), At(0, 0, 1, kBlue)}),
         {1, 1, 2},
         {Unit(kRed), Unit(kBlue)},
         {{1, Voxel(1, true)}}},
        {"x fastest, then y, then z",
         M({2, 3, 4}, {At(1, 2, 3, kRed)}),
         {2, 3, 4},
         {Unit(kRed)},
         {{1 + 2 * (2 + 3 * 3), Voxel(0, true)}}},
        {"no voxels", M({2, 2, 2}, {}), {2, 2, 2}, {}, {}},
    };
    return cases;
}

TEST(VoxelImport, BuildsGridAndPaletteFromTheModel) {
    for (const ImportCase& c : ImportCases()) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        VoxResult<VoxelData> imported = VoxelData::FromVoxModel(c.model);
        ASSERT_TRUE(imported.ok()) << imported.error();
        const VoxelData& data = imported.value();
        EXPECT_EQ(data.length, c.length);
        EXPECT_EQ(std::vector<Color>(data.palette.begin(), data.palette.end()), c.palette);
        // Must hold before the loop, which would otherwise compare the wrong number of cells.
        ASSERT_EQ(data.voxels.Length(),
                  static_cast<std::size_t>(c.length.x * c.length.y * c.length.z));
        for (std::size_t i = 0; i < data.voxels.Length(); ++i) {
            const auto it = c.solid.find(static_cast<int>(i));
            // Cells not listed in the case are compared too, so a voxel written to a wrong cell is
            // noticed even if the right one is also set.
            EXPECT_EQ(data.voxels[i], it == c.solid.end() ? emptyVoxel : it->second)
                << "cell " << i;
        }
        // A successful import must not log anything.
        EXPECT_TRUE(log.Records().empty());
    }
}

struct OutsideCase {
    const char* name;
    VoxModel model;
    // The warning is a prefix followed directly by the error text, with no separator between them.
    // The number after "Voxel:" is the voxel's place in the model's list, so the third voxel is 2.
    const char* warning;
    const char* error;
};

TEST(VoxelImport, VoxelOutsideTheGridFailsWithTheWarning) {
    // Each case has exactly one voxel outside. The grid is the floored size: 1.9 becomes 1 along
    // z, so z = 1 is already one past the end.
    const OutsideCase cases[] = {
        {"x one past the end", M({3, 1, 1}, {At(0, 0, 0, kRed), At(3, 0, 0, kRed)}),
         "Error sorting Voxel Array! \n Voxel: 1, Array Position: 3/0/0"
         "Voxel position (3, 0, 0) is outside the grid of size (3, 1, 1)",
         "Voxel position (3, 0, 0) is outside the grid of size (3, 1, 1)"},
        {"z past a floored size", M({2, 2, 1.9f}, {At(1, 1, 1, kRed)}),
         "Error sorting Voxel Array! \n Voxel: 0, Array Position: 1/1/1"
         "Voxel position (1, 1, 1) is outside the grid of size (2, 2, 1)",
         "Voxel position (1, 1, 1) is outside the grid of size (2, 2, 1)"},
        {"negative y", M({2, 2, 2}, {At(0, 0, 0, kRed), At(1, 1, 1, kRed), At(0, -1, 0, kBlue)}),
         "Error sorting Voxel Array! \n Voxel: 2, Array Position: 0/-1/0"
         "Voxel position (0, -1, 0) is outside the grid of size (2, 2, 2)",
         "Voxel position (0, -1, 0) is outside the grid of size (2, 2, 2)"},
        {"any voxel of an empty size", M({0, 5, 5}, {At(0, 0, 0, kRed)}),
         "Error sorting Voxel Array! \n Voxel: 0, Array Position: 0/0/0"
         "Voxel position (0, 0, 0) is outside the grid of size (0, 5, 5)",
         "Voxel position (0, 0, 0) is outside the grid of size (0, 5, 5)"},
    };
    for (const OutsideCase& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        VoxResult<VoxelData> imported = VoxelData::FromVoxModel(c.model);
        ASSERT_FALSE(imported.ok());
        EXPECT_EQ(imported.error(), c.error);
        // Compares the whole list of records, so a second message or another level fails as well.
        EXPECT_EQ(log.Records(), (std::vector<engine::LogRecord>{{LogLevel::Warning, c.warning}}));
    }
}

TEST(VoxelImport, HandMadeSizesThatCannotBeAllocatedFail) {
    // NaN compares false with every number, so a check such as "less than zero" alone does not
    // catch it.
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    constexpr float kInf = std::numeric_limits<float>::infinity();
    // In the last size each side is an ordinary number and only the product, 10^15 cells, is too
    // large. None of these models has voxels, so the refusal can come from the size alone.
    for (glm::vec3 size : {glm::vec3(-1, 1, 1), glm::vec3(1, kNaN, 1), glm::vec3(1, 1, kInf),
                           glm::vec3(100000, 100000, 100000)}) {
        const VoxResult<VoxelData> imported = VoxelData::FromVoxModel({size, {}});
        EXPECT_FALSE(imported.ok());
        EXPECT_EQ(imported.error(), "Invalid model size");
    }
}

// On real files: every voxel's cell is solid and its palette entry is the voxel's colour; the
// palette has no duplicates; the solid count is the number of distinct positions.
TEST(VoxelImport, ImportsEverySharedFileFaithfully) {
    for (const char* name : {"chr_cat.vox", "chr_knight.vox", "deer.vox", "ff2.vox", "maze.vox",
                             "menger.vox", "monu1.vox", "teapot.vox"}) {
        SCOPED_TRACE(name);
        ASSERT_DATA_FILE(SharedVox(name));
        const VoxResult<VoxFile> file = VoxReader::ReadFile(SharedVox(name));
        ASSERT_TRUE(file.ok()) << file.error();
        for (const VoxModel& model : file.value().Models) {
            const VoxResult<VoxelData> imported = VoxelData::FromVoxModel(model);
            ASSERT_TRUE(imported.ok()) << imported.error();
            const VoxelData& data = imported.value();
            // Sizes read from a file are whole numbers, so flooring must not change them.
            EXPECT_EQ(glm::vec3(data.length), model.Size);
            // Holds the cells not yet matched to their winning voxel. Its size is the expected
            // solid count, and the loop below then empties it.
            std::set<std::tuple<int, int, int>> distinct;
            for (const VoxVoxel& v : model.Voxels) {
                const glm::ivec3 p(v.Position);
                distinct.insert({p.x, p.y, p.z});
            }
            EXPECT_EQ(data.GetActiveVoxelCount(), static_cast<int>(distinct.size()));
            // Going backwards, the first voxel met at a cell is the last one in the list, and that
            // is the one whose colour the cell must have.
            for (auto it = model.Voxels.rbegin(); it != model.Voxels.rend(); ++it) {
                const glm::ivec3 p(it->Position);
                const Voxel& cell = data.voxels[static_cast<std::size_t>(
                    VoxelData::To1D(p.x, p.y, p.z, data.length))];
                // This and the next check end the test before a bad colour index could be used on
                // the palette.
                ASSERT_TRUE(cell.active);
                ASSERT_LT(cell.color, data.palette.Length());
                // erase returns 1 the first time a cell is met and 0 afterwards, so voxels that
                // were overwritten are only checked for a solid cell and not for their colour.
                if (distinct.erase({p.x, p.y, p.z}) == 1) {  // the last voxel at a cell wins
                    EXPECT_EQ(data.palette[cell.color], Unit(it->Color));
                }
            }
            std::vector<Color> palette(data.palette.begin(), data.palette.end());
            // Compares every pair once. Palette colours have lost their alpha, so this holds only
            // for files without two colours that differ in alpha alone.
            for (std::size_t i = 0; i < palette.size(); ++i) {
                for (std::size_t j = i + 1; j < palette.size(); ++j) {
                    EXPECT_FALSE(palette[i] == palette[j]) << "entries " << i << ", " << j;
                }
            }
        }
    }
}

// Builds a row of cells along x in which the listed ones are solid. The indices must lie in
// 0..cells - 1, as nothing checks them, and must not repeat, because a test takes the list's
// length as the expected count.
VoxelData GridWithActive(int cells, std::initializer_list<int> active) {
    std::vector<Voxel> voxels(static_cast<std::size_t>(cells));
    for (int i : active)
        voxels[static_cast<std::size_t>(i)] = Voxel(0, true);
    // One entry is enough, since each solid cell uses colour 0.
    const std::vector<Color> palette{{1, 1, 1, 1}};
    return VoxelData(voxels, palette, {cells, 1, 1});
}

TEST(VoxelData, CountsActiveCells) {
    struct Case {
        int cells;
        std::initializer_list<int> active;
        // The comparison is strict: three solid cells are not larger than 3, but four are. A limit
        // of -1 is exceeded even by a grid without cells, as 0 > -1.
        int min;
        bool larger;
        bool empty;
    };
    const Case cases[] = {
        {6, {0, 2, 5}, 3, false, false},  // exactly min is not larger
        {6, {0, 2, 4, 5}, 3, true, false},
        {6, {1}, 0, true, false},
        {6, {}, 0, false, true},  // all inactive: empty though the array is
                                  // not
        {0, {}, 0, false, true},
        {0, {}, -1, true, true},
    };
    for (const Case& c : cases) {
        const VoxelData data = GridWithActive(c.cells, c.active);
        EXPECT_EQ(data.ActiveCountLarger(c.min), c.larger) << c.cells << " cells, min " << c.min;
        EXPECT_EQ(data.IsEmpty(), c.empty);
        EXPECT_EQ(data.GetActiveVoxelCount(), static_cast<int>(c.active.size()));
    }
}

// The queries read cells eight at a time; every length around the block size, with solid cells
// anywhere (colour and face bytes set too), must agree with a plain count.
TEST(VoxelData, QueriesAgreeWithAPlainCountForEveryLengthAndFill) {
    // A fixed seed gives the same grids on every run, so a failure can be repeated. It must not be
    // 0, because shifts and xors of 0 give 0 for ever.
    std::uint32_t seed = 12345;
    auto next = [&seed] {
        seed ^= seed << 13;
        seed ^= seed >> 17;
        seed ^= seed << 5;
        return seed;
    };
    // 0 to 41 covers the empty grid, whole blocks of eight up to 40, and every possible remainder
    // after them.
    for (int cells = 0; cells <= 41; ++cells) {
        // Percent of solid cells. next() % 100 lies in 0..99, so 0 yields none and 100 yields all.
        for (int fill : {0, 1, 10, 50, 100}) {
            std::vector<Voxel> voxels(static_cast<std::size_t>(cells));
            int expected = 0;
            for (Voxel& v : voxels) {
                // Inactive cells get random colour and face bytes too; a query that took any
                // non-zero byte for a solid cell would count too many.
                v.color = static_cast<std::uint8_t>(next());
                v.normal = static_cast<std::uint8_t>(next());
                v.active = static_cast<int>(next() % 100) < fill;
                expected += v.active ? 1 : 0;
            }
            const std::vector<Color> palette{{1, 1, 1, 1}};
            const VoxelData data(voxels, palette, {cells, 1, 1});
            SCOPED_TRACE(testing::Message() << cells << " cells, " << expected << " solid");
            EXPECT_EQ(data.GetActiveVoxelCount(), expected);
            EXPECT_EQ(data.IsEmpty(), expected == 0);
            // Covers every limit from -1, which any count exceeds, up to the number of cells,
            // which none can, so both sides of the real count are tested.
            for (int min = -1; min <= cells; ++min) {
                ASSERT_EQ(data.ActiveCountLarger(min), expected > min) << "min " << min;
            }
        }
    }
}

TEST(VoxelData, CopiesNeverShareStorageAndDisposeTwiceIsSafe) {
    VoxelData original = GridWithActive(4, {1, 3});
    // A non-zero face byte tells the two kinds of copy apart: ToCachedVoxelData keeps it, GetCopy
    // resets it to 0.
    original.voxels[1].normal = 9;
    const CachedVoxelData cached = original.ToCachedVoxelData();
    EXPECT_EQ(cached.voxels[1].normal,
              9);  // a managed copy keeps the bytes
    const CachedVoxelData copy = cached.GetCopy();
    EXPECT_EQ(copy.voxels[1], Voxel(0, true));  // a cache copy clears the face byte
    VoxelData fromCache(copy);
    // Changes a cell and a palette entry in the last copy of the chain; the checks below then look
    // for the change in the grids it came from.
    fromCache.voxels[3] = emptyVoxel;
    fromCache.palette[0] = Color{0, 0, 0, 1};
    EXPECT_TRUE(original.voxels[3].active);
    EXPECT_TRUE(copy.voxels[3].active);
    EXPECT_EQ(original.palette[0], (Color{1, 1, 1, 1}));
    EXPECT_EQ(fromCache.length, original.length);

    // The second call meets storage that is already released and must do nothing.
    original.Dispose();
    original.Dispose();
    EXPECT_FALSE(original.voxels.IsCreated());
    // A disposed grid has no cells to read, and the query must answer "empty" without touching the
    // released storage.
    EXPECT_TRUE(original.IsEmpty());
}

}  // namespace
}  // namespace Frangor

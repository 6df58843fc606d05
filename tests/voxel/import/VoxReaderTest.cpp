/*
 * Checks the .vox reader from three sides: real files against expected values, hand-built files
 * that use each kind of chunk, and damaged files that must be refused. The hand-built bytes are
 * assembled with the helpers of VoxBytes.h and handed to the reader in memory, and the result is
 * either a decoded file or an error text. Tests assert that the result is ok before they take its
 * value, and that it is not ok before they take its error. The damage ranges from chosen lies
 * about sizes and counts, through every truncation of a small file, to overwritten bytes of a real
 * one.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "tests/support/TestData.h"
#include "tests/voxel/import/VoxBytes.h"
#include "voxel/VoxReader.h"

namespace Frangor {
namespace {

using namespace Frangor::test;

// Expected content of one sample file. sizes and voxelCounts run in parallel, one entry per model
// in file order, and must have the same length because the test indexes both with one counter.
struct SharedFileCase {
    const char* file;
    std::vector<glm::ivec3> sizes;
    std::vector<std::size_t> voxelCounts;
    bool hasPalette;
    // Number of chunks the reader passes over without decoding them; a skipped chunk counts once,
    // whatever is nested in it.
    std::size_t skipped;
    // First and last voxel of the first model: position and colour.
    glm::ivec3 firstPosition;
    VoxColor firstColor;
    glm::ivec3 lastPosition;
    VoxColor lastColor;
};

// Counts, positions and colours decoded by hand from the files; the colours of files without an
// RGBA chunk are entries of the default palette (index 134 = 0xffcc3366 and so on).
const SharedFileCase kSharedFiles[] = {
    {"chr_cat.vox",
     {{20, 20, 20}},
     {563},
     false,
     0,
     {8, 11, 5},
     {102, 51, 204, 255},
     {10, 7, 9},
     {102, 51, 204, 255}},
    {"chr_knight.vox",
     {{20, 21, 20}},
     {398},
     true,
     0,
     {0, 10, 10},
     {220, 220, 220, 255},
     {17, 11, 5},
     {252, 152, 0, 255}},
    {"deer.vox",
     {{26, 9, 27}, {26, 9, 27}, {26, 9, 27}, {26, 9, 27}},
     {355, 351, 358, 351},
     true,
     255,
     {13, 5, 9},
     {130, 101, 58, 255},
     {20, 4, 6},
     {189, 160, 121, 255}},
    {"ff2.vox",
     {{25, 25, 25}},
     {1156},
     true,
     0,
     {12, 0, 0},
     {134, 193, 102, 255},
     {12, 24, 24},
     {134, 193, 102, 255}},
    {"maze.vox",
     {{100, 100, 100}},
     {10990},
     false,
     0,
     {99, 0, 0},
     {153, 102, 255, 255},
     {66, 11, 0},
     {153, 102, 255, 255}},
    {"menger.vox",
     {{81, 81, 81}},
     {160000},
     false,
     0,
     {0, 0, 0},
     {153, 153, 255, 255},
     {80, 80, 80},
     {153, 153, 255, 255}},
    {"monu1.vox",
     {{126, 126, 118}},
     {156942},
     true,
     0,
     {50, 59, 80},
     {131, 154, 169, 255},
     {69, 43, 7},
     {131, 154, 169, 255}},
    {"teapot.vox",
     {{126, 80, 61}},
     {28411},
     true,
     0,
     {0, 40, 48},
     {100, 152, 252, 255},
     {125, 35, 33},
     {100, 152, 252, 255}},
};

TEST(VoxReader, ReadsEverySharedFile) {
    for (const SharedFileCase& c : kSharedFiles) {
        SCOPED_TRACE(c.file);
        const auto path = SharedVox(c.file);
        ASSERT_DATA_FILE(path);
        const VoxResult<VoxFile> read = VoxReader::ReadFile(path);
        ASSERT_TRUE(read.ok()) << read.error();
        const VoxFile& file = read.value();
        EXPECT_EQ(file.version, 150);
        EXPECT_EQ(file.hasPaletteChunk, c.hasPalette);
        EXPECT_EQ(file.skippedChunks, c.skipped);
        // This has to stop the test on a mismatch, because the loop below indexes Models with the
        // count of expected sizes and Models[0] is used after it.
        ASSERT_EQ(file.Models.size(), c.sizes.size());
        for (std::size_t m = 0; m < c.sizes.size(); ++m) {
            EXPECT_EQ(glm::ivec3(file.Models[m].Size), c.sizes[m]);
            EXPECT_EQ(file.Models[m].Voxels.size(), c.voxelCounts[m]);
        }
        const std::vector<VoxVoxel>& voxels = file.Models[0].Voxels;
        // Checking both ends of the first model pins the voxel order as well as the decoding; a
        // reader that sorted or reversed the voxels would still pass the count check.
        EXPECT_EQ(glm::ivec3(voxels.front().Position), c.firstPosition);
        EXPECT_EQ(voxels.front().Color, c.firstColor);
        EXPECT_EQ(glm::ivec3(voxels.back().Position), c.lastPosition);
        EXPECT_EQ(voxels.back().Color, c.lastColor);
        // Reading from bytes and from the path are the same read.
        const VoxResult<VoxFile> fromBytes = VoxReader::Read(ReadAll(path));
        ASSERT_TRUE(fromBytes.ok());
        EXPECT_EQ(fromBytes.value().Models, file.Models);
    }
}

TEST(VoxReader, DefaultPaletteIsTheFormatsTableInMemoryByteOrder) {
    const auto path = SharedVox("FORMAT-vox.txt");
    ASSERT_DATA_FILE(path);
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    const std::string all = text.str();
    // Starts at the table's declaration so that hex numbers earlier in the document are not taken
    // for entries. If the marker is not found, substr throws on npos and the test cannot pass by
    // comparing nothing.
    const std::string table = all.substr(all.find("default_palette[256]"));
    std::size_t index = 0;
    // Each step jumps 10 characters, the "0x" and its eight digits, to look for the next entry.
    // The index moves along with the position, so after the loop it equals the number of entries
    // compared.
    for (std::size_t at = table.find("0x"); at != std::string::npos && index < 256;
         at = table.find("0x", at + 10), ++index) {
        const std::uint32_t value =
            static_cast<std::uint32_t>(std::stoul(table.substr(at + 2, 8), nullptr, 16));
        EXPECT_EQ(kVoxDefaultPalette[index], value) << "entry " << index;
    }
    // Without this a table that ends early, or a search that finds no numbers at all, would pass
    // with few or no comparisons.
    EXPECT_EQ(index, 256u);
    // Word 0xffccffff of entry 2 is the bytes ff ff cc ff in memory: r, g, b, a.
    const std::pair<std::uint8_t, VoxColor> entries[] = {{0, {0, 0, 0, 0}},
                                                         {1, {255, 255, 255, 255}},
                                                         {2, {255, 255, 204, 255}},
                                                         {255, {17, 17, 17, 255}}};
    for (const auto& [entry, color] : entries)
        EXPECT_EQ(VoxDefaultColor(entry), color);
}

TEST(VoxReader, ColourIndexNamesRgbaEntryBeforeItOrTheDefaultEntry) {
    // The palette is placed after the XYZI chunk, so the reader can only give voxels their final
    // colours once it has seen the chunks that follow the model.
    const Bytes model = Cat({Size(4, 1, 1), Xyzi({{0, 0, 0, 1}, {1, 0, 0, 2}, {2, 0, 0, 255}})});
    const VoxResult<VoxFile> withPalette =
        VoxReader::Read(VoxFileBytes(Cat({model, RampPalette()})));
    ASSERT_TRUE(withPalette.ok()) << withPalette.error();
    const std::vector<VoxVoxel>& a = withPalette.value().Models[0].Voxels;
    // With an RGBA chunk, index n names entry n - 1. Index 1 gives ramp entry 0, which is (0, 255,
    // 0, 255), and index 255 gives entry 254, which is (254, 1, 127, 255).
    EXPECT_EQ(a[0].Color, (VoxColor{0, 255, 0, 255}));
    EXPECT_EQ(a[1].Color, (VoxColor{1, 254, 0, 255}));
    EXPECT_EQ(a[2].Color, (VoxColor{254, 1, 127, 255}));

    const VoxResult<VoxFile> withoutPalette = VoxReader::Read(VoxFileBytes(model));
    ASSERT_TRUE(withoutPalette.ok()) << withoutPalette.error();
    const std::vector<VoxVoxel>& b = withoutPalette.value().Models[0].Voxels;
    // Without an RGBA chunk there is no shift: index n names entry n of the default table.
    EXPECT_EQ(b[0].Color, VoxDefaultColor(1));
    EXPECT_EQ(b[1].Color, VoxDefaultColor(2));
    EXPECT_EQ(b[2].Color, VoxDefaultColor(255));
    EXPECT_EQ(glm::ivec3(b[2].Position), glm::ivec3(2, 0, 0));
}

TEST(VoxReader, ReadsSceneGraphAndMaterialChunksAndSkipsUnknownOnes) {
    // Contents are laid out by hand, field by field. In the nTRN chunk the integers 1, -1, 0, 2
    // are the child id, the reserved id, one more field, and the number of frame dictionaries that
    // follow; the 2 has to match the two dictionaries.
    const Bytes children = Cat({
        Size(2, 2, 2), Xyzi({{1, 1, 1, 3}}),
        Chunk("nTRN", Cat({I32(0), Dict({{"_name", "root"}}), Ints({1, -1, 0, 2}),
                           Dict({{"_t", "1 2 3"}}), Dict({{"_r", "4"}, {"_f", "1"}})})),
        Chunk("nGRP", Cat({I32(1), Dict({}), Ints({2, 5, 6})})),
        Chunk("nSHP", Cat({I32(5), Dict({}), I32(1), I32(0), Dict({{"_f", "0"}})})),
        Chunk("MATL", Cat({I32(3), Dict({{"_type", "_metal"}, {"_rough", "0.1"}})})),
        Chunk("LAYR", Cat({I32(0), Dict({{"_hidden", "0"}}), I32(-1)})),
        Chunk("LAYR", Cat({I32(1), Dict({})})),  // without the reserved id
        Chunk("rOBJ", Dict({{"_type", "_bloom"}})),
        Chunk("rCAM", Cat({I32(7), Dict({{"_mode", "pers"}})})),
        Chunk("NOTE", Cat({I32(2), Str("sky"), Str("")})),
        Chunk("IMAP",
              [] {
                  // A reversed map, entry i holding 255 - i, cannot be confused with the identity,
                  // so the checks at both ends prove that the values came from the chunk.
                  Bytes map;
                  for (int i = 0; i < 256; ++i)
                      Append(map, I32(255 - i));
                  return map;
              }()),
        Chunk("MATT", Bytes(40, 0x11)),
        Chunk("ZZZZ", Bytes(3, 0), Chunk("SIZE", Ints({1000, 1000, 1000}))),  // children skipped
    });
    const VoxResult<VoxFile> read = VoxReader::Read(VoxFileBytes(children));
    ASSERT_TRUE(read.ok()) << read.error();
    const VoxFile& f = read.value();
    ASSERT_EQ(f.Models.size(), 1u);
    ASSERT_EQ(f.transforms.size(), 1u);
    EXPECT_EQ(f.transforms[0].attributes, (VoxDictionary{{"_name", "root"}}));
    EXPECT_EQ(f.transforms[0].childId, 1);
    EXPECT_EQ(f.transforms[0].reservedId, -1);
    ASSERT_EQ(f.transforms[0].frames.size(), 2u);
    // The second frame has two keys, which shows that the frames are kept apart and that the key
    // order of the chunk survives.
    EXPECT_EQ(f.transforms[0].frames[1], (VoxDictionary{{"_r", "4"}, {"_f", "1"}}));
    ASSERT_EQ(f.groups.size(), 1u);
    // The leading 2 in the nGRP integers is the child count, so only 5 and 6 are children.
    EXPECT_EQ(f.groups[0].children, (std::vector<std::int32_t>{5, 6}));
    ASSERT_EQ(f.shapes.size(), 1u);
    ASSERT_EQ(f.shapes[0].models.size(), 1u);
    EXPECT_EQ(f.shapes[0].models[0].attributes, (VoxDictionary{{"_f", "0"}}));
    ASSERT_EQ(f.materials.size(), 1u);
    EXPECT_EQ(f.materials[0].id, 3);
    EXPECT_EQ(f.materials[0].attributes[0].second, "_metal");
    ASSERT_EQ(f.layers.size(), 2u);
    // The second LAYR ends right after its dictionary; it must still be read, not refused as cut
    // off.
    EXPECT_EQ(f.layers[1].id, 1);
    ASSERT_EQ(f.renderObjects.size(), 1u);
    ASSERT_EQ(f.cameras.size(), 1u);
    EXPECT_EQ(f.cameras[0].id, 7);
    // The empty name stays in the list, as dropping it would shift the names after it to other
    // positions.
    EXPECT_EQ(f.colorNames, (std::vector<std::string>{"sky", ""}));
    ASSERT_TRUE(f.indexMap.has_value());
    EXPECT_EQ((*f.indexMap)[0], 255);
    EXPECT_EQ((*f.indexMap)[255], 0);
    // The two are MATT and ZZZZ. The SIZE inside ZZZZ is neither counted nor read as a model; if
    // it were read, its 1000 cells per side would break the 256 limit and the whole read would
    // fail.
    EXPECT_EQ(f.skippedChunks, 2u);
}

// One damaged input together with the complaint it must cause. Matching a piece of the text makes
// sure the file is refused for the intended reason and not for some other damage.
struct HostileCase {
    const char* name;
    Bytes bytes;
    const char* errorPart;  // a piece of the error text that says what is wrong
};

std::vector<HostileCase> HostileCases() {
    // A valid 44-byte model: SIZE takes 12 + 12 bytes and XYZI takes 12 + 4 + 4. The "only 44
    // follow" case depends on that sum, so changing this model changes the expected text.
    const Bytes model = Cat({Size(2, 2, 2), Xyzi({{0, 0, 0, 1}})});
    // Several counts are chosen so that 32-bit arithmetic would wrap. 0x40000000 dictionary pairs
    // need at least 8 bytes each, which is 2^33 and becomes 0 in 32 bits; 1 << 29 shape models of
    // at least 8 bytes need 2^32, also 0. Such counts would pass a comparison made after a 32-bit
    // multiplication. Other cases sit just beyond a limit: size 257, a palette one entry short at
    // 1020 bytes, and a count of 2 with bytes for one voxel.
    return {
        {"empty", {}, "too few"},
        {"magic only", {'V', 'O', 'X', ' '}, "too few"},
        {"wrong magic", Cat({Bytes{'V', 'O', 'X', '!'}, U32(150), Chunk("MAIN", {})}), "instead"},
        {"no main", Cat({Bytes{'V', 'O', 'X', ' '}, U32(150)}), "no MAIN"},
        {"first chunk not main", Cat({Bytes{'V', 'O', 'X', ' '}, U32(150), Size(1, 1, 1)}),
         "expected 'MAIN'"},
        {"main children beyond the file",
         Cat({Bytes{'V', 'O', 'X', ' '}, U32(150), LyingChunk("MAIN", 0, 1000, model)}),
         "only 44 follow"},
        {"main content size near 4 GiB",
         Cat({Bytes{'V', 'O', 'X', ' '}, U32(150), LyingChunk("MAIN", 0xffffffffu, 0, model)}),
         "declares 4294967295"},
        {"child content beyond main", VoxFileBytes(LyingChunk("SIZE", 400, 0, Ints({1, 1, 1}))),
         "declares 400"},
        {"child children beyond main",
         VoxFileBytes(Cat({model, LyingChunk("nGRP", 0, 0xfffffff0u, Bytes(12, 0))})),
         "children bytes"},
        {"grandchild overruns its parent",
         VoxFileBytes(LyingChunk("ZZZZ", 0, 24, LyingChunk("SIZE", 12, 99, Ints({1, 1, 1})))),
         "only 12 are left in 'ZZZZ'"},
        {"cut-off chunk header", VoxFileBytes(Cat({model, Bytes{'R', 'G', 'B', 'A', 0}})),
         "cut off: 5 bytes"},
        {"huge voxel count",
         VoxFileBytes(Cat({Size(2, 2, 2), Chunk("XYZI", Cat({U32(0x7fffffffu), Bytes(8, 1)}))})),
         "voxel count 2147483647 does not fit in the 8 bytes"},
        {"negative voxel count",
         VoxFileBytes(Cat({Size(2, 2, 2), Chunk("XYZI", U32(0xffffffffu))})), "is negative"},
        {"voxel count one beyond content",
         VoxFileBytes(Cat({Size(2, 2, 2), Chunk("XYZI", Cat({U32(2), Bytes{0, 0, 0, 1}}))})),
         "voxel count 2"},
        {"empty xyzi", VoxFileBytes(Cat({Size(2, 2, 2), Chunk("XYZI", {})})), "voxel count is cut"},
        {"huge size", VoxFileBytes(Cat({Size(100000, 1, 1), Xyzi({})})), "outside 0..256"},
        {"size just over the limit", VoxFileBytes(Cat({Size(1, 257, 1), Xyzi({})})),
         "outside 0..256"},
        {"negative size", VoxFileBytes(Cat({Size(1, 1, -1), Xyzi({})})), "outside"},
        {"short size", VoxFileBytes(Cat({Chunk("SIZE", Ints({1, 1})), Xyzi({})})),
         "size z is cut off"},
        {"xyzi without size", VoxFileBytes(Xyzi({{0, 0, 0, 1}})), "no SIZE chunk before it"},
        {"size without xyzi", VoxFileBytes(Cat({model, Size(1, 1, 1)})), "has no XYZI chunk"},
        {"two sizes in a row", VoxFileBytes(Cat({Size(1, 1, 1), model})), "has no XYZI chunk"},
        {"short palette", VoxFileBytes(Cat({model, Chunk("RGBA", Bytes(1020, 7))})), "needs 1024"},
        {"colour index 0 with a palette",
         VoxFileBytes(Cat({Size(2, 2, 2), Xyzi({{0, 0, 0, 0}}), RampPalette()})), "colour index 0"},
        {"pack count lies", VoxFileBytes(Cat({Chunk("PACK", I32(3)), model, model})),
         "PACK announces 3 models but the file holds 2"},
        {"negative pack count", VoxFileBytes(Cat({Chunk("PACK", I32(-2)), model})), "negative"},
        {"short pack", VoxFileBytes(Cat({Chunk("PACK", Bytes(2, 0)), model})), "cut off"},
        {"huge dictionary",
         VoxFileBytes(Cat({model, Chunk("MATL", Cat({I32(1), I32(0x40000000), Bytes(16, 0)}))})),
         "dictionary size 1073741824 does not fit"},
        {"string longer than the chunk",
         VoxFileBytes(Cat({model, Chunk("nTRN", Cat({I32(0), I32(1), I32(900), Bytes(8, 'a')}))})),
         "string length 900"},
        {"negative string length",
         VoxFileBytes(Cat({model, Chunk("rOBJ", Cat({I32(1), I32(-5), Bytes(8, 0)}))})),
         "string length -5 is negative"},
        {"transform without frames field",
         VoxFileBytes(Cat({model, Chunk("nTRN", Cat({I32(0), Dict({}), Ints({1, -1, 0})}))})),
         "frame count is cut off"},
        {"huge frame count",
         VoxFileBytes(
             Cat({model, Chunk("nTRN", Cat({I32(0), Dict({}), Ints({1, -1, 0, 1 << 30})}))})),
         "frame count"},
        {"huge group",
         VoxFileBytes(Cat({model, Chunk("nGRP", Cat({I32(0), Dict({}), I32(1 << 29), I32(1)}))})),
         "child count"},
        {"huge shape",
         VoxFileBytes(Cat({model, Chunk("nSHP", Cat({I32(0), Dict({}), I32(1 << 29), I32(1)}))})),
         "model count"},
        {"huge note", VoxFileBytes(Cat({model, Chunk("NOTE", Cat({I32(1 << 28), Str("x")}))})),
         "colour name count"},
        {"short index map", VoxFileBytes(Cat({model, Chunk("IMAP", Bytes(1020, 0))})),
         "palette index association is cut off"},
    };
}

TEST(VoxReader, HostileInputsGiveAClearError) {
    for (const HostileCase& c : HostileCases()) {
        SCOPED_TRACE(c.name);
        const VoxResult<VoxFile> read = VoxReader::Read(c.bytes);
        // Stops here if the read succeeded, since there is no error text to look at then.
        ASSERT_FALSE(read.ok());
        EXPECT_NE(read.error().find(c.errorPart), std::string::npos) << read.error();
    }
}

// Nesting is legal but read by no chunk; a file nested deeper than any call stack still reads.
TEST(VoxReader, DeeplyNestedChunksAreCheckedWithoutRecursion) {
    // 200000 headers of 12 bytes come to 2.4 million bytes, with one level of nesting per header.
    constexpr std::uint32_t kDepth = 200000;
    Bytes nested;
    nested.reserve(12 * kDepth);
    for (std::uint32_t level = 0; level < kDepth; ++level) {
        // A chunk's children directly follow its header, so writing the headers from the outside
        // in is enough to nest them. Each declares the bytes of all headers still to come: the
        // outermost 12 * 199999 = 2399988, the innermost 0. The sizes are therefore true, despite
        // the helper's name.
        Append(nested, LyingChunk("ZZZZ", 0, 12 * (kDepth - 1 - level), {}));
    }
    const VoxResult<VoxFile> read =
        VoxReader::Read(VoxFileBytes(Cat({Size(1, 1, 1), Xyzi({}), nested})));
    ASSERT_TRUE(read.ok()) << read.error();
    // Only the outermost ZZZZ counts as skipped, although every level inside it has its sizes
    // checked.
    EXPECT_EQ(read.value().skippedChunks, 1u);

    // The last 12 bytes are the innermost header, and its last 4 are the children size. Setting
    // their low byte turns 0 into 1, so the error sits at the deepest level and is found only if
    // the check goes all the way down.
    nested[nested.size() - 4] = 1;  // the innermost chunk now claims a byte that is not there
    EXPECT_FALSE(VoxReader::Read(VoxFileBytes(Cat({Size(1, 1, 1), Xyzi({}), nested}))).ok());
}

// Every prefix of a valid file is a truncated file; under the sanitizer build this also shows
// that no read goes past the bytes given.
TEST(VoxReader, EveryTruncationIsAnError) {
    // A small file with variable-length parts, so the cuts fall within headers, counts, strings,
    // voxels and palette entries. The PACK count has to equal the two models or the whole file
    // would be refused.
    const Bytes whole = VoxFileBytes(Cat({
        Chunk("PACK", I32(2)),
        Size(3, 3, 3),
        Xyzi({{0, 1, 2, 5}, {2, 2, 2, 9}}),
        Size(1, 1, 1),
        Xyzi({{0, 0, 0, 1}}),
        Chunk("nTRN",
              Cat({I32(0), Dict({{"_name", "a"}}), Ints({1, -1, 0, 1}), Dict({{"_t", "0 0 1"}})})),
        Chunk("NOTE", Cat({I32(1), Str("red")})),
        RampPalette(),
    }));
    // The full file must read first; otherwise the failures below could come from a mistake in the
    // input and not from the cut.
    ASSERT_TRUE(VoxReader::Read(whole).ok());
    // Starts with the empty file and stops one byte short of the whole. Each of these prefixes
    // must fail, even one that lacks just the last palette byte, because MAIN still declares its
    // full children size.
    for (std::size_t length = 0; length < whole.size(); ++length) {
        // An exact-size copy, so an over-read lands outside the allocation.
        const Bytes prefix(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(length));
        const VoxResult<VoxFile> read = VoxReader::Read(prefix);
        ASSERT_FALSE(read.ok()) << "prefix of " << length << " bytes";
        EXPECT_FALSE(read.error().empty());
    }
}

// Every single-byte corruption of a real file either reads or gives an error; none may crash
// or read past the end (the sanitizer build turns that into a failure).
TEST(VoxReader, CorruptingAnyByteOfARealFileNeverCrashes) {
    const auto path = SharedVox("chr_knight.vox");
    ASSERT_DATA_FILE(path);
    const Bytes original = ReadAll(path);
    std::size_t rejected = 0;
    for (std::size_t i = 0; i < original.size(); ++i) {
        // As the top byte of a little-endian 32-bit field, 0x7f gives a huge positive number and
        // 0xff a negative one when read as signed, while 0x00 shrinks counts and sizes.
        for (std::uint8_t value : {std::uint8_t{0x00}, std::uint8_t{0x7f}, std::uint8_t{0xff}}) {
            // A fresh copy for each value keeps the damage to a single byte.
            Bytes corrupt = original;
            // Writing the value that is already there would only read the intact file again.
            if (corrupt[i] == value) continue;
            corrupt[i] = value;
            const VoxResult<VoxFile> read = VoxReader::Read(corrupt);
            if (!read.ok()) {
                ++rejected;
                EXPECT_FALSE(read.error().empty());
            }
        }
    }
    // Guards against a loop that damages nothing. Some changes must be refused, such as any to the
    // first byte of the magic; others, such as a different palette colour, may still read.
    EXPECT_GT(rejected, 0u);
}

TEST(VoxReader, MissingFileIsAnError) {
    const VoxResult<VoxFile> read = VoxReader::ReadFile("/nonexistent/dir/model.vox");
    ASSERT_FALSE(read.ok());
    // The error has to name the path, so that a failed load can be traced to its file.
    EXPECT_NE(read.error().find("/nonexistent/dir/model.vox"), std::string::npos);
}

}  // namespace
}  // namespace Frangor

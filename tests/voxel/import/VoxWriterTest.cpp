/*
 * Tests the .vox writer mostly by round trip: models are written, the reader decodes the result,
 * and the models must compare equal to those that went in. This is done in memory for small built
 * models and through temporary files for the shared samples. A last test hands over models that
 * break the limits of the format and expects an error naming the problem. Since the reader is the
 * judge, a fault in it can make these tests fail too.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/support/TestData.h"
#include "tests/voxel/import/VoxBytes.h"
#include "voxel/VoxWriter.h"

namespace Frangor {
namespace {

using namespace Frangor::test;

VoxModel Model(glm::vec3 size, std::vector<VoxVoxel> voxels) {
    VoxModel model;
    model.Size = size;
    model.Voxels = std::move(voxels);
    return model;
}

// 255 voxels of distinct colours, alpha included, spread over a 256-wide model.
VoxModel FullPalette() {
    // The first channel is i, so no two colours are equal. 255 is the most a file can hold,
    // because the reader refuses colour index 0 when there is a palette. Positions run from (0,
    // 255, 0) to (254, 1, 0) and stay within one byte per axis.
    std::vector<VoxVoxel> voxels;
    for (int i = 0; i < 255; ++i) {
        voxels.push_back({{static_cast<float>(i), static_cast<float>(255 - i), 0.0f},
                          {static_cast<std::uint8_t>(i), 7, static_cast<std::uint8_t>(i * 3),
                           static_cast<std::uint8_t>(255 - i)}});
    }
    return Model({256, 256, 1}, std::move(voxels));
}

// Looks for the letters anywhere in the raw bytes and does not walk the chunks, so the same
// letters inside some content would match as well.
bool HasChunk(const Bytes& bytes, std::string_view id) {
    return std::search(bytes.begin(), bytes.end(), id.begin(), id.end()) != bytes.end();
}

TEST(VoxWriter, ReaderReadsBackExactlyWhatWasWritten) {
    const VoxColor red{255, 0, 0, 255};
    const VoxColor black{0, 0, 0, 0};
    const struct {
        const char* name;
        std::vector<VoxModel> models;
    } cases[] = {
        {"one model", {Model({3, 2, 1}, {{{0, 0, 0}, red}, {{2, 1, 0}, {1, 2, 3, 4}}})}},
        {"no voxels and an empty size", {Model({0, 0, 0}, {})}},
        {"colour all zero", {Model({1, 1, 1}, {{{0, 0, 0}, black}})}},
        {"repeated cells keep their order",
         {Model({2, 2, 2}, {{{1, 1, 1}, red}, {{1, 1, 1}, black}, {{1, 1, 1}, red}})}},
        {"positions outside the size are kept", {Model({1, 1, 1}, {{{255, 9, 0}, red}})}},
        {"several models share one palette",
         {Model({4, 4, 4}, {{{3, 3, 3}, red}}), Model({256, 1, 2}, {{{0, 0, 1}, black}}),
          Model({1, 1, 1}, {})}},
        {"255 distinct colours", {FullPalette()}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const VoxResult<Bytes> written = VoxWriter::Write(c.models);
        ASSERT_TRUE(written.ok()) << written.error();
        // PACK appears only for two models or more; a single model is written without it.
        EXPECT_EQ(HasChunk(written.value(), "PACK"), c.models.size() > 1);
        const VoxResult<VoxFile> read = VoxReader::Read(written.value());
        ASSERT_TRUE(read.ok()) << read.error();
        // Compares sizes, voxel order, repeated cells and alpha, so the writer may not merge, sort
        // or drop anything.
        EXPECT_EQ(read.value().Models, c.models);
        // Holds even for the model without voxels: the writer adds a palette in every case here.
        EXPECT_TRUE(read.value().hasPaletteChunk);
    }
}

TEST(VoxWriter, RewritingEverySharedFileKeepsItsModels) {
    for (const char* name : {"chr_cat.vox", "chr_knight.vox", "deer.vox", "ff2.vox", "maze.vox",
                             "menger.vox", "monu1.vox", "teapot.vox"}) {
        SCOPED_TRACE(name);
        ASSERT_DATA_FILE(SharedVox(name));
        const VoxResult<VoxFile> original = VoxReader::ReadFile(SharedVox(name));
        ASSERT_TRUE(original.ok()) << original.error();
        const std::filesystem::path copy = std::filesystem::path(::testing::TempDir()) / name;
        const VoxResult<std::size_t> written = VoxWriter::WriteFile(copy, original.value().Models);
        ASSERT_TRUE(written.ok()) << written.error();
        // WriteFile returns the number of bytes written, which must match what is on disk.
        EXPECT_EQ(written.value(), std::filesystem::file_size(copy));
        const VoxResult<VoxFile> reread = VoxReader::ReadFile(copy);
        ASSERT_TRUE(reread.ok()) << reread.error();
        EXPECT_EQ(reread.value().Models, original.value().Models);
        std::filesystem::remove(copy);
    }
}

TEST(VoxWriter, RefusesModelsTheFormatCannotHold) {
    VoxModel tooManyColours = FullPalette();
    // The 256th colour. It is new because every colour of the full palette has 7 as its second
    // channel, and its position is valid, so only the colour count can be refused.
    tooManyColours.Voxels.push_back({{0, 0, 0}, {1, 1, 1, 1}});
    const struct {
        const char* name;
        VoxModel model;
        const char* errorPart;
    } cases[] = {
        {"256 colours", tooManyColours, "more than 255 distinct colours"},
        {"position past 255", Model({1, 1, 1}, {{{256, 0, 0}, {}}}), "voxel 0: position"},
        {"negative position", Model({1, 1, 1}, {{{0, -1, 0}, {}}}), "position"},
        {"fractional position", Model({2, 2, 2}, {{{0, 0, 0.5f}, {}}}), "position"},
        {"size past 256", Model({257, 1, 1}, {}), "size"},
        {"fractional size", Model({1, 1.5f, 1}, {}), "size"},
        {"negative size", Model({1, 1, -2}, {}), "size"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A span of length one over the case's model passes it to the writer without building a
        // vector.
        const VoxResult<Bytes> written = VoxWriter::Write(std::span<const VoxModel>(&c.model, 1));
        ASSERT_FALSE(written.ok());
        EXPECT_NE(written.error().find(c.errorPart), std::string::npos) << written.error();
    }
}

}  // namespace
}  // namespace Frangor

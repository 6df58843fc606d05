// What a `.vox` file may cost: the reader's budget of declared cells, a plain file read from its
// header on (never whole before that), and the vertex bound that keeps a grid from being meshed
// when it could not be afforded. Each refusal is one clear text; in the game a warning and no
// model.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/base/Log.h"
#include "tests/support/TempDir.h"
#include "tests/voxel/import/VoxBytes.h"
#include "voxel/MeshBudget.h"
#include "voxel/VoxReader.h"
#include "voxel/VoxWriter.h"
#include "voxel/VoxelManager.h"

namespace Frangor {
namespace {

using namespace Frangor::test;

// `count` empty 256^3 models: a few kilobytes that declare count x 16.7 million cells.
Bytes EmptyGiants(int count) {
    Bytes models;
    for (int i = 0; i < count; ++i)
        Append(models, Cat({Size(256, 256, 256), Xyzi({})}));
    return VoxFileBytes(models);
}

TEST(VoxBudget, TheReaderRefusesFilesDeclaringMoreCellsThanItsBudget) {
    const struct {
        int giants;
        bool reads;
    } cases[] = {{1, true}, {4, true}, {5, false}, {1000, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.giants);
        const VoxResult<VoxFile> read = VoxReader::Read(EmptyGiants(c.giants));
        EXPECT_EQ(read.ok(), c.reads) << read.error();
        if (c.reads) continue;
        EXPECT_TRUE(read.overBudget());
        EXPECT_NE(read.error().find(std::to_string(kVoxMaxCells) + " cells"), std::string::npos)
            << read.error();
    }
    // A plain format error is not a budget matter.
    EXPECT_FALSE(VoxReader::Read(Bytes{'V', 'O', 'X'}).overBudget());
}

// Bytes this process has read through system calls so far.
long long BytesReadSoFar() {
    std::ifstream io("/proc/self/io");
    std::string key;
    long long value = 0;
    while (io >> key >> value) {
        if (key == "rchar:") return value;
    }
    return -1;
}

[[gnu::noinline]] Bytes OneModelFile() {
    return VoxFileBytes(Cat({Size(2, 2, 2), Xyzi({{0, 0, 0, 1}})}));
}

// A MAIN chunk that claims 3 GB of children the file does not hold. (Kept out of line: inlined
// into the test, the compiler's bounds warning misfires on the small copies.)
[[gnu::noinline]] Bytes ClaimingHeader() {
    Bytes bytes{'V', 'O', 'X', ' '};
    Append(bytes, I32(150));
    Append(bytes, Bytes{'M', 'A', 'I', 'N'});
    Append(bytes, U32(0));
    Append(bytes, U32(0xc0000000u));
    Append(bytes, Size(2, 2, 2));
    return bytes;
}

TEST(VoxBudget, APlainFileIsReadFromItsHeaderOnNeverWholeFirst) {
    engine::testing::TempDir dir;
    const Bytes model = OneModelFile();
    const long long big = 3LL << 30;  // a sparse 3 GB file: no disk used
    auto write = [&](const char* name, const Bytes& head, long long size) {
        const std::filesystem::path path = dir.Path() / name;
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(head.data()),
                   static_cast<std::streamsize>(head.size()));
        std::filesystem::resize_file(path, static_cast<std::uintmax_t>(size));
        return path;
    };
    const Bytes liar = ClaimingHeader();
    const struct {
        const char* name;
        Bytes head;
        long long size;
        const char* error;  // nullptr: reads
    } cases[] = {
        {"trailing.vox", model, big, nullptr},
        {"not-a-model.vox", Bytes(64, 'x'), big, "not a .vox file"},
        {"liar.vox", liar, static_cast<long long>(liar.size()), "declares"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::filesystem::path path = write(c.name, c.head, c.size);
        const long long before = BytesReadSoFar();
        const VoxResult<VoxFile> read = VoxReader::ReadFile(path);
        const long long spent = BytesReadSoFar() - before;
        EXPECT_LT(spent, 1 << 20) << "bytes read";
        if (c.error == nullptr) {
            ASSERT_TRUE(read.ok()) << read.error();
            EXPECT_EQ(read.value().Models.size(), 1u);
        } else {
            ASSERT_FALSE(read.ok());
            EXPECT_NE(read.error().find(c.error), std::string::npos) << read.error();
        }
    }
}

// A grid of `n`^3 cells, solid where x + y + z is even (`checker`) or everywhere.
VoxModel Block(int n, bool checker) {
    VoxModel model;
    model.Size = glm::vec3(static_cast<float>(n));
    for (int z = 0; z < n; ++z)
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x)
                if (!checker || (x + y + z) % 2 == 0)
                    model.Voxels.push_back(
                        {glm::vec3(x, y, z), VoxColor{static_cast<std::uint8_t>(x), 9, 9, 255}});
    return model;
}

TEST(VoxBudget, TheVertexBoundIsFourPerExposedFace) {
    const struct {
        const char* what;
        VoxModel model;
        std::int64_t bound;
    } cases[] = {
        {"empty", Block(0, false), 0},
        {"one cell", Block(1, false), 24},
        {"a solid 3^3 block: only its outside", Block(3, false), 4 * 6 * 9},
        {"a 4^3 checkerboard: every face of its 32 cells", Block(4, true), 4 * 6 * 32},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const VoxResult<VoxelData> grid = VoxelData::FromVoxModel(c.model);
        ASSERT_TRUE(grid.ok());
        EXPECT_EQ(MeshVertexBound(grid.value()), c.bound);
        EXPECT_EQ(MeshBudgetProblem(grid.value()), "");
    }
    // 72^3 cells, half of them isolated: 4.48 million vertices could come out.
    const VoxResult<VoxelData> checker = VoxelData::FromVoxModel(Block(72, true));
    ASSERT_TRUE(checker.ok());
    EXPECT_GT(MeshVertexBound(checker.value()), kMaxMeshVertices);
    EXPECT_NE(MeshBudgetProblem(checker.value()).find("vertices"), std::string::npos);
}

// In the game a model over either budget is a warning and no model; nothing is cached.
TEST(VoxBudget, TheGameWarnsAndLoadsNoModelOverEitherBudget) {
    engine::testing::TempDir dir;
    auto save = [&](const char* name, const Bytes& bytes) {
        std::ofstream(dir.Path() / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
    };
    save("giants.vox", EmptyGiants(5));
    save("checker.vox", VoxWriter::Write(std::vector<VoxModel>{Block(72, true)}).value());
    save("small.vox", VoxWriter::Write(std::vector<VoxModel>{Block(8, true)}).value());
    FolderVoxFileSource folder(dir.Path());
    VoxelManager manager;
    ASSERT_TRUE(manager.OnCreated());
    manager.packagedFiles = &folder;
    const struct {
        const char* model;
        const char* mentions;
    } refused[] = {{"giants", "cells"}, {"checker", "vertices"}};
    for (const auto& c : refused) {
        SCOPED_TRACE(c.model);
        engine::LogCapture log;
        EXPECT_FALSE(manager.LoadAndCacheVoxFile(c.model, 0));
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
        ASSERT_EQ(log.Count(engine::LogLevel::Warning), 1u);
        const std::string warning = log.Texts(engine::LogLevel::Warning)[0];
        EXPECT_NE(warning.find(c.model), std::string::npos) << warning;
        EXPECT_NE(warning.find(c.mentions), std::string::npos) << warning;
    }
    EXPECT_TRUE(manager.voxelCache->empty());
    engine::LogCapture log;
    EXPECT_TRUE(manager.LoadAndCacheVoxFile("small", 0));
    EXPECT_TRUE(log.Records().empty());
}

}  // namespace
}  // namespace Frangor

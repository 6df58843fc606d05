// The voxel tool end to end: its JSON must agree with the engine's own reading of the same file
// and with the literal meshing sweep; bad input must give exit code 2 and one line on stderr.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <bit>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/TestData.h"
#include "tests/voxel/reference/ReferenceMesher.h"
#include "voxel/VoxReader.h"
#include "voxel/VoxWriter.h"
#include "voxel/VoxelData.h"

namespace {

namespace fs = std::filesystem;
using namespace Frangor;

// Runs the voxel tool as a child process and compares its exit code, stdout and stderr with what
// the tests work out themselves. RunTool sends both streams to temporary files and returns them in
// an Outcome, whose exit code stays -1 when the command did not exit normally. For good input the
// expected JSON is built as text from the engine's reader and the reference mesher, so field
// order, spacing and number format have to match exactly. Models that need a special shape are
// written to temporary .vox files named after the process id and removed after use. Bad input is
// held to one rule: exit code 2, nothing on stdout, one line on stderr.
struct Outcome {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// Reads in binary mode so that line ends reach the exact text comparisons unchanged.
std::string Slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The arguments go to a shell as they are, so callers put file paths in single quotes. The capture
// files have the same names for each call in a process, so calls must run one after another.
Outcome RunTool(const std::string& args) {
    const fs::path dir = fs::temp_directory_path();
    const std::string tag = std::to_string(::getpid());
    const fs::path out = dir / ("voxelcli_out_" + tag), err = dir / ("voxelcli_err_" + tag);
    const std::string command = std::string("'") + VOXELCLI_PATH + "' " + args + " >'" +
                                out.string() + "' 2>'" + err.string() + "'";
    const int status = std::system(command.c_str());
    Outcome outcome;
    // std::system returns a wait status, not the exit code: exit code 2 has to be taken out with
    // WEXITSTATUS, which is meaningful only if WIFEXITED holds.
    outcome.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    outcome.out = Slurp(out);
    outcome.err = Slurp(err);
    fs::remove(out);
    fs::remove(err);
    return outcome;
}

// Gives the same path as engine::testing::RealVoxFile.
fs::path SharedFile(const char* name) {
    return fs::path(BRICKFALL_REAL_DATA_DIR) / "vox" / name;
}

// std::to_chars without a precision gives the shortest text that reads back as the same float,
// whatever the locale: 1.0f becomes "1" and 0.5f becomes "0.5". It writes no terminating zero, so
// the string is built from the returned end pointer.
std::string Num(float value) {
    char text[64];
    return std::string(text, std::to_chars(text, text + sizeof text, value).ptr);
}

std::string Vec(glm::vec3 v) {
    std::string text = "[";
    text.append(Num(v.x)).append(",").append(Num(v.y)).append(",").append(Num(v.z)).append("]");
    return text;
}

// The line the tool must print for `mesh`, built from the literal sweep.
std::string ExpectedMeshLine(const VoxelData& grid) {
    const engine::MeshData mesh = Reference::ReferenceMesh(grid, 1.0f);
    // 64-bit FNV-1a over the mesh: each byte is xored in first, then the hash is multiplied by the
    // prime. With no input the hash keeps this starting value.
    std::uint64_t hash = 0xcbf29ce484222325ull;
    const auto word = [&hash](std::uint32_t w) {
        // Bytes go in lowest first by shifting, so the digest does not depend on the machine's
        // byte order: 0x00000102 feeds 02, 01, 00, 00.
        for (int b = 0; b < 4; ++b) {
            hash ^= (w >> (8 * b)) & 0xffu;
            hash *= 0x100000001b3ull;
        }
    };
    // The order is part of the digest: positions, normals, colors, then indices. Floats are hashed
    // by their bits, so even 0.0 and -0.0 count as different.
    for (const glm::vec3& p : mesh.positions)
        for (int a = 0; a < 3; ++a)
            word(std::bit_cast<std::uint32_t>(p[a]));
    for (const glm::vec3& n : mesh.normals)
        for (int a = 0; a < 3; ++a)
            word(std::bit_cast<std::uint32_t>(n[a]));
    for (const glm::vec4& c : mesh.colors)
        for (int a = 0; a < 4; ++a)
            word(std::bit_cast<std::uint32_t>(c[a]));
    // Indices are hashed as 32-bit words whatever the mesh's index format, so the width shows up
    // in index_bits and not in the digest.
    for (std::size_t i = 0; i < mesh.IndexCount(); ++i)
        word(mesh.Index(i));
    // Sixteen hex digits and the terminating zero. The format pads with leading zeros, so the
    // digest has a fixed width.
    char digest[17];
    std::snprintf(digest, sizeof digest, "%016llx", static_cast<unsigned long long>(hash));
    // A quad has four vertices of its own, so the quad count is the vertex count divided by 4.
    std::string line = "{\"quads\":" + std::to_string(mesh.VertexCount() / 4) +
                       ",\"vertices\":" + std::to_string(mesh.VertexCount()) +
                       ",\"indices\":" + std::to_string(mesh.IndexCount());
    // A mesh without vertices has no index width or bounds to report, so these fields are left out
    // instead of printed as zeros.
    if (mesh.VertexCount() > 0) {
        line += std::string(",\"index_bits\":") +
                (mesh.indexFormat == engine::IndexFormat::UInt16 ? "16" : "32") +
                ",\"bounds_center\":" + Vec(mesh.bounds.center) +
                ",\"bounds_size\":" + Vec(mesh.bounds.size);
    }
    return line + ",\"digest\":\"" + digest + "\"}\n";
}

TEST(VoxelCli, InfoListsEveryModel) {
    for (const char* name : {"deer.vox", "chr_knight.vox", "monu1.vox"}) {
        const fs::path file = SharedFile(name);
        ASSERT_DATA_FILE(file);
        const auto read = VoxReader::ReadFile(file);
        ASSERT_TRUE(read.ok());
        std::string expected = "{\"models\":[";
        for (std::size_t i = 0; i < read.value().Models.size(); ++i) {
            const auto grid = VoxelData::FromVoxModel(read.value().Models[i]);
            ASSERT_TRUE(grid.ok());
            const VoxelData& g = grid.value();
            // The comma goes in front of each model but the first, which leaves none trailing.
            expected += (i > 0 ? ",{\"size\":[" : "{\"size\":[") + std::to_string(g.length.x) +
                        "," + std::to_string(g.length.y) + "," + std::to_string(g.length.z) +
                        "],\"active\":" + std::to_string(g.GetActiveVoxelCount()) +
                        ",\"palette\":" + std::to_string(g.palette.Length()) + "}";
        }
        expected += "]}\n";
        const Outcome outcome = RunTool("info '" + file.string() + "'");
        EXPECT_EQ(outcome.exitCode, 0) << outcome.err;
        EXPECT_EQ(outcome.out, expected);
        EXPECT_EQ(outcome.err, "");
    }
}

// The digest covers vertex and index order, so the default, simple and parallel3 meshers must give
// the same mesh in the same order as the reference, not just the same surface.
TEST(VoxelCli, MeshMatchesTheLiteralSweepWithEitherMesher) {
    struct Case {
        const char* file;
        int model;
    };
    for (const Case& c : {Case{"chr_cat.vox", 0}, Case{"deer.vox", 3}, Case{"menger.vox", 0}}) {
        const fs::path file = SharedFile(c.file);
        ASSERT_DATA_FILE(file);
        const auto read = VoxReader::ReadFile(file);
        ASSERT_TRUE(read.ok());
        const auto grid =
            VoxelData::FromVoxModel(read.value().Models[static_cast<std::size_t>(c.model)]);
        ASSERT_TRUE(grid.ok());
        const std::string expected = ExpectedMeshLine(grid.value());
        for (const char* mesher : {"", " --mesher simple", " --mesher parallel3"}) {
            const Outcome outcome =
                RunTool("mesh '" + file.string() + "' --model " + std::to_string(c.model) + mesher);
            EXPECT_EQ(outcome.exitCode, 0) << outcome.err;
            EXPECT_EQ(outcome.out, expected) << c.file << mesher;
        }
    }
}

// The grid is 3 x 4 x 5 with no voxels. Nothing is hashed, so the expected digest is the hash's
// starting value.
TEST(VoxelCli, EmptyModelLeavesOutIndexBitsAndBounds) {
    VoxModel empty;
    empty.Size = glm::vec3(3, 4, 5);
    const fs::path file =
        fs::temp_directory_path() / ("voxelcli_empty_" + std::to_string(::getpid()) + ".vox");
    ASSERT_TRUE(VoxWriter::WriteFile(file, std::span<const VoxModel>(&empty, 1)).ok());
    const Outcome outcome = RunTool("mesh '" + file.string() + "'");
    fs::remove(file);
    EXPECT_EQ(outcome.exitCode, 0) << outcome.err;
    EXPECT_EQ(outcome.out,
              "{\"quads\":0,\"vertices\":0,\"indices\":0,\"digest\":\"cbf29ce484222325\"}\n");
}

// A bar of ten cells along y, standing on the y = 0 face: a cut through its middle leaves the
// part below anchored and cuts the part above off, unless the anchor face touches both.
TEST(VoxelCli, CutCountsAndTheMeshOfWhatRemains) {
    VoxModel bar;
    bar.Size = glm::vec3(1, 10, 1);
    for (int y = 0; y < 10; ++y)
        bar.Voxels.push_back({glm::vec3(0, y, 0), {200, 40, 40, 255}});
    const fs::path file =
        fs::temp_directory_path() / ("voxelcli_bar_" + std::to_string(::getpid()) + ".vox");
    ASSERT_TRUE(VoxWriter::WriteFile(file, std::span<const VoxModel>(&bar, 1)).ok());
    const std::string f = "'" + file.string() + "'";

    // Leaves out the cells from lowestCut to highestCut and, unless keepAbove is set, those above
    // as well. The range may cover cut-off cells as well as removed ones. The grid keeps the bar's
    // full size, so the remaining cells stay at their positions.
    const auto remainingMesh = [&](int lowestCut, int highestCut, bool keepAbove) {
        VoxModel left;
        left.Size = bar.Size;
        for (const VoxVoxel& v : bar.Voxels) {
            const int y = static_cast<int>(v.Position.y);
            if (y < lowestCut || (keepAbove && y > highestCut)) left.Voxels.push_back(v);
        }
        return ExpectedMeshLine(VoxelData::FromVoxModel(left).value());
    };
    struct Case {
        std::string args;
        std::string counts;
        std::string mesh;
    };
    // In each case removed, cut_off and remaining add up to ten. The sphere at y = 5 with radius 1
    // removes 4 to 6; 7 to 9 lose their anchor and 0 to 3 remain: 3 + 3 + 4. With ZNeg each cell
    // of the bar touches the anchor face, so nothing is cut off and seven remain. The line from 2
    // to 3 with radius 1 removes 1 to 4; YPos anchors the top, so cell 0 is cut off and 5 to 9
    // remain, hence the range 0 to 4 for the mesh.
    const Case cases[] = {
        {"--sphere 0,5,0,1",
         "\"listed\":3,\"removed\":3,\"components\":1,\"cut_off\":3,\"remaining\":4",
         remainingMesh(4, 6, false)},
        {"--sphere 0,5,0,1 --origin YNeg",
         "\"listed\":3,\"removed\":3,\"components\":1,\"cut_off\":3,\"remaining\":4",
         remainingMesh(4, 6, false)},
        {"--cube 0,5,0,1 --origin ZNeg",
         "\"listed\":3,\"removed\":3,\"components\":0,\"cut_off\":0,\"remaining\":7",
         remainingMesh(4, 6, true)},
        {"--line 0,2,0,0,3,0,1 --origin YPos",
         "\"listed\":4,\"removed\":4,\"components\":1,\"cut_off\":1,\"remaining\":5",
         remainingMesh(0, 4, true)},
    };
    for (const Case& c : cases) {
        const Outcome outcome = RunTool("cut " + f + " " + c.args);
        EXPECT_EQ(outcome.exitCode, 0) << c.args << ": " << outcome.err;
        std::string mesh = c.mesh;
        mesh.pop_back();  // the line's newline
        EXPECT_EQ(outcome.out, "{" + c.counts + ",\"mesh\":" + mesh + "}\n") << c.args;
    }
    // In order: too few numbers, a trailing comma, a word for a number, two shapes, no shape, an
    // unknown origin, and a negative size for each of the three shapes.
    for (const std::string bad :
         {"--sphere 1,2,3", "--sphere 1,2,3,4,", "--sphere 1,2,x,4",
          "--sphere 0,0,0,1 --cube 0,0,0,1", "", "--sphere 0,0,0,1 --origin Up",
          "--sphere 0,0,0,-5", "--cube 0,5,0,-1", "--line 0,0,0,0,9,0,-0.5"}) {
        const Outcome outcome = RunTool("cut " + f + " " + bad);
        EXPECT_EQ(outcome.exitCode, 2) << bad;
        EXPECT_EQ(outcome.out, "") << bad;
        // Counts newlines, so the message has to end in one and hold no other.
        EXPECT_EQ(std::count(outcome.err.begin(), outcome.err.end(), '\n'), 1) << outcome.err;
    }
    fs::remove(file);
}

// A grid of 72^3 cells with every other one solid: few bytes of model, but 4.5 million vertices
// could come of meshing it.
VoxModel Checkerboard(int n) {
    VoxModel model;
    model.Size = glm::vec3(static_cast<float>(n));
    // Solid cells never share a face, so no face is hidden and none can be merged with a
    // neighbour. For n = 72 that is 186624 cells x 6 faces x 4 vertices = 4478976 vertices.
    for (int z = 0; z < n; ++z)
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x)
                if ((x + y + z) % 2 == 0)
                    model.Voxels.push_back({glm::vec3(x, y, z), {9, 9, 9, 255}});
    return model;
}

TEST(VoxelCli, BadInputGivesOneLineOnStderrAndExitCodeTwo) {
    const fs::path pack = engine::testing::RepoDataFile("vox/pack-four.vox");
    // Checked first because a missing file would also make the tool fail, and the cases below
    // would then complain about the wrong message.
    for (const char* name : {"pack-four.vox", "cut-short.vox", "cells-over-budget.vox",
                             "main-claims-more.vox", "not-a-model.txt"}) {
        ASSERT_DATA_FILE(engine::testing::RepoDataFile(std::string("vox/") + name));
    }
    const auto data = [](const char* name) {
        return "'" + engine::testing::RepoDataFile(std::string("vox/") + name).string() + "'";
    };
    const fs::path checker =
        fs::temp_directory_path() / ("voxelcli_checker_" + std::to_string(::getpid()) + ".vox");
    const VoxModel board = Checkerboard(72);
    ASSERT_TRUE(VoxWriter::WriteFile(checker, std::span<const VoxModel>(&board, 1)).ok());
    const std::string m = "'" + pack.string() + "'";
    struct Case {
        std::string args;
        std::string mentions;
    };
    // The text is just a part of the message, enough to show that the input failed for the
    // intended reason. The board is refused by cut as well as mesh, since cut also reports the
    // mesh of what remains. Quoted paths come from m and data; the option cases use a readable
    // file so that the option is what fails.
    const Case cases[] = {
        {"", "usage"},
        {"explode " + m, "unknown command"},
        {"info", "no .vox file"},
        {"info /no/such/file.vox", "no such file"},
        {"mesh /no/such/file.vox", "no such file"},
        {"info " + data("cut-short.vox"), "byte"},
        {"info " + data("not-a-model.txt"), "not a .vox file"},
        {"info " + data("main-claims-more.vox"), "declares"},
        {"info " + data("cells-over-budget.vox"), "67108864 cells"},
        {"mesh '" + checker.string() + "'", "vertices"},
        {"cut '" + checker.string() + "' --sphere 0,0,0,1", "vertices"},
        {"mesh " + m + " --model 4", "model index"},
        {"mesh " + m + " --model -1", "model index"},
        {"mesh " + m + " --model two", "model index"},
        {"mesh " + m + " --model", "needs a value"},
        {"mesh " + m + " --mesher quick", "unknown mesher"},
        {"mesh " + m + " --colour red", "unknown option"},
        {"mesh " + m + " " + m, "more than one file"},
        {"info " + m + " --model 0", "unknown option"},
    };
    for (const Case& c : cases) {
        const Outcome outcome = RunTool(c.args);
        EXPECT_EQ(outcome.exitCode, 2) << c.args;
        EXPECT_EQ(outcome.out, "") << c.args;
        EXPECT_NE(outcome.err.find(c.mentions), std::string::npos) << c.args << ": " << outcome.err;
        EXPECT_EQ(std::count(outcome.err.begin(), outcome.err.end(), '\n'), 1) << outcome.err;
    }
    fs::remove(checker);
}

}  // namespace

// The committed demo models: every file imports as listed in its README, nothing in a model floats
// free of the ground, and the generator still produces exactly the committed bytes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <glm/vec3.hpp>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tools/genmodels/BossModels.h"
#include "tools/genmodels/CityModels.h"
#include "tools/genmodels/ClassicCharModels.h"
#include "tools/genmodels/ClassicModels.h"
#include "tools/genmodels/DemoModels.h"
#include "tools/genmodels/FigureParts.h"
#include "tools/genmodels/ItemModels.h"
#include "tools/genmodels/VehicleModels.h"
#include "tools/genmodels/LabModels.h"
#include "voxel/VoxReader.h"
#include "voxel/VoxelData.h"

namespace {

namespace fs = std::filesystem;

const fs::path kDemoDir = fs::path(BRICKFALL_SOURCE_DIR) / "content" / "demo";

// A file that cannot be opened gives an empty vector instead of an error, so a missing committed
// file shows up as a difference from a generated file that has content.
std::vector<char> ReadBytes(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// The README's "<file>  <x> x <y> x <z>  <description>" lines, by file name.
std::map<std::string, glm::ivec3> ListedSizes(const fs::path& dir) {
    // A missing README.txt leaves the map empty, which the caller turns into a failure. If a name
    // is listed twice, the later line wins.
    std::map<std::string, glm::ivec3> sizes;
    std::ifstream readme(dir / "README.txt");
    std::string line;
    while (std::getline(readme, line)) {
        std::istringstream in(line);
        std::string name, x1, x2;
        glm::ivec3 size;
        // Prose and blank lines are skipped here: a line counts as a listing when its first word
        // ends in ".vox".
        if (!(in >> name) || !name.ends_with(".vox")) continue;
        in >> size.x >> x1 >> size.y >> x2 >> size.z;
        EXPECT_TRUE(in && x1 == "x" && x2 == "x") << "unreadable size in: " << line;
        sizes[name] = size;
    }
    return sizes;
}

// Cells no chain of face neighbours joins to the bottom layer: they would drop off as debris
// the moment the object is first checked for loose parts.
int CountFloatingCells(const Frangor::VoxelData& data) {
    // Flood fill upwards from the z = 0 layer, so z is the height. Example: a 1 x 1 x 3 grid with
    // cells at z = 0 and z = 2 has two active cells, the fill reaches one, and the result is 1.
    const glm::ivec3 n = data.length;
    const auto index = [n](glm::ivec3 c) { return Frangor::VoxelData::To1D(c.x, c.y, c.z, n); };
    const auto solid = [&](glm::ivec3 c) {
        // The range checks must come before the voxel lookup: the fill asks about neighbours at -1
        // and at n, which have no index of their own.
        return c.x >= 0 && c.y >= 0 && c.z >= 0 && c.x < n.x && c.y < n.y && c.z < n.z &&
               data.voxels[index(c)].active;
    };
    std::vector<char> seen(static_cast<std::size_t>(n.x) * n.y * n.z, 0);
    std::vector<glm::ivec3> open;
    for (int y = 0; y < n.y; ++y)
        for (int x = 0; x < n.x; ++x)
            if (solid({x, y, 0})) {
                // A cell is marked when it is put on the stack, not when it is taken off.
                // Otherwise two neighbours could both push it and it would be counted twice in
                // reached.
                seen[index({x, y, 0})] = 1;
                open.emplace_back(x, y, 0);
            }
    // The ground cells are already on the stack and marked, so they are counted here and the loop
    // adds just the newly found ones.
    int reached = static_cast<int>(open.size());
    const glm::ivec3 steps[6] = {{1, 0, 0},  {-1, 0, 0}, {0, 1, 0},
                                 {0, -1, 0}, {0, 0, 1},  {0, 0, -1}};
    while (!open.empty()) {
        const glm::ivec3 c = open.back();
        open.pop_back();
        for (const glm::ivec3& s : steps) {
            const glm::ivec3 m = c + s;
            if (!solid(m) || seen[index(m)]) continue;
            seen[index(m)] = 1;
            ++reached;
            open.push_back(m);
        }
    }
    return data.GetActiveVoxelCount() - reached;
}

// Every model of the folder imports at its listed size and stands on the ground.
void ExpectModelsStand(const fs::path& dir) {
    const std::map<std::string, glm::ivec3> listed = ListedSizes(dir);
    ASSERT_FALSE(listed.empty()) << "no models listed in " << (dir / "README.txt");

    std::set<std::string> found;
    std::uintmax_t total = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(dir)) {
        // Added before the extension check, so README.txt and other files count towards the
        // folder's size limit too.
        total += entry.file_size();
        if (entry.path().extension() != ".vox") continue;
        const std::string name = entry.path().filename().string();
        SCOPED_TRACE(name);
        found.insert(name);

        const auto file = Frangor::VoxReader::ReadFile(entry.path());
        ASSERT_TRUE(file) << file.error();
        // A demo file holds exactly one model; the checks below look at Models[0] alone.
        ASSERT_EQ(file.value().Models.size(), 1u);
        const auto data = Frangor::VoxelData::FromVoxModel(file.value().Models[0]);
        ASSERT_TRUE(data) << data.error();
        EXPECT_FALSE(data.value().IsEmpty());

        // Must stop here for an unlisted file, as listed.at(name) below would throw.
        ASSERT_TRUE(listed.contains(name)) << "not listed in README.txt";
        const glm::ivec3 size = data.value().length;
        EXPECT_EQ(size, listed.at(name));
        // Limits on a model's grid: 64 cells along x and y, 96 in height.
        EXPECT_TRUE(size.x <= 64 && size.y <= 64 && size.z <= 96);
        EXPECT_EQ(CountFloatingCells(data.value()), 0);
    }
    // The other direction: a README line whose file is gone. The loop above catches files without
    // a line.
    for (const auto& [name, size] : listed)
        EXPECT_TRUE(found.contains(name)) << name << " missing";
    // The whole folder must stay below 2 MiB, that is 2097152 bytes.
    EXPECT_LT(total, 2u * 1024 * 1024);
}

TEST(DemoContent, EveryFileImportsAtItsListedSizeAndStandsOnTheGround) {
    ExpectModelsStand(kDemoDir);
    ExpectModelsStand(fs::path(BRICKFALL_SOURCE_DIR) / "content" / "city" / "world");
    ExpectModelsStand(fs::path(BRICKFALL_SOURCE_DIR) / "content" / "city" / "boss");
}

// Each generated folder against its committed copy: every file byte for byte, none missing,
// none left over.
void ExpectRegeneratesFolder(const fs::path& committedDir, const std::string& tag,
                             std::vector<genmodels::WrittenFile> (*write)(const fs::path&,
                                                                          std::string&)) {
    // One folder per process: the release and sanitizer suites may run side by side.
    const fs::path temp =
        fs::temp_directory_path() / ("genmodels_tests_" + tag + "_" + std::to_string(::getpid()));
    // A folder left by an earlier process with the same id would otherwise mix its files into this
    // run. A failed ASSERT below returns before the final clean-up and leaves the folder behind.
    fs::remove_all(temp);
    std::string error;
    const std::vector<genmodels::WrittenFile> written = write(temp, error);
    ASSERT_FALSE(written.empty()) << error;

    std::set<std::string> committed;
    // Regular files of any kind are taken, README.txt included, so the generator has to write
    // those as well.
    for (const fs::directory_entry& entry : fs::directory_iterator(committedDir)) {
        // Another generator's folder may sit inside (content/classic/char/).
        if (entry.is_regular_file()) committed.insert(entry.path().filename().string());
    }
    std::set<std::string> generated;
    for (const genmodels::WrittenFile& file : written) {
        const std::string name = file.path.filename().string();
        generated.insert(name);
        EXPECT_EQ(fs::file_size(file.path), file.bytes) << name;
        // EXPECT_TRUE on the comparison, not EXPECT_EQ, keeps gtest from printing the contents of
        // both files when they differ.
        EXPECT_TRUE(ReadBytes(file.path) == ReadBytes(committedDir / name))
            << name << " differs from the committed file; run genmodels and commit the result";
    }
    // Comparing the sets reports both a committed file that is no longer generated and a generated
    // one that was not committed.
    EXPECT_EQ(generated, committed);
    fs::remove_all(temp);
}

// A new generator needs a tag of its own here, since the tag and the process id name the temporary
// folder.
TEST(DemoContent, GeneratorRewritesTheCommittedBytes) {
    ExpectRegeneratesFolder(kDemoDir, "demo", &genmodels::WriteDemoFolder);
    ExpectRegeneratesFolder(fs::path(BRICKFALL_SOURCE_DIR) / "content" / "figures", "figures",
                            &genmodels::WriteFigureFolder);
    ExpectRegeneratesFolder(fs::path(BRICKFALL_SOURCE_DIR) / "content" / "city" / "world", "city",
                            &genmodels::WriteCityFolder);
    ExpectRegeneratesFolder(fs::path(BRICKFALL_SOURCE_DIR) / "content" / "city" / "items", "items",
                            &genmodels::WriteItemFolder);
    ExpectRegeneratesFolder(fs::path(BRICKFALL_SOURCE_DIR) / "content" / "city" / "vehicles",
                            "vehicles", &genmodels::WriteVehicleFolder);
    ExpectRegeneratesFolder(fs::path(BRICKFALL_SOURCE_DIR) / "content" / "lab", "lab",
                            &genmodels::WriteLabFolder);
    ExpectRegeneratesFolder(fs::path(BRICKFALL_SOURCE_DIR) / "content" / "classic", "classic",
                            &genmodels::WriteClassicFolder);
    ExpectRegeneratesFolder(fs::path(BRICKFALL_SOURCE_DIR) / "content" / "classic" / "char",
                            "classic_char", &genmodels::WriteClassicCharFolder);
    ExpectRegeneratesFolder(fs::path(BRICKFALL_SOURCE_DIR) / "content" / "city" / "boss", "boss",
                            &genmodels::WriteBossFolder);
}

}  // namespace

// The city tables: the committed ones load without a warning; a missing or malformed one gives
// one error naming the file, the entry and the field, and the City scene does not start.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>

#include "CityWorldFixture.h"
#include "engine/core/GameObject.h"

namespace Tarnok::testing {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

// Checks the city tables' loader on the committed files and on copies that each carry one fault. A
// fault goes from kBroken through WriteBrokenContent, which writes a temporary content folder,
// then to the loader, whose error text is searched, and last to a whole world whose City scene
// must refuse to build. All cases in one process use the same folder path, so each clears it
// before writing and removes it at the end.
TEST(CityTables, TheCommittedTablesLoadWithoutAWarning) {
    const engine::PackagedFiles files(ContentRoot());
    engine::LogCapture capture;
    const CityTables tables = LoadCityTables(files);
    ASSERT_TRUE(tables) << tables.error;
    EXPECT_EQ(capture.Count(engine::LogLevel::Warning), 0u);
    EXPECT_GE(tables.buildings.size(), 30u);
    // Each catalogue size is the size of its model file (the README of content/city/world lists
    // them).
    std::ifstream readme(ContentRoot() / "city" / "world" / "README.txt");
    std::stringstream whole;
    whole << readme.rdbuf();
    const std::string text = whole.str();
    for (const auto* rows : {&tables.buildings, &tables.props})
        for (const CityModelRow& row : *rows) {
            const std::string line = fs::path(row.model).filename().string() + ".vox";
            const auto at = text.find(line);
            ASSERT_NE(at, std::string::npos) << row.model;
            std::istringstream in(text.substr(at + line.size()));
            int x = 0, y = 0, z = 0;
            std::string by;
            in >> x >> by >> y >> by >> z;
            EXPECT_EQ(row.size, (std::vector<int>{x, y, z})) << row.name;
        }
}

// A content folder holding a copy of the committed city tables, one of them changed.
struct BrokenCase {
    const char* what;
    const char* file;
    std::function<void(Json&)> change;  ///< null: the file is removed
    std::vector<std::string> expected;  ///< parts of the error
};

// Returns the new folder, which the caller has to remove.
fs::path WriteBrokenContent(const BrokenCase& c) {
    // The process id keeps test processes that run side by side out of each other's folders.
    const fs::path root = fs::temp_directory_path() / ("city_tables_" + std::to_string(::getpid()));
    // Clears what an earlier case left when a failed assertion ended it before its own removal.
    fs::remove_all(root);
    fs::create_directories(root / "tables" / "city");
    for (const char* name :
         {"city_layout.json", "city_buildings.json", "city_props.json", "city_views.json"}) {
        const fs::path target = root / "tables" / "city" / name;
        // The other tables are copied unchanged, so an error can come only from the one named by
        // the case.
        if (std::string(name) != c.file) {
            fs::copy_file(ContentRoot() / "tables" / "city" / name, target);
            continue;
        }
        if (!c.change) continue;
        std::ifstream in(ContentRoot() / "tables" / "city" / name);
        // With exceptions off, text that cannot be parsed gives a discarded value instead of a
        // throw, which is tested below.
        Json json = Json::parse(in, nullptr, false);
        std::ofstream out(target);
        if (json.is_discarded()) continue;
        c.change(json);
        // A change may replace the whole document with a string, which is written raw. That is how
        // the malformed case gets an unfinished array into the file; dump would quote and escape
        // it into valid JSON.
        out << (json.is_string() ? json.get<std::string>() : json.dump(1));
    }
    return root;
}

// Entry numbers in the expected parts count from 0, matching the index that the change uses, so
// j[2] is reported as entry 2. The names, such as cafe_a, are those of the committed rows:
// reordering these tables means updating the cases.
const BrokenCase kBroken[] = {
    {"missing file", "city_layout.json", nullptr, {"tables/city/city_layout.json"}},
    {"malformed JSON",
     "city_buildings.json",
     [](Json& j) { j = "[{\"name\": \"x\","; },
     {"tables/city/city_buildings.json"}},
    {"entry without its model",
     "city_buildings.json",
     [](Json& j) { j[2].erase("model"); },
     {"tables/city/city_buildings.json", "entry 2", "cafe_a", "'model'"}},
    {"size of two cells",
     "city_props.json",
     [](Json& j) {
         // Two numbers where a size needs three, so the type is right and only the length is
         // wrong.
         j[1]["size"] = {8, 4};
     },
     {"tables/city/city_props.json", "entry 1", "prop_billboard", "'size'"}},
    {"size of text",
     "city_buildings.json",
     [](Json& j) { j[0]["size"] = "big"; },
     {"city_buildings.json", "entry 0", "apartment_a", "'size'"}},
    {"player start of two numbers",
     "city_layout.json",
     [](Json& j) {
         j[0]["playerStart"] = {0, 0};
     },
     {"city_layout.json", "entry 0", "City", "'playerStart'"}},
    {"negative delay",
     "city_layout.json",
     [](Json& j) { j[0]["areaDelay"] = -1; },
     {"city_layout.json", "entry 0", "'areaDelay'"}},
    {"no props", "city_props.json", [](Json& j) { j = Json::array(); }, {"city_props.json"}},
    {"two views entries",
     "city_views.json",
     [](Json& j) { j.push_back(j[0]); },
     {"city_views.json", "one entry"}},
};

class BrokenCityTables : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenCityTables, NameTheFileEntryAndFieldAndTheSceneDoesNotStart) {
    const BrokenCase& c = GetParam();
    const fs::path root = WriteBrokenContent(c);
    {
        const engine::PackagedFiles files(root);
        const CityTables tables = LoadCityTables(files);
        ASSERT_FALSE(tables) << c.what;
        // Only parts of the message are required, so its wording may change as long as the file,
        // entry and field stay in it.
        for (const std::string& part : c.expected)
            EXPECT_NE(tables.error.find(part), std::string::npos)
                << c.what << ": '" << part << "' not in: " << tables.error;
    }
    {
        // The fixture is made by hand because the content folder differs for each case. TestBody
        // must be defined for the type to be created, and the using line opens the protected
        // engine to this test.
        struct World : CityWorld {
            explicit World(const fs::path& r) : CityWorld(r) {}
            void TestBody() override {}
            using CityWorld::engine;
        } world(root);
        world.engine.Scenes().LoadNow("City");
        EXPECT_NE(world.engine.Scenes().ActiveName(), "City");
        EXPECT_FALSE(world.engine.Scenes().LastBuildError().empty());
        // None of the scene's main objects may exist, which shows that the refusal came before any
        // of them was built or that nothing was left behind.
        EXPECT_EQ(world.engine.FindObject("GameModeMgr"), nullptr);
        EXPECT_EQ(world.engine.FindObject("City"), nullptr);
        EXPECT_EQ(world.engine.FindObject("PlayerView"), nullptr);
        EXPECT_NE(world.engine.Scenes().LastBuildError().find(c.file), std::string::npos)
            << "the refusal names the file: " << world.engine.Scenes().LastBuildError();
    }
    // The loader's files and the world have gone out of scope by now, so nothing still uses the
    // folder when it is deleted.
    fs::remove_all(root);
}

INSTANTIATE_TEST_SUITE_P(Cases, BrokenCityTables, ::testing::ValuesIn(kBroken),
                         [](const auto& param) {
                             // Test names may hold only letters, digits and underscores, so "size
                             // of two cells" becomes size_of_two_cells. Each what must stay unique
                             // after this change, as two tests cannot share a name.
                             std::string name = param.param.what;
                             for (char& ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return name;
                         });

}  // namespace
}  // namespace Tarnok::testing

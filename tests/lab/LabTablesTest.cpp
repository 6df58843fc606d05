// The lab's tables: the committed ones load and check; broken copies fail with one line that
// names the file, the entry and the field.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>

#include "engine/base/Log.h"
#include "engine/resources/PackagedFiles.h"
#include "lab/LabTables.h"

namespace Vesko {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

// Starts from a path fixed at build time, so the tests read the tables in the source tree.
fs::path Content() {
    return fs::path(BRICKFALL_SOURCE_DIR) / "content";
}

// The ordered type keeps the fields in file order when a table is written back. If the file cannot
// be opened, parse throws on the empty stream, so a test cannot go on without data.
Json Read(const fs::path& file) {
    std::ifstream in(file);
    return Json::parse(in);
}

TEST(LabTables, CommittedTablesLoad) {
    // Must exist before the tables are loaded, or the warnings counted below would be missed.
    engine::LogCapture log;
    const engine::PackagedFiles files(Content());
    const LabTables tables = LoadLabTables(files);
    ASSERT_TRUE(tables) << tables.error;
    EXPECT_EQ(tables.monsters.size(), 5u);
    // Eight kinds, 0 to 7, give 8 x 7 / 2 = 28 pairs when order does not matter and no kind meets
    // itself.
    EXPECT_EQ(tables.fusions.size(), 28u);
    EXPECT_GE(tables.missions.size(), 10u);
    EXPECT_EQ(tables.steps.size(), 18u);
    EXPECT_EQ(tables.rects.size(), 13u);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0u) << "no unknown fields";
    for (const MissionInfo& mission : tables.missions)
        EXPECT_FALSE(mission.desc.empty());
    // The eighteen steps verbatim where they speak to the player.
    const std::vector<std::string> texts = {"",
                                            "点击查看合成任务",
                                            "点击查看怪物详情",
                                            "",
                                            "点击查看怪物形象",
                                            "",
                                            "点击查看DNA药剂",
                                            "",
                                            "",
                                            "",
                                            "点击返回操作台",
                                            "点击合成",
                                            "",
                                            "点击查看惩罚面板",
                                            "拉满毒气测试属性",
                                            "",
                                            "",
                                            "去完成你的合成任务吧"};
    for (std::size_t i = 0; i < texts.size(); ++i)
        EXPECT_EQ(tables.steps[i].text, texts[i]) << i;
    EXPECT_TRUE(tables.steps[17].maskHidden);
    EXPECT_EQ(tables.steps[10].handOffset, glm::vec3(-200, 500, 0));
    // An absent offset is not the same as an offset of zero: absent leaves the hand's last offset
    // in force.
    EXPECT_FALSE(tables.steps[3].handOffset) << "step 3 keeps the hand's offset";
}

// Works on a private copy of the tables in the temporary directory, so the edits never reach the
// committed files.
class BrokenTable : public ::testing::Test {
protected:
    void SetUp() override {
        // The test's name is part of the path, so two tests of this fixture do not share a
        // directory. Whatever an earlier run left there is removed first.
        root = fs::temp_directory_path() /
               ("lab_tables_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        // Repeats the layout of the content directory, because the loader looks for its files
        // under tables/lab.
        fs::create_directories(root / "tables" / "lab");
        for (const auto& entry : fs::directory_iterator(Content() / "tables" / "lab"))
            fs::copy_file(entry.path(), root / "tables" / "lab" / entry.path().filename());
    }
    void TearDown() override { fs::remove_all(root); }
    // Reads one table, applies the edit, writes it back, loads the whole set from the copy and
    // returns the loader's error. The other tables stay as committed, so the error comes from this
    // edit.
    std::string LoadWith(const std::string& file, const std::function<void(Json&)>& edit) {
        const fs::path path = root / "tables" / "lab" / file;
        Json json = Read(path);
        edit(json);
        // The stream is a temporary that closes at the end of this statement, so the file is
        // complete before it is loaded.
        std::ofstream(path) << json.dump(1);
        engine::LogCapture quiet;
        const engine::PackagedFiles files(root);
        return LoadLabTables(files).error;
    }
    fs::path root;
};

// Each case breaks one rule, and the whole message is compared. A change to the loader's wording
// has to be made here too.
TEST_F(BrokenTable, ErrorsNameFileEntryAndField) {
    struct Case {
        const char* what;
        const char* file;
        std::function<void(Json&)> edit;
        const char* error;
    };
    // Range cases use the first value outside: kind 8 where 0 to 7 are allowed, monster id 6 where
    // 1 to 5 are. The short mission list keeps four, one below the minimum.
    const Case cases[] = {
        {"a kind missing from the fusions", "fusions.json",
         [](Json& j) { j.erase(j.begin() + 27); },
         "tables/lab/fusions.json: no entry for the pair (6, 7) (黄色, 橙色)"},
        {"a duplicate pair, in the other order", "fusions.json",
         [](Json& j) {
             // Entry 0 already holds the pair (0, 1). Writing it here as (1, 0) must still count
             // as the same pair, and the message names it with the lower kind first.
             j[1]["dna_1"] = 1;
             j[1]["dna_2"] = 0;
         },
         "tables/lab/fusions.json: entry 1 (\"冰影蝠\"): field 'dna_2': pair (0, 1) already at "
         "entry 0"},
        {"a fusion of one kind with itself", "fusions.json", [](Json& j) { j[0]["dna_2"] = 0; },
         "tables/lab/fusions.json: entry 0 (\"霜藤魔\"): field 'dna_2' is the same kind as "
         "'dna_1' (0)"},
        {"a kind out of range", "fusions.json", [](Json& j) { j[2]["dna_1"] = 8; },
         "tables/lab/fusions.json: entry 2 (\"蒸汽巨人\"): field 'dna_1' is 8, outside 0..7"},
        {"a mission naming no fusion", "missions.json", [](Json& j) { j[3]["name"] = "无名兽"; },
         "tables/lab/missions.json: entry 3 (\"无名兽\"): field 'name' names no fusion"},
        {"a mission whose monsters make another pair", "missions.json",
         [](Json& j) { j[0]["id_2"] = 3; },
         "tables/lab/missions.json: entry 0 (\"霜藤魔\"): fields 'id_1', 'id_2' make the pair "
         "(0, 2), the fusion needs (0, 1)"},
        {"too few missions", "missions.json", [](Json& j) { j.erase(j.begin() + 4, j.end()); },
         "tables/lab/missions.json: 4 missions; at least 5 are needed"},
        {"a monster id out of range", "monsters.json", [](Json& j) { j[4]["id"] = 6; },
         "tables/lab/monsters.json: entry 4 (\"雷电蜥\"): field 'id' is 6, outside 1..5"},
        {"a monster without a description", "monsters.json", [](Json& j) { j[0].erase("desc"); },
         "tables/lab/monsters.json: entry 0 (\"冰霜史莱姆\"): field 'desc' is missing"},
        {"a guide step out of order", "guide_steps.json", [](Json& j) { j[5]["step"] = 6; },
         "tables/lab/guide_steps.json: entry 5: field 'step' is 6, expected 5"},
        {"a guide step pointing at no rectangle", "guide_steps.json",
         [](Json& j) { j[1]["hand"] = "nowhere"; },
         "tables/lab/guide_steps.json: entry 1: field 'hand' names no rectangle"},
        {"a guide rectangle missing", "guide_rects.json", [](Json& j) { j.erase(j.begin()); },
         "tables/lab/guide_rects.json: no entry for the rectangle 'screen'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Copies the tables afresh for each case. Without this the edits would pile up, and a
        // later case could report the error of an earlier one.
        SetUp();
        EXPECT_EQ(LoadWith(c.file, c.edit), c.error);
    }
}

}  // namespace
}  // namespace Vesko

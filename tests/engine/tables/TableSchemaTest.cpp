// Tables as data: rows read through the packaged files against a schema; bad files give one
// error naming the file, the entry and the field; unknown fields warn; a builder whose table
// fails refuses its scene.
#include <gtest/gtest.h>

#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/FrameStepper.h"
#include "engine/resources/PackagedFiles.h"
#include "engine/tables/TableSchema.h"
#include "tests/support/TempDir.h"

namespace engine {
namespace {

// The initial values double as the defaults for optional fields: an entry without "rate" keeps
// 1.0. The member is called auto_ because auto is a keyword, while the file's field is plain
// "auto".
struct Weapon {
    std::string name;
    int damage = 0;
    float rate = 1.0f;
    bool auto_ = false;
    std::vector<int> upgrades;
};

// Ties each field name in the file to a member, whose type decides which JSON values are accepted.
// The two numbers are the allowed range. For the upgrades list the range applies to each item, so
// [1, 12] is refused because of item 1.
TableSchema<Weapon> WeaponSchema() {
    TableSchema<Weapon> schema("weapons");
    schema.Required("name", &Weapon::name)
        .Required("damage", &Weapon::damage, 0, 1000)
        .Optional("rate", &Weapon::rate, 0.01, 100)
        .Optional("auto", &Weapon::auto_)
        .Optional("upgrades", &Weapon::upgrades, 0, 9);
    return schema;
}

class Tables : public ::testing::Test {
protected:
    // Replaces any earlier file of that name. The temporary stream closes at the end of the
    // statement, so a Load straight afterwards sees the full text.
    void Write(const std::string& name, const std::string& text) {
        std::filesystem::create_directories(dir / "tables");
        std::ofstream(dir / "tables" / name, std::ios::binary) << text;
    }
    // The temporary folder stands in for the content root, and the file is read anew on each call,
    // so a test can rewrite a table and load it again.
    TableResult<Weapon> Load(const std::string& name) {
        return WeaponSchema().Load(PackagedFiles(dir.Path()), "tables/" + name);
    }
    testing::TempDir dir;
};

TEST_F(Tables, EntriesLoadIntoRowsWithDefaultsForOptionalFields) {
    Write("weapons.json", R"([
        {"name": "手枪", "damage": 10, "upgrades": [1, 2]},
        {"name": "火箭", "damage": 50, "rate": 0.5, "auto": true, "damage_type": "Stinger"}
    ])");
    LogCapture capture;
    const TableResult<Weapon> weapons = Load("weapons.json");
    ASSERT_TRUE(weapons) << weapons.error;
    ASSERT_EQ(weapons.rows.size(), 2u);
    EXPECT_EQ(weapons.rows[0].name, "手枪");
    // This entry gives no rate, so the row keeps the struct's initial value.
    EXPECT_EQ(weapons.rows[0].rate, 1.0f);
    EXPECT_EQ(weapons.rows[0].upgrades, (std::vector<int>{1, 2}));
    EXPECT_EQ(weapons.rows[1].damage, 50);
    EXPECT_TRUE(weapons.rows[1].auto_);
    // An unknown field costs nothing but a warning; the row itself still loads. Entries are
    // counted from 0, so the second one is entry 1. The same text has to appear both in the result
    // and in the log.
    const std::string warning =
        "tables/weapons.json: entry 1 (\"火箭\"): unknown field 'damage_type' (ignored)";
    EXPECT_EQ(weapons.warnings, (std::vector<std::string>{warning}));
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, warning));
}

TEST_F(Tables, BadFilesGiveOneErrorNamingFileEntryAndField) {
    struct Case {
        const char* text;  // null: no file at all
        const char* error;
    };
    const Case cases[] = {
        {nullptr, "tables/bad.json: missing (no such file under content/)"},
        {R"([{"name": "a", "damage": 3}, {"name": "b", "dam)", "tables/bad.json: not valid JSON"},
        {R"({"name": "a"})", "tables/bad.json: should be a list of entries, found object"},
        {R"([{"name": "a", "damage": 3}, 7])",
         "tables/bad.json: entry 1: should be an object, found number"},
        {R"([{"name": "a"}])", "tables/bad.json: entry 0 (\"a\"): field 'damage' is missing"},
        {R"([{"name": "a", "damage": "ten"}])",
         "tables/bad.json: entry 0 (\"a\"): field 'damage' should be an integer, found string"},
        {R"([{"name": "a", "damage": 2.5}])",
         "tables/bad.json: entry 0 (\"a\"): field 'damage' should be a whole number, found 2.5"},
        {R"([{"name": "a", "damage": 1200}])",
         "tables/bad.json: entry 0 (\"a\"): field 'damage' is 1200, outside 0..1000"},
        {R"([{"name": 4, "damage": 1}])",
         "tables/bad.json: entry 0 (4): field 'name' should be a text, found number"},
        {R"([{"name": "a", "damage": 1, "upgrades": [1, "x"]}])",
         "tables/bad.json: entry 0 (\"a\"): field 'upgrades' item 1 should be an integer, found "
         "string"},
        {R"([{"name": "a", "damage": 1, "upgrades": [1, 12]}])",
         "tables/bad.json: entry 0 (\"a\"): field 'upgrades' item 1 is 12, outside 0..9"},
        {R"([{"name": "a", "damage": 1, "auto": 1}])",
         "tables/bad.json: entry 0 (\"a\"): field 'auto' should be true or false, found number"},
    };
    for (const Case& c : cases) {
        // Removes the file of the previous case, which the null case depends on. Removing a file
        // that does not exist is not an error, so the first pass works too.
        std::filesystem::remove(dir / "tables" / "bad.json");
        if (c.text != nullptr) Write("bad.json", c.text);
        const TableResult<Weapon> result = Load("bad.json");
        EXPECT_FALSE(result) << c.error;
        // Loading is all or nothing: even where entry 0 is good and entry 1 is bad, no rows are
        // handed out.
        EXPECT_TRUE(result.rows.empty()) << c.error;
        // Finding the text at position 0 makes this a prefix test, so a message may carry further
        // detail, for instance after "not valid JSON".
        EXPECT_EQ(result.error.rfind(c.error, 0), 0u) << "got: " << result.error;
    }
}

// A scene builder whose table fails refuses the scene: nothing it made runs a hook or stays.
class Counted final : public ComponentOf<Counted> {
public:
    // Points at the test's own counter and must be set before OnCreated runs, which dereferences
    // it. The builders set it right after Add, relying on the hook not running inside Add.
    int* created = nullptr;
    void OnCreated() override { ++*created; }
};

TEST_F(Tables, ASceneWhoseTableFailsRefusesToStartAndLogsWhy) {
    Write("weapons.json", R"([{"name": "a"}])");
    TestEngine t;
    int created = 0;
    const PackagedFiles files(dir.Path());
    t.engine.Scenes().Register("Armoury", [&](Engine& e) {
        // Made before the table is read, so that a refused build has something to discard.
        e.CreateObject("Rack")->Add<Counted>()->created = &created;
        const TableResult<Weapon> weapons = WeaponSchema().Load(files, "tables/weapons.json");
        if (!weapons) {
            // Records the reason for the refusal; the return that follows is what keeps the
            // builder from going on to make the gun.
            e.Scenes().RefuseBuild(weapons.error);
            return;
        }
        e.CreateObject("Gun")->Add<Counted>()->created = &created;
    });
    t.engine.Scenes().Register("Thrower", [&](Engine& e) {
        e.CreateObject("Half")->Add<Counted>()->created = &created;
        // An exception out of a builder is handled like a refusal, and its text ends up in the
        // logged reason.
        throw std::runtime_error("no level 3");
    });
    LogCapture capture;
    // LoadNow builds within the call, so the results can be checked without stepping a frame,
    // whereas the Load calls below take effect through Step.
    t.engine.Scenes().LoadNow("Armoury");
    EXPECT_EQ(created, 0);
    EXPECT_EQ(t.engine.Scenes().ActiveName(), "");
    EXPECT_EQ(t.engine.FindObject("Rack"), nullptr);
    const std::string why = "tables/weapons.json: entry 0 (\"a\"): field 'damage' is missing";
    EXPECT_EQ(t.engine.Scenes().LastBuildError(), why);
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "Scene 'Armoury' did not start: " + why));

    t.engine.Scenes().Load("Thrower");
    // Stepping two frames gives a hook on a leftover object the chance to run and be counted.
    t.frames.Step(2);
    EXPECT_EQ(created, 0);
    EXPECT_EQ(t.engine.ObjectCount(), 0u);
    EXPECT_TRUE(capture.Contains(LogLevel::Error,
                                 "Scene 'Thrower' did not start: the builder threw: no level 3"));

    // The builder reads the table each time it runs, so the corrected file is picked up without
    // registering the scene again.
    Write("weapons.json", R"([{"name": "a", "damage": 1}])");
    t.engine.Scenes().Load("Armoury");
    t.frames.Step();
    EXPECT_EQ(t.engine.Scenes().ActiveName(), "Armoury");
    // A successful build clears the error left by the failed ones.
    EXPECT_EQ(t.engine.Scenes().LastBuildError(), "");
    // One hook each for the rack and the gun. This also shows that the earlier zeros came from the
    // refused builds and not from a hook that cannot run.
    EXPECT_EQ(created, 2);
}

}  // namespace
}  // namespace engine

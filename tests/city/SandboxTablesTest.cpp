// The sandbox's tables: the committed ones load with every kind the box needs (an entry in each
// of its lists) and with a picture per entry; broken ones (down to a unit that could not be built)
// are refused with one line naming file, entry and field; a reach too short to hit from where the
// unit stops walking is a warning; the unlock record.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "CityFixture.h"
#include "city/NewSandboxMgr.h"
#include "city/SandboxSelect.h"
#include "city/SandboxTables.h"
#include "shell/NewDataMgr.h"

namespace Tarnok {
namespace {

namespace fs = std::filesystem;

// Loads the tables that ship with the game, so this test fails when someone edits them badly, not
// only when the loader changes. The load is asserted first because a refused load carries no
// units, and the counts below would then fail for the wrong reason.
TEST(SandboxTables, CommittedTablesCoverEveryKindAndPriceAndEveryEntryHasItsPicture) {
    const engine::PackagedFiles files(testing::ContentRoot());
    const SandboxTables t = LoadSandboxTables(files);
    ASSERT_TRUE(t) << t.error;
    EXPECT_TRUE(t.warnings.empty());
    // Indexing the map creates a missing kind with the count 0, so a kind absent from the table
    // fails its check below with a plain number instead of throwing.
    std::map<std::string, int> kinds;
    for (const SandboxUnitRow& u : t.units)
        ++kinds[u.type];
    EXPECT_GE(kinds["Allies"], 3);
    EXPECT_GE(kinds["Enemy"], 3);
    EXPECT_GE(kinds["Paper"], 3);
    EXPECT_GE(kinds["Building"], 3);
    // Sets drop duplicates, so the comparisons at the end ask which combinations occur, not how
    // often. They are exact: a new kind of offer or entry in the tables fails here until it is
    // added to the expected set.
    std::set<std::string> offers;
    std::set<std::string> entryKinds;
    for (const SandboxEntryRow& e : t.entries) {
        entryKinds.insert(e.type);
        EXPECT_TRUE(files.Exists(e.icon)) << e.icon;
        // The reward flag is asked before the purchase flag, so an entry with both counts as an
        // advert. The suffix depends on 'once' and is left off for free entries: purchase without
        // once gives "paid first", reward with once gives "advert once".
        const char* kind = e.reward ? "advert" : e.purchase ? "paid" : "free";
        offers.insert(std::string(kind) +
                      (e.reward || e.purchase ? (e.once ? " once" : " first") : ""));
        // Only a building's look is a path to a model file; a fighter's look names a figure such
        // as "humanoid:soldier". The null check passes over entries that name no row of the unit
        // table, such as a vehicle, whose unit is looked up in cars.json.
        if (const SandboxUnitRow* u = t.Unit(e.unit); u != nullptr && u->type == "Building") {
            EXPECT_TRUE(files.Exists(u->look + ".vox")) << u->look;
        }
    }
    EXPECT_EQ(offers, (std::set<std::string>{"free", "paid first", "paid once", "advert first",
                                             "advert once"}));
    // No list of the box is empty.
    EXPECT_EQ(entryKinds,
              (std::set<std::string>{"Paper", "Enemy", "Allies", "Vehicle", "Building", "Weapon"}));
}

// Gives each test a content root of its own on disk, so the loader runs against real files holding
// exactly the text the test passes in.
class BrokenSandboxTables : public ::testing::Test {
protected:
    // The directory carries the name of the running test, which keeps the tests of this fixture
    // apart. It is wiped before use because a run that was killed never reached the destructor and
    // may have left tables behind.
    BrokenSandboxTables() {
        root = fs::temp_directory_path() /
               ("sandbox_tables_" +
                std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(root);
        fs::create_directories(root / "tables" / "city");
    }
    ~BrokenSandboxTables() override { fs::remove_all(root); }

    /// `cars` empty: no cars.json at all.
    SandboxTables Load(const std::string& units, const std::string& entries,
                       const std::string& cars = R"([{"name": "Sedan"}])") {
        // Opening the stream truncates the file of the previous case, and the unnamed stream is
        // closed at the end of its statement. The text is therefore on disk before the loader
        // reads it.
        std::ofstream(root / "tables" / "city" / "sandbox_units.json") << units;
        std::ofstream(root / "tables" / "city" / "sandbox_entries.json") << entries;
        // Removed even when it is about to be written again: with `cars` empty the write is
        // skipped, and the table of the previous case would otherwise still be found.
        fs::remove(root / "tables" / "city" / "cars.json");
        if (!cars.empty()) std::ofstream(root / "tables" / "city" / "cars.json") << cars;
        const engine::PackagedFiles files(root);
        return LoadSandboxTables(files);
    }

    fs::path root;
};

TEST_F(BrokenSandboxTables, RefusesWithOneLineNamingFileEntryAndField) {
    // A unit that passes the checks. The cases about entries use it so that the entry is the only
    // thing the loader can object to.
    const std::string ally =
        R"({"name": "A", "type": "Allies", "atk": "Melee", "look": "humanoid:soldier",
            "health": 100, "atkRange": 7, "speed": 4})";
    const std::string units = "[" + ally + "]";
    // Cases that leave out the last member get a car table with the single car "Sedan". Only the
    // case that passes an empty string runs without cars.json.
    struct Case {
        const char* name;
        std::string units, entries;
        const char* error;  // a part of the one line
        std::string cars = R"([{"name": "Sedan"}])";
    };
    // Each row breaks one thing. The unit cases pair their bad row with an empty entry list, so
    // the error must come from the units. Rows are counted from 0 in the messages, and the
    // expected text is a fragment, so wording around it may change freely.
    const std::vector<Case> cases = {
        {"entry without a template", units,
         R"([{"name": "E", "type": "Allies", "unit": "Nobody", "icon": "x.png"}])",
         "sandbox_entries.json: entry 0 (\"E\"): field 'unit' is \"Nobody\""},
        {"car entry naming no car", units,
         R"([{"name": "V", "type": "Vehicle", "unit": "Van", "icon": "x.png"}])",
         "entry 0 (\"V\"): field 'unit' is \"Van\", which tables/city/cars.json does not hold"},
        {"car entry without a car table", units,
         R"([{"name": "V", "type": "Vehicle", "unit": "Sedan", "icon": "x.png"}])",
         "entry 0 (\"V\"): tables/city/cars.json", ""},
        {"entry with an unknown weapon", units,
         R"([{"name": "W", "type": "Weapon", "weapon": "Laser", "icon": "x.png"}])",
         "entry 0 (\"W\"): field 'weapon' is \"Laser\""},
        {"negative price", units,
         R"([{"name": "P", "type": "Allies", "unit": "A", "purchase": true, "price": -5,
              "icon": "x.png"}])",
         "price"},
        {"label that is not text", units,
         R"([{"name": "L", "type": "Weapon", "weapon": "Ak", "label": 7, "icon": "x.png"}])",
         "sandbox_entries.json: entry 0 (\"L\"): field 'label'"},
        {"entry of another kind than its unit", units,
         R"([{"name": "K", "type": "Enemy", "unit": "A", "icon": "x.png"}])",
         "unit \"A\" is Allies"},
        {"fighter without health",
         R"([{"name": "A", "type": "Allies", "atk": "Melee", "look": "brute", "speed": 4}])", "[]",
         "sandbox_units.json: entry 0 (\"A\"): a fighter needs a 'health'"},
        {"fighter without an agent",
         R"([{"name": "A", "type": "Enemy", "atk": "Melee", "look": "brute", "health": 9}])", "[]",
         "a fighter needs a navigation agent"},
        {"ranged fighter",
         R"([{"name": "A", "type": "Enemy", "atk": "Shoot", "look": "brute", "health": 9,
              "speed": 3}])",
         "[]", "fighters are melee units"},
        {"unknown kind", R"([{"name": "A", "type": "Tank", "look": "brute"}])", "[]",
         "field 'type' is \"Tank\""},
        {"fighter with a look the kit lacks",
         R"([{"name": "A", "type": "Allies", "atk": "Melee", "look": "humanoid:pirate",
              "health": 9, "speed": 3}])",
         "[]", "sandbox_units.json: entry 0 (\"A\"): field 'look' is \"humanoid:pirate\""},
        {"fighter of a kind the kit lacks",
         R"([{"name": "A", "type": "Paper", "atk": "Melee", "look": "dragon:red", "health": 9,
              "speed": 3}])",
         "[]", "field 'look' is \"dragon:red\", not a figure the kit has"},
        {"building whose model is missing",
         R"([{"name": "B", "type": "Building", "look": "city/sandbox/nowhere"}])", "[]",
         "entry 0 (\"B\"): field 'look' is \"city/sandbox/nowhere\", but there is no"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SandboxTables t = Load(c.units, c.entries, c.cars);
        EXPECT_FALSE(t);
        EXPECT_NE(t.error.find(c.error), std::string::npos) << t.error;
        EXPECT_EQ(t.error.find('\n'), std::string::npos);
        // A refused load must not hand over the rows it had read before the bad one.
        EXPECT_TRUE(t.units.empty());
    }
}

TEST_F(BrokenSandboxTables, AReachShorterThanTheStoppingDistanceIsAWarningAndStillLoads) {
    // The capture has to exist before the load, because the warning is logged while the tables are
    // read.
    engine::LogCapture log;
    const SandboxTables t = Load(
        R"([{"name": "Short", "type": "Paper", "atk": "Melee", "look": "paper:kid", "health": 9,
             "atkRange": 5, "speed": 3}])",
        "[]");
    ASSERT_TRUE(t) << t.error;
    ASSERT_EQ(t.warnings.size(), 1u);
    EXPECT_NE(t.warnings[0].find("'atkRange' 5 cannot hit"), std::string::npos);
    // The same text goes to the caller and to the log; comparing against the returned string keeps
    // the two from drifting apart.
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, t.warnings[0]));
}

class UnlockRecord : public testing::CityFixture {};

TEST_F(UnlockRecord, UnlockingMarksOrAppendsTheNameSelectsAndStoresAnUnreadableRecordIsEmpty) {
    // The broken text is stored before Build, so the city starts up with it and the manager cannot
    // have seen a good record first.
    t.engine.Service<engine::Settings>()->SetString("SelectedData", "{not json");
    Build();
    NewSandboxMgr* mgr = NewSandboxMgr::Instance();
    EXPECT_TRUE(mgr->selectedData.data.empty()) << "an unreadable record reads as empty";
    auto* entry = t.engine.CreateObject("Entry")->Add<SandboxSelect>();
    entry->name = "Ally_Soldier";
    entry->type = SandboxType::Allies;
    // A name the record does not hold counts as locked.
    EXPECT_FALSE(mgr->Get_UnlockState(*entry));
    mgr->Unlock_Selected(*entry);
    EXPECT_TRUE(mgr->Get_UnlockState(*entry));
    EXPECT_EQ(mgr->selectedItem.Get(), entry);
    // Clears the flag by hand but keeps the name, which sets up the second path: the unlock must
    // find the existing row and set its flag again, leaving one row rather than two.
    mgr->selectedData.data[0].unlocked = false;
    mgr->Unlock_Selected(*entry);
    EXPECT_EQ(mgr->selectedData.data.size(), 1u) << "an existing name is marked, not appended";
    // Read back through the data manager instead of the sandbox manager's own copy, which proves
    // that the unlock was written to the store and replaced the unreadable text.
    const SandboxSelectedData stored = NewDataMgr::Instance().GetSelectedData();
    ASSERT_EQ(stored.data.size(), 1u);
    EXPECT_EQ(stored.data[0].name, "Ally_Soldier");
    EXPECT_TRUE(stored.data[0].unlocked);
}

}  // namespace
}  // namespace Tarnok

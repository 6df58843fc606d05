// The player's tables: the committed ones load, and broken ones are refused with one line naming
// file, entry and field, before the rig makes anything.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "CityFixture.h"
#include "city/CityTables.h"
#include "city/HealthItem.h"

namespace Tarnok {
namespace {

namespace fs = std::filesystem;

// The committed tables are loaded from the real content folder, and each model path they give is
// looked up there too, so a renamed or deleted model fails here. An empty model is allowed for
// items and projectiles alike and skips the lookup.
TEST(PlayerTables, CommittedTablesLoadWithEveryItemAndControl) {
    const engine::PackagedFiles files(testing::ContentRoot());
    const PlayerTables t = LoadPlayerTables(files, "tables/city");
    ASSERT_TRUE(t) << t.error;
    // An exact count: adding or removing an item row means changing this number as well.
    EXPECT_EQ(t.items.size(), 10u);
    for (const HeldItemRow& item : t.items) {
        if (!item.model.empty()) {
            EXPECT_TRUE(files.Exists(item.model)) << item.model;
        }
    }
    for (const ProjectileRow& p : t.projectiles) {
        if (!p.model.empty()) {
            EXPECT_TRUE(files.Exists(p.model)) << p.model;
        }
    }
    // Each name is searched for through the whole table, so the order of the rows is free and
    // further controls do no harm; only a missing name fails.
    for (const char* op : {"Jump", "Jetted", "Throw", "Ignite", "TakeObj", "PutObj", "AttackEvent",
                           "CheckWeapon", "MoveJoystick", "LookPad", "Crosshair"}) {
        bool found = false;
        for (const HudControlRow& c : t.hud)
            found = found || c.name == op;
        EXPECT_TRUE(found) << op;
    }
}

/// A copy of the committed tables in a temporary content folder, one file rewritten.
class BrokenTables : public testing::CityFixture {
protected:
    // The running test's name is part of the folder name, so two tests of this fixture run side by
    // side do not overwrite each other's tables.
    BrokenTables() {
        root = fs::temp_directory_path() /
               ("city_tables_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run killed before the destructor leaves its folder behind. It has to go first, because
        // copy_file without overwrite_existing fails on a file that already exists.
        fs::remove_all(root);
        fs::create_directories(root / "tables" / "city");
        for (const char* f : {"player.json", "items.json", "projectiles.json", "hud_controls.json"})
            fs::copy_file(testing::ContentRoot() / "tables" / "city" / f,
                          root / "tables" / "city" / f);
    }
    ~BrokenTables() override { fs::remove_all(root); }

    // Reads the whole file, swaps the first occurrence of `from` for `to` and writes it back.
    // Later occurrences stay as they were, so the pattern must be long enough to hit the intended
    // entry first.
    void Replace(const std::string& file, const std::string& from, const std::string& to) {
        const fs::path path = root / "tables" / "city" / file;
        std::ifstream in(path);
        std::stringstream buffer;
        buffer << in.rdbuf();
        std::string text = buffer.str();
        const std::size_t at = text.find(from);
        // A pattern that has dropped out of the table fails here, before the file is rewritten.
        // ASSERT_NE leaves this function only; the calling test carries on with the unbroken file.
        ASSERT_NE(at, std::string::npos) << from;
        text.replace(at, from.size(), to);
        // The temporary stream is flushed and closed at the end of this statement, so a load right
        // after it reads the complete new text.
        std::ofstream(path, std::ios::trunc) << text;
    }
    fs::path root;
};

TEST_F(BrokenTables, EachFaultIsNamedByFileEntryAndField) {
    struct Case {
        const char* file;
        const char* from;
        const char* to;
        const char* error;
    };
    // Each `error` is a part of the expected message, not all of it. Entries count from 0, so "Ak"
    // at entry 2 is the third row. The label comes from the edited text: renaming "Hammer" reports
    // entry 1 as "Mallet". The atkTimer case relies on the Ak row being the first to contain
    // `"atkTimer": 0.1`; an earlier row with 0.1, or even 0.15, would take the edit instead.
    const Case cases[] = {
        {"items.json", R"("type": "Weapon", "atk": "Shoot", "ammoBase": 60)",
         R"("type": "Weapn", "atk": "Shoot", "ammoBase": 60)",
         "tables/city/items.json: entry 2 (\"Ak\"): field 'type' is \"Weapn\""},
        {"items.json", R"("atkTimer": 0.1)", R"("atkTimer": -0.1)",
         "tables/city/items.json: entry 2 (\"Ak\"): field 'atkTimer' is -0.1, outside 0..60"},
        {"items.json", R"("projectile": "Bullet_Ak")", R"("projectile": "Bullet_AK")",
         "tables/city/items.json: entry 2 (\"Ak\"): field 'projectile' names \"Bullet_AK\""},
        {"items.json", R"("name": "Hammer")", R"("name": "Mallet")",
         "tables/city/items.json: entry 1 (\"Mallet\"): field 'name' is \"Mallet\""},
        {"projectiles.json", R"("destructionRadius": 3.0, "effect": "Effect_Rocket")",
         R"("destructionRadius": 0, "effect": "Effect_Rocket")",
         "tables/city/projectiles.json: entry 9 (\"Bullet_Stinger\"): field 'destructionRadius' is "
         "0"},
        {"projectiles.json", R"("effect": "Effect_Blast", "model": "city/items/bomb.vox")",
         R"("effect": "Bullet_Ak", "model": "city/items/bomb.vox")",
         "field 'effect' names \"Bullet_Ak\", which is not an Explosion entry"},
        {"hud_controls.json", R"({"name": "Jump", "kind": "button")",
         R"({"name": "Leap", "kind": "button")",
         "tables/city/hud_controls.json: entry 4 (\"Leap\"): field 'name' is \"Leap\""},
        {"hud_controls.json", R"("size": [150, 150], "label": "跳跃")", R"("label": "跳跃")",
         "entry 4 (\"Jump\"): field 'size' is missing"},
        {"player.json", R"("health": 100)", R"("health": "full")",
         "tables/city/player.json: entry 0 (\"Player\"): field 'health'"},
        {"player.json", "[", "{", "tables/city/player.json"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.to);
        // All four files are restored before each case, so the only fault is the one made below
        // and not one left by the case before.
        for (const char* f :
             {"player.json", "items.json", "projectiles.json", "hud_controls.json"}) {
            fs::copy_file(testing::ContentRoot() / "tables" / "city" / f,
                          root / "tables" / "city" / f, fs::copy_options::overwrite_existing);
        }
        Replace(c.file, c.from, c.to);
        const engine::PackagedFiles files(root);
        const PlayerTables tables = LoadPlayerTables(files, "tables/city");
        EXPECT_FALSE(tables);
        EXPECT_NE(tables.error.find(c.error), std::string::npos) << tables.error;
        // One bad file empties the whole result: a fault in hud_controls.json must not leave
        // usable items or projectiles behind.
        EXPECT_TRUE(tables.items.empty() && tables.hud.empty() && tables.projectiles.empty());
    }
    // The last case left player.json malformed. It is repaired so that the missing file below is
    // the only fault to report.
    fs::copy_file(testing::ContentRoot() / "tables" / "city" / "player.json",
                  root / "tables" / "city" / "player.json", fs::copy_options::overwrite_existing);
    fs::remove(root / "tables" / "city" / "hud_controls.json");
    const engine::PackagedFiles files(root);
    const PlayerTables missing = LoadPlayerTables(files, "tables/city");
    EXPECT_NE(missing.error.find("tables/city/hud_controls.json"), std::string::npos)
        << missing.error;
}

// The engine's file service is pointed at the broken copy before the scene loads, since the rig is
// given only the engine and the canvas and has no folder argument of its own.
TEST_F(BrokenTables, ARefusedRigMakesNothing) {
    Replace("items.json", R"("name": "Hammer")", R"("name": "Mallet")");
    t.engine.SetService(std::make_unique<engine::PackagedFiles>(root));
    t.engine.Scenes().Register("Broken", [this](engine::Engine& e) {
        canvas = engine::ui::MakeCanvas(e, "Canvas");
        // Counted after the canvas is made, so that the canvas's own objects are not taken for
        // something the rig created.
        const std::size_t before = e.Objects().size();
        engine::LogCapture log;
        rig = BuildPlayerRig(e, *canvas);
        EXPECT_FALSE(rig);
        EXPECT_NE(rig.error.find("field 'name'"), std::string::npos) << rig.error;
        EXPECT_EQ(e.Objects().size(), before);
        // The capture starts just before the rig is built, so this counts the rig's own errors:
        // exactly one for the refusal.
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);
    });
    t.engine.Scenes().LoadNow("Broken");
    EXPECT_EQ(Player::Instance(), nullptr);
}

// No table is broken here; the test uses the fixture only to build the player and leaves the
// temporary copy untouched.
TEST_F(BrokenTables, PublishedPlayerStateFollowsTheHandAndHealth) {
    Build();
    std::map<std::string, std::string> state;
    const auto publish = [&](std::string_view key, std::string value) {
        state[std::string(key)] = std::move(value);
    };
    PublishPlayerState(publish);
    // The whole map is compared, so a new published key fails here until it is added to the list.
    EXPECT_EQ(state, (std::map<std::string, std::string>{{"player.ammo", "0"},
                                                         {"player.dead", "false"},
                                                         {"player.health", "100"},
                                                         {"player.weapon", "Hammer"},
                                                         {"vehicle.driving", "false"},
                                                         {"vehicle.inReach", "false"}}));
    player->SetWeapon(Weapons::Ak);
    // 500 against 100 health must publish "0", not "-400". The weapon and its 60 rounds, the Ak's
    // ammoBase, are still published after death.
    player->healthItem->Hurt(500.0f);
    PublishPlayerState(publish);
    EXPECT_EQ(state["player.weapon"], "Ak");
    EXPECT_EQ(state["player.ammo"], "60");
    EXPECT_EQ(state["player.health"], "0");
    EXPECT_EQ(state["player.dead"], "true");
}

}  // namespace
}  // namespace Tarnok

// Every table committed under content/tables loads against the schema its user declares, with
// no error and no warning. A table file with no schema listed here fails: add its schema.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "classic/ClassicTables.h"
#include "classic/battle/BattleTables.h"
#include "classic/game/GameTables.h"
#include "classic/invade/InvadeTables.h"
#include "classic/run/RunTables.h"
#include "classic/star/StarTables.h"
#include "engine/base/Log.h"
#include "engine/resources/PackagedFiles.h"
#include "engine/tables/TableSchema.h"
#include "shell/ModeDescTable.h"

namespace engine {
namespace {

using Checker = std::function<TableCheck(const PackagedFiles&, std::string_view)>;

// File name (under content/tables/) -> the check of its schema.
std::map<std::string, Checker> Schemas() {
    // The keys are paths below content/tables/ and must match the names that TableFiles produces,
    // including the "classic/" prefix. Wrapping each check in a lambda gives all entries the one
    // Checker type, whatever row type the schema behind it reads. The schema is built when the
    // checker is called, not when the map is filled.
    return {
        {"menu_modes.json",
         [](const PackagedFiles& f, std::string_view p) {
             return Tarnok::ModeDescSchema().Check(f, p);
         }},
        {"classic/weapons.json",
         [](const PackagedFiles& f, std::string_view p) {
             return Classic::WeaponSchema().Check(f, p);
         }},
        {"classic/daily_rewards.json",
         [](const PackagedFiles& f, std::string_view p) {
             return Classic::DailyRewardSchema().Check(f, p);
         }},
        {"classic/rank_names.json",
         [](const PackagedFiles& f, std::string_view p) {
             return Classic::RankNameSchema().Check(f, p);
         }},
        {"classic/hub_entries.json",
         [](const PackagedFiles& f, std::string_view p) {
             return Classic::HubEntrySchema().Check(f, p);
         }},
        {"classic/star_items.json",
         [](const PackagedFiles& f, std::string_view p) {
             return Classic::StarItemSchema().Check(f, p);
         }},
        {"classic/star_shelters.json",
         [](const PackagedFiles& f, std::string_view p) {
             return Classic::StarShelterSchema().Check(f, p);
         }},
        {"classic/sandbox_entries.json",
         [](const PackagedFiles& f, std::string_view p) {
             return Classic::SandboxEntrySchema().Check(f, p);
         }},
        {"classic/invade_units.json",
         [](const PackagedFiles& f, std::string_view p) {
             return Classic::InvadeUnitSchema().Check(f, p);
         }},
        {"classic/invade_levels.json",
         [](const PackagedFiles& f, std::string_view p) {
             return Classic::InvadeLevelSchema().Check(f, p);
         }},
        {"classic/battle_names.json",
         [](const PackagedFiles& f, std::string_view p) {
             return Classic::BattleNameSchema().Check(f, p);
         }},
        {"classic/battle_colors.json",
         [](const PackagedFiles& f, std::string_view p) {
             return Classic::BattleColorSchema().Check(f, p);
         }},
        {"classic/battle_fighters.json",
         [](const PackagedFiles& f, std::string_view p) {
             return Classic::BattleFighterSchema().Check(f, p);
         }},
        {"classic/battle_maps.json",
         [](const PackagedFiles& f, std::string_view p) {
             return Classic::BattleMapSchema().Check(f, p);
         }},
        {"classic/run_points.json",
         [](const PackagedFiles& f, std::string_view p) {
             return Classic::RunPointSchema().Check(f, p);
         }},
        {"classic/run_monsters.json",
         [](const PackagedFiles& f, std::string_view p) {
             return Classic::RunMonsterSchema().Check(f, p);
         }},
    };
}

// Table files of content/tables/ and its game folders, as "name" or "folder/name".
std::vector<std::string> TableFiles(const PackagedFiles& files) {
    // The listing may also hold names that are not tables; the test skips whatever does not end in
    // ".json".
    std::vector<std::string> names = files.List("tables");
    // The folder prefix is put back so that the names match the keys in Schemas(). No other game
    // folder is named here, so one that is added needs its own listing.
    for (const std::string& name : files.List("tables/classic"))
        names.push_back("classic/" + name);
    return names;
}

// The check runs in both directions: a table file without a schema fails, and so does a schema
// whose file is gone.
TEST(CommittedTables, EveryTableLoadsCleanlyAgainstItsSchema) {
    const PackagedFiles files(PackagedFiles::FindContentRoot());
    const std::map<std::string, Checker> schemas = Schemas();
    int checked = 0;
    for (const std::string& name : TableFiles(files)) {
        // The length test comes first because size() is unsigned: for a name of 4 characters, 4 -
        // 5 would wrap to a huge position and substr would throw.
        if (name.size() < 5 || name.substr(name.size() - 5) != ".json") continue;
        SCOPED_TRACE(name);
        const auto schema = schemas.find(name);
        // Must be an ASSERT, since the iterator is dereferenced below. It ends the whole test, so
        // tables later in the list go unchecked until the schema is added.
        ASSERT_NE(schema, schemas.end()) << "content/tables/" << name << " has no schema here";
        LogCapture capture;
        // The key "classic/weapons.json" becomes the path "tables/classic/weapons.json", relative
        // to the content root.
        const TableCheck check = schema->second(files, "tables/" + name);
        EXPECT_TRUE(check) << check.error;
        // The message is evaluated only when the expectation fails, which means the list has an
        // element and front() is valid.
        EXPECT_TRUE(check.warnings.empty()) << check.warnings.front();
        // An empty list would load without error or warning while testing no field at all, so at
        // least one entry is required.
        EXPECT_GT(check.entries, 0u);
        ++checked;
    }
    // Catches a table that was renamed or removed while its key stayed behind in Schemas().
    for (const auto& [name, check] : schemas)
        EXPECT_TRUE(files.Exists("tables/" + name)) << name << " has a schema but no file";
    // With no table found, the loop above would pass without having checked anything.
    EXPECT_GE(checked, 1);
}

}  // namespace
}  // namespace engine

// Every table committed under content/tables loads against the schema its user declares, with
// no error and no warning. A table file with no schema listed here fails: add its schema.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

#include "engine/base/Log.h"
#include "engine/resources/PackagedFiles.h"
#include "engine/tables/TableSchema.h"
#include "shell/ModeDescTable.h"

namespace engine {
namespace {

using Checker = std::function<TableCheck(const PackagedFiles&, std::string_view)>;

// File name -> the check of its schema.
std::map<std::string, Checker> Schemas() {
    return {
        {"menu_modes.json",
         [](const PackagedFiles& f, std::string_view p) {
             return Tarnok::ModeDescSchema().Check(f, p);
         }},
    };
}

TEST(CommittedTables, EveryTableLoadsCleanlyAgainstItsSchema) {
    const PackagedFiles files(PackagedFiles::FindContentRoot());
    const std::map<std::string, Checker> schemas = Schemas();
    int checked = 0;
    for (const std::string& name : files.List("tables")) {
        if (name.size() < 5 || name.substr(name.size() - 5) != ".json") continue;
        SCOPED_TRACE(name);
        const auto schema = schemas.find(name);
        ASSERT_NE(schema, schemas.end()) << "content/tables/" << name << " has no schema here";
        LogCapture capture;
        const TableCheck check = schema->second(files, "tables/" + name);
        EXPECT_TRUE(check) << check.error;
        EXPECT_TRUE(check.warnings.empty()) << check.warnings.front();
        EXPECT_GT(check.entries, 0u);
        ++checked;
    }
    for (const auto& [name, check] : schemas)
        EXPECT_TRUE(files.Exists("tables/" + name)) << name << " has a schema but no file";
    EXPECT_GE(checked, 1);
}

}  // namespace
}  // namespace engine

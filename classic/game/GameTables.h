#pragma once
// The free-roam scene's tables under content/tables/classic/: the sandbox panel's entries (tab,
// index in the tab, name, whether one rewarded advert unlocks it, picture). The Game builder
// reads them once; a bad table refuses the scene with one line.

#include <string>
#include <vector>

#include "classic/ClassicTypes.h"
#include "engine/tables/TableSchema.h"

namespace engine {
class PackagedFiles;
}

namespace Classic {

struct SandboxEntryRow {
    std::string tab;  ///< the ITEM_TYPE name
    int index = 0;
    std::string name;
    bool reward = false;
    std::string icon;
    ITEM_TYPE type = ITEM_TYPE::PAPER;  ///< from `tab`
};

inline constexpr const char* kSandboxEntryTable = "tables/classic/sandbox_entries.json";

engine::TableSchema<SandboxEntryRow> SandboxEntrySchema();

/// The entries, each tab's indexes 0, 1, ... in order; `error` says what is wrong otherwise.
struct GameTables {
    std::vector<SandboxEntryRow> entries;
    std::string error;
    explicit operator bool() const { return error.empty(); }
    /// The entries of one tab, in index order.
    std::vector<SandboxEntryRow> Tab(ITEM_TYPE type) const;
};
GameTables LoadGameTables(const engine::PackagedFiles& files);

}  // namespace Classic

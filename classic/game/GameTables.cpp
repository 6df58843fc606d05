/*
 * Loads the sandbox panel's entries through a schema and refuses the whole table at the first bad
 * row. Each row's tab name is resolved to an ITEM_TYPE, and its index must follow on from the
 * previous row of the same tab. Tab() then filters copies by that resolved type, and entries stays
 * empty whenever error is set.
 */
#include "classic/game/GameTables.h"

#include "classic/sandbox/SandboxUIItem.h"

namespace Classic {

engine::TableSchema<SandboxEntryRow> SandboxEntrySchema() {
    engine::TableSchema<SandboxEntryRow> schema("classic sandbox entries");
    schema.Required("tab", &SandboxEntryRow::tab)
        .Required("index", &SandboxEntryRow::index, 0, 63)
        .Required("name", &SandboxEntryRow::name)
        .Required("reward", &SandboxEntryRow::reward)
        .Optional("icon", &SandboxEntryRow::icon);
    return schema;
}

std::vector<SandboxEntryRow> GameTables::Tab(ITEM_TYPE type) const {
    std::vector<SandboxEntryRow> rows;
    for (const SandboxEntryRow& row : entries) {
        if (row.type == type) rows.push_back(row);
    }
    return rows;
}

GameTables LoadGameTables(const engine::PackagedFiles& files) {
    GameTables tables;
    auto entries = SandboxEntrySchema().Load(files, kSandboxEntryTable);
    if (!entries) {
        tables.error = entries.error;
        return tables;
    }
    // next[k] is the index that the next row of tab k must carry. Tabs may interleave in the file,
    // but a gap, repeat or reordering within one fails: 0, 1, 3 stops at 3.
    int next[7] = {0, 0, 0, 0, 0, 0, 0};
    for (SandboxEntryRow& row : entries.rows) {
        int kind = -1;
        for (int k = 0; k < 7; ++k) {
            if (row.tab == ItemTypeName(static_cast<ITEM_TYPE>(k))) kind = k;
        }
        if (kind < 0) {
            tables.error = std::string(kSandboxEntryTable) + ": no tab '" + row.tab + "'";
            return tables;
        }
        if (row.index != next[kind]) {
            tables.error = std::string(kSandboxEntryTable) + ": " + row.tab + " entry " +
                           std::to_string(row.index) + " should be " + std::to_string(next[kind]);
            return tables;
        }
        ++next[kind];
        row.type = static_cast<ITEM_TYPE>(kind);
    }
    tables.entries = std::move(entries.rows);
    return tables;
}

}  // namespace Classic

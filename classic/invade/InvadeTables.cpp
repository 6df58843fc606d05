/*
 * Reads the two Invade tables and turns them into checked unit templates and levels. The schemas
 * tie columns to struct fields and bound their values; units load first, because formation entries
 * are checked against the template counts of both sides. A hard fault fills `error` and returns at
 * once with whatever was gathered so far, so the result has to be tested before its lists are
 * used. Faults in a level's formation are mended instead, and their warnings are logged at the
 * end.
 */
#include "classic/invade/InvadeTables.h"

#include <algorithm>

#include "engine/base/Log.h"

namespace Classic {

// The numbers after a field bound its value. `side` is held to 0 and 1 and `attack` to 1 and 2,
// the values LoadInvadeTables tells apart when it sorts rows and checks rockets.
engine::TableSchema<InvadeUnitRow> InvadeUnitSchema() {
    engine::TableSchema<InvadeUnitRow> schema("invade units");
    schema.Required("side", &InvadeUnitRow::side, 0, 1)
        .Required("index", &InvadeUnitRow::index, 0, 99)
        .Required("key", &InvadeUnitRow::key)
        .Required("look", &InvadeUnitRow::look)
        .Optional("slots", &InvadeUnitRow::slots)
        .Required("attack", &InvadeUnitRow::attack, 1, 2)
        .Required("price", &InvadeUnitRow::price, 1, 1000)
        .Required("damage", &InvadeUnitRow::damage, 0, 10000)
        .Required("health", &InvadeUnitRow::health, 1, 100000)
        .Required("range", &InvadeUnitRow::range, 0.5, 200)
        .Required("interval", &InvadeUnitRow::interval, 0.05, 10)
        .Optional("explosion", &InvadeUnitRow::explosion)
        .Optional("speed", &InvadeUnitRow::speed, 0.1, 20)
        .Optional("scale", &InvadeUnitRow::scale, 0.3, 4)
        .Required("icon", &InvadeUnitRow::icon)
        .Optional("weapon", &InvadeUnitRow::weapon)
        .Optional("rocket", &InvadeUnitRow::rocket);
    return schema;
}

// `type` and `enemyType` are held to 0 and 1, so the casts in MakeInvadeLevels give a real
// INVADE_TYPE. The row lists have no bounds here, since their limit depends on how many templates
// were loaded.
engine::TableSchema<InvadeLevelRow> InvadeLevelSchema() {
    engine::TableSchema<InvadeLevelRow> schema("invade levels");
    schema.Required("name", &InvadeLevelRow::name)
        .Required("budget", &InvadeLevelRow::budget, 1, 100000)
        .Required("count", &InvadeLevelRow::count, 1, 100)
        .Required("type", &InvadeLevelRow::type, 0, 1)
        .Required("items", &InvadeLevelRow::items, 0, 1)
        .Required("enemyType", &InvadeLevelRow::enemyType, 0, 1)
        .Required("row0", &InvadeLevelRow::row0)
        .Optional("row1", &InvadeLevelRow::row1)
        .Optional("row2", &InvadeLevelRow::row2)
        .Optional("row3", &InvadeLevelRow::row3);
    return schema;
}

// Each input row gives one level in the same order, whatever its faults, so a level's position
// matches its table row. Warnings are appended to the caller's list, which is not cleared, and
// they number levels from 0.
std::vector<InvadeLevel_Info> MakeInvadeLevels(const std::vector<InvadeLevelRow>& rows,
                                               int monsterTemplates, int humanTemplates,
                                               std::vector<std::string>& warnings) {
    std::vector<InvadeLevel_Info> levels;
    for (std::size_t l = 0; l < rows.size(); ++l) {
        const InvadeLevelRow& row = rows[l];
        const std::string where = "invade level " + std::to_string(l) + " (" + row.name + ")";
        InvadeLevel_Info info;
        info.name = row.name;
        info.budget = row.budget;
        info.count = row.count;
        info.type = static_cast<INVADE_TYPE>(row.type);
        for (int flag : row.items)
            info.items.push_back(flag != 0);
        info.enemyType = static_cast<INVADE_TYPE>(row.enemyType);
        if (info.enemyType == info.type) {
            // Formation units of the player's side would carry the player's tag: they could be
            // deleted for a refund and would never fight the placed units.
            info.enemyType = Other(info.type);
            warnings.push_back(where + ": its formation is of the player's side; it takes the " +
                               SideName(info.enemyType) + " side");
        }
        // Must follow the side correction above: a level with `type` 0 and `enemyType` 0 has just
        // been switched to monsters, so its entries are checked against the monster count.
        const int available =
            info.enemyType == INVADE_TYPE::ENEMY ? monsterTemplates : humanTemplates;
        const std::vector<int>* lists[] = {&row.row0, &row.row1, &row.row2, &row.row3};
        for (int r = 0; r < 4; ++r) {
            // Skipped rows leave no gap, but the names keep the original number: with only row0
            // and row2 filled, the list holds "Row 0" and "Row 2" at positions 0 and 1.
            if (lists[r]->empty()) continue;
            RowItems items;
            items.name = "Row " + std::to_string(r);
            for (int index : *lists[r]) {
                // A dropped entry takes no place in the row: with 15 monster templates, 0, 99, 1,
                // 2, 3 keeps 0, 1, 2, 3, which is still a full row of four.
                if (index < 0 || index >= available) {
                    warnings.push_back(where + ": row " + std::to_string(r) + " names template " +
                                       std::to_string(index) + ", which does not exist");
                    continue;
                }
                // Reached only by valid entries, so the fifth valid one ends the row with a single
                // warning, and entries after it are not looked at.
                if (static_cast<int>(items.indexes.size()) == RowItems::kMaxUnits) {
                    warnings.push_back(where + ": row " + std::to_string(r) +
                                       " holds more than four units; the rest are left out");
                    break;
                }
                items.indexes.push_back(index);
            }
            info.enemyRows.push_back(std::move(items));
        }
        levels.push_back(std::move(info));
    }
    return levels;
}

InvadeTables LoadInvadeTables(const engine::PackagedFiles& files) {
    InvadeTables tables;
    auto units = InvadeUnitSchema().Load(files, kInvadeUnitTable);
    if (!units) {
        tables.error = units.error;
        return tables;
    }
    for (const InvadeUnitRow& row : units.rows) {
        auto& side = row.side == 1 ? tables.enemies : tables.humans;
        // A template's number is its position in its side's list, so each side's rows must run 0,
        // 1, 2 and so on without gaps or repeats; the two sides may be mixed. After monsters 0 and
        // 1 the next monster must be 2, and a second 1 stops the load.
        if (row.index != static_cast<int>(side.size())) {
            tables.error = std::string(kInvadeUnitTable) + ": " +
                           (row.side == 1 ? "monster" : "human") + " template " +
                           std::to_string(side.size()) + " expected, found " +
                           std::to_string(row.index);
            return tables;
        }
        if (row.rocket && (row.side != 1 || row.attack != 2)) {
            // A rocket blasts "Allies": fired by a human it would blast its own side.
            tables.error = std::string(kInvadeUnitTable) + ": only ranged monsters fire rockets";
            return tables;
        }
        side.push_back(row);
    }
    // As the lists have no gaps, their sizes alone prove that monsters 0 to 14 and humans 0 to 8
    // exist.
    if (static_cast<int>(tables.enemies.size()) < kMinMonsterTemplates ||
        static_cast<int>(tables.humans.size()) < kMinHumanTemplates) {
        tables.error = std::string(kInvadeUnitTable) + ": needs at least 15 monster and 9 human " +
                       "templates";
        return tables;
    }
    auto levels = InvadeLevelSchema().Load(files, kInvadeLevelTable);
    if (!levels) {
        tables.error = levels.error;
        return tables;
    }
    if (static_cast<int>(levels.rows.size()) < kDesignedLevels) {
        tables.error = std::string(kInvadeLevelTable) + ": needs the ten designed levels";
        return tables;
    }
    // The loader's own warnings go in first, and MakeInvadeLevels then adds to the same list, so
    // the loop below logs both kinds.
    tables.warnings = levels.warnings;
    tables.levels = MakeInvadeLevels(levels.rows, static_cast<int>(tables.enemies.size()),
                                     static_cast<int>(tables.humans.size()), tables.warnings);
    for (const std::string& warning : tables.warnings)
        engine::Log::Warning(warning);
    return tables;
}

}  // namespace Classic

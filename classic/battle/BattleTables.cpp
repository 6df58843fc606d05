/*
 * Reads the battle's four tables (names, colours, fighters, maps) into one BattleTables value.
 * Each schema describes the fields of a row; LoadBattleTables runs them in turn and adds the
 * checks that a schema here does not express, such as list lengths and what the rows must provide
 * together. The first failure fills error and returns at once, so tables read earlier may already
 * be filled; a caller has to test the result before using any of it.
 */
#include "classic/battle/BattleTables.h"

namespace Classic {

engine::TableSchema<BattleNameRow> BattleNameSchema() {
    engine::TableSchema<BattleNameRow> schema("battle names");
    schema.Required("name", &BattleNameRow::name);
    return schema;
}

engine::TableSchema<BattleColorRow> BattleColorSchema() {
    engine::TableSchema<BattleColorRow> schema("battle colours");
    schema.Required("color", &BattleColorRow::color);
    return schema;
}

engine::TableSchema<BattleFighterRow> BattleFighterSchema() {
    engine::TableSchema<BattleFighterRow> schema("battle fighters");
    // The range 0 to 1 on team is relied on later, where the value indexes a two-element array.
    // Tint and speed may be left out; a given speed must lie between 0.5 and 20.
    schema.Required("name", &BattleFighterRow::name)
        .Required("team", &BattleFighterRow::team, 0, 1)
        .Required("look", &BattleFighterRow::look)
        .Optional("tint", &BattleFighterRow::tint)
        .Optional("speed", &BattleFighterRow::speed, 0.5, 20);
    return schema;
}

engine::TableSchema<BattleMapRow> BattleMapSchema() {
    engine::TableSchema<BattleMapRow> schema("battle maps");
    // The lists are only required to be present here; LoadBattleTables checks their lengths.
    schema.Required("name", &BattleMapRow::name)
        .Required("style", &BattleMapRow::style)
        .Required("size", &BattleMapRow::size)
        .Required("center", &BattleMapRow::center)
        .Required("team0", &BattleMapRow::team0)
        .Required("team1", &BattleMapRow::team1)
        .Required("player0", &BattleMapRow::player0)
        .Required("player1", &BattleMapRow::player1);
    return schema;
}

BattleTables LoadBattleTables(const engine::PackagedFiles& files) {
    BattleTables tables;
    auto names = BattleNameSchema().Load(files, kBattleNameTable);
    if (!names) {
        tables.error = names.error;
        return tables;
    }
    for (const BattleNameRow& row : names.rows)
        tables.names.push_back(row.name);
    auto colors = BattleColorSchema().Load(files, kBattleColorTable);
    if (!colors) {
        tables.error = colors.error;
        return tables;
    }
    for (std::size_t i = 0; i < colors.rows.size(); ++i) {
        // The scene builder reads three components by index, so a shorter list must not get
        // through. Entries count from 0 in the message: a bad first row is "entry 0".
        if (colors.rows[i].color.size() != 3) {
            tables.error = std::string(kBattleColorTable) + ": entry " + std::to_string(i) +
                           ": a colour has three numbers";
            return tables;
        }
    }
    tables.colors = colors.rows;
    auto fighters = BattleFighterSchema().Load(files, kBattleFighterTable);
    if (!fighters) {
        tables.error = fighters.error;
        return tables;
    }
    tables.fighters = fighters.rows;
    // Marks the teams that occur. A table with only team 0 rows leaves team[1] false and is
    // refused, as is an empty one.
    bool team[2] = {false, false};
    for (const BattleFighterRow& row : tables.fighters)
        team[row.team] = true;
    if (!team[0] || !team[1]) {
        tables.error = std::string(kBattleFighterTable) + ": needs a fighter kind for each team";
        return tables;
    }
    auto maps = BattleMapSchema().Load(files, kBattleMapTable);
    if (!maps) {
        tables.error = maps.error;
        return tables;
    }
    // The scene clamps the chosen map to 0 or 1, so both have to exist.
    if (maps.rows.size() != 2) {
        tables.error = std::string(kBattleMapTable) + ": needs exactly two maps";
        return tables;
    }
    for (const BattleMapRow& row : maps.rows) {
        // Positions need x, y and z, the size only two numbers; one wrong list refuses the whole
        // table and names the map.
        const bool points = row.center.size() == 3 && row.team0.size() == 3 &&
                            row.team1.size() == 3 && row.player0.size() == 3 &&
                            row.player1.size() == 3 && row.size.size() == 2;
        if (!points) {
            tables.error = std::string(kBattleMapTable) + ": map '" + row.name +
                           "': points have three numbers and the size two";
            return tables;
        }
    }
    tables.maps = maps.rows;
    return tables;
}

}  // namespace Classic

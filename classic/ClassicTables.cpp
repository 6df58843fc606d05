/*
 * Describes the columns and allowed ranges of four JSON tables and loads them into one
 * ClassicTables. The schemas check single rows; LoadClassicTables adds the rules that span rows,
 * such as counts and id order, by writing into the loaded table's `error`, which the tests after
 * it rely on. Tables are loaded one after another and the first failure ends the load. Rows are
 * handed over only after all four have passed, so a failed result holds its error and no rows.
 */
#include "classic/ClassicTables.h"

#include "classic/DataMgr.h"

namespace Classic {

engine::TableSchema<WeaponRow> WeaponSchema() {
    engine::TableSchema<WeaponRow> schema("classic weapons");
    // The range stops ids outside 0..12, but repeated or misplaced ids pass here and are caught in
    // LoadClassicTables.
    schema.Required("id", &WeaponRow::id, 0, DataMgr::kWeaponCount - 1)
        .Required("key", &WeaponRow::key)
        .Required("model", &WeaponRow::model)
        .Required("icon", &WeaponRow::icon)
        .Required("silhouette", &WeaponRow::silhouette)
        .Required("stats_1", &WeaponRow::stats_1, 0, 1)
        .Required("stats_2", &WeaponRow::stats_2, 0, 1)
        .Required("stats_3", &WeaponRow::stats_3, 0, 1)
        .Optional("interval", &WeaponRow::interval, 0.01, 10)
        .Optional("damage", &WeaponRow::damage, 0, 10000)
        .Optional("rewardDamage", &WeaponRow::rewardDamage, 0, 10000)
        .Optional("speed", &WeaponRow::speed, 0, 1000)
        .Optional("range", &WeaponRow::range, 0, 1000)
        .Optional("amount", &WeaponRow::amount, 0, 1000)
        .Optional("rocket", &WeaponRow::rocket);
    return schema;
}

engine::TableSchema<DailyRewardRow> DailyRewardSchema() {
    engine::TableSchema<DailyRewardRow> schema("classic daily rewards");
    schema.Required("card", &DailyRewardRow::card, 0, 6)
        .Required("later", &DailyRewardRow::later)
        .Required("type", &DailyRewardRow::type, 0, 2)
        .Required("coins", &DailyRewardRow::coins, 0, 1000)
        .Optional("weapon", &DailyRewardRow::weapon, -1, DataMgr::kWeaponCount - 1)
        .Required("desc", &DailyRewardRow::desc);
    return schema;
}

engine::TableSchema<RankNameRow> RankNameSchema() {
    engine::TableSchema<RankNameRow> schema("classic ranking names");
    schema.Required("name", &RankNameRow::name);
    return schema;
}

engine::TableSchema<HubEntryRow> HubEntrySchema() {
    engine::TableSchema<HubEntryRow> schema("classic hub entries");
    schema.Required("button", &HubEntryRow::button)
        .Required("key", &HubEntryRow::key)
        .Required("view", &HubEntryRow::view);
    return schema;
}

ClassicTables LoadClassicTables(const engine::PackagedFiles& files) {
    ClassicTables tables;
    auto weapons = WeaponSchema().Load(files, kWeaponTable);
    if (weapons && weapons.rows.size() != DataMgr::kWeaponCount)
        weapons.error = std::string(kWeaponTable) + ": needs the 13 weapons 0..12";
    // Each id must equal its position, so a weapon can be looked up by index. Ids 0, 1, 1 fail at
    // entry 2, which should be weapon 2. The condition tests `weapons` again, so the loop ends at
    // the first mismatch and never replaces an earlier error.
    for (std::size_t i = 0; weapons && i < weapons.rows.size(); ++i) {
        if (weapons.rows[i].id != static_cast<int>(i))
            weapons.error = std::string(kWeaponTable) + ": entry " + std::to_string(i) +
                            " should be weapon " + std::to_string(i);
    }
    if (!weapons) {
        tables.error = weapons.error;
        return tables;
    }
    auto daily = DailyRewardSchema().Load(files, kDailyTable);
    // Cards 0..6 for the first cycle and again for the later ones make 14 rows.
    if (daily && daily.rows.size() != 14)
        daily.error = std::string(kDailyTable) + ": needs 7 cards of each cycle";
    if (!daily) {
        tables.error = daily.error;
        return tables;
    }
    auto names = RankNameSchema().Load(files, kRankNameTable);
    // A minimum only: the pool may hold more names.
    if (names && names.rows.size() < 6)
        names.error = std::string(kRankNameTable) + ": needs at least 6 names";
    if (!names) {
        tables.error = names.error;
        return tables;
    }
    auto entries = HubEntrySchema().Load(files, kHubEntryTable);
    // The hub entries have no count rule; passing the schema is enough.
    if (!entries) {
        tables.error = entries.error;
        return tables;
    }

    tables.weapons = std::move(weapons.rows);
    tables.daily = std::move(daily.rows);
    // The rows are unwrapped to plain strings; the reference is not const, so each name can be
    // moved out.
    for (RankNameRow& row : names.rows)
        tables.names.push_back(std::move(row.name));
    tables.entries = std::move(entries.rows);
    return tables;
}

}  // namespace Classic

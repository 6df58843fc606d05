/*
 * Loads the Star arena's item and shelter tables and checks what the column ranges of a schema
 * cannot express. LoadStarTables reads each table through its schema, tests the roles of the
 * items, and moves the rows into the result only once both tables have passed. The first failure
 * sets StarTables::error and returns at once, so a failed result carries a message and no rows.
 */
#include "classic/star/StarTables.h"

#include <algorithm>

#include "engine/tables/TableSchema.h"

namespace Classic {

// Role and look are free text to the schema. LoadStarTables checks the role afterwards; an unknown
// look passes, and BuildTemplates gives it the humanoid figure.
engine::TableSchema<StarItemRow> StarItemSchema() {
    engine::TableSchema<StarItemRow> schema("Star templates");
    schema.Required("name", &StarItemRow::name)
        .Required("role", &StarItemRow::role)
        .Required("attack", &StarItemRow::attack, 1, 2)
        .Required("health", &StarItemRow::health, 1, 100000)
        .Required("damage", &StarItemRow::damage, 0, 10000)
        .Optional("interval", &StarItemRow::interval, 0.05, 10)
        .Optional("speed", &StarItemRow::speed, 0, 50)
        .Optional("height", &StarItemRow::height, 0.5, 20)
        .Optional("color", &StarItemRow::color, 0, 1)
        .Optional("accent", &StarItemRow::accent, 0, 1)
        .Optional("look", &StarItemRow::look);
    return schema;
}

engine::TableSchema<StarShelterRow> StarShelterSchema() {
    engine::TableSchema<StarShelterRow> schema("Star shelters");
    schema.Required("x", &StarShelterRow::x, -1000, 1000)
        .Required("z", &StarShelterRow::z, -1000, 1000)
        .Optional("size", &StarShelterRow::size, 2, 60)
        .Optional("height", &StarShelterRow::height, 2, 30);
    return schema;
}

StarTables LoadStarTables(const engine::PackagedFiles& files) {
    StarTables tables;
    auto items = StarItemSchema().Load(files, kStarItemTable);
    if (!items) {
        tables.error = items.error;
        return tables;
    }
    // Presence is tested before spelling: if the one boss row says "Boss", the error is the
    // missing boss, not the bad role. The comparison is case-sensitive.
    for (const char* role : {"enemy", "boss", "ally"}) {
        const bool any = std::any_of(items.rows.begin(), items.rows.end(),
                                     [role](const StarItemRow& r) { return r.role == role; });
        if (!any) {
            tables.error = std::string(kStarItemTable) + ": needs at least one " + role;
            return tables;
        }
    }
    for (const StarItemRow& row : items.rows) {
        if (row.role != "enemy" && row.role != "boss" && row.role != "ally") {
            tables.error = std::string(kStarItemTable) + ": '" + row.name + "' has role '" +
                           row.role + "' (enemy, boss or ally)";
            return tables;
        }
        // Attack 2 is the ranged kind, so an ally row with attack 1 refuses the whole table.
        if (row.role == "ally" && row.attack != 2) {
            // Allies have no contact hits: a melee ally would never hurt anything.
            tables.error = std::string(kStarItemTable) + ": ally '" + row.name + "' must shoot";
            return tables;
        }
    }
    auto shelters = StarShelterSchema().Load(files, kStarShelterTable);
    if (!shelters) {
        tables.error = shelters.error;
        return tables;
    }
    // Nothing is read for tables.arena, which keeps the defaults of StarArenaRow.
    tables.items = std::move(items.rows);
    tables.shelters = std::move(shelters.rows);
    return tables;
}

}  // namespace Classic

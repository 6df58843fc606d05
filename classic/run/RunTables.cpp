/*
 * Reads two JSON tables into one RunTables and checks what the column schemas do not express:
 * point order, position length and that no course is empty. The schemas bind columns to row fields
 * with their ranges; LoadRunTables runs them, files the point rows by course and stops at the
 * first failure. A failed result may already hold some rows, so callers must test it as a bool
 * before reading the lists.
 */
#include "classic/run/RunTables.h"

#include "engine/base/Log.h"

namespace Classic {

engine::TableSchema<RunPointRow> RunPointSchema() {
    engine::TableSchema<RunPointRow> schema("run points");
    // The range 0 to 2 is what lets LoadRunTables index its three course lists without a check of
    // its own, so the two must change together.
    schema.Required("course", &RunPointRow::course, 0, 2)
        .Required("index", &RunPointRow::index, 0, 999)
        .Required("pos", &RunPointRow::pos)
        .Optional("ended", &RunPointRow::ended)
        .Optional("guide", &RunPointRow::guide)
        .Optional("gap", &RunPointRow::gap)
        .Optional("monsters", &RunPointRow::monsters, 0, 8);
    return schema;
}

engine::TableSchema<RunMonsterRow> RunMonsterSchema() {
    engine::TableSchema<RunMonsterRow> schema("run monsters");
    schema.Required("name", &RunMonsterRow::name)
        .Required("look", &RunMonsterRow::look)
        .Optional("health", &RunMonsterRow::health, 1, 10000)
        .Optional("damage", &RunMonsterRow::damage, 0, 1000)
        .Optional("interval", &RunMonsterRow::interval, 0.1, 10)
        .Optional("speed", &RunMonsterRow::speed, 0.5, 20);
    return schema;
}

RunTables LoadRunTables(const engine::PackagedFiles& files) {
    RunTables tables;
    auto points = RunPointSchema().Load(files, kRunPointTable);
    if (!points) {
        tables.error = points.error;
        return tables;
    }
    tables.courses.resize(3);
    for (const RunPointRow& row : points.rows) {
        auto& course = tables.courses[static_cast<std::size_t>(row.course)];
        // The index must equal the number of points already stored, so rows of different courses
        // may be mixed, but each course must count 0, 1, 2. With two points held, an index of 3 or
        // a repeated 1 fails here.
        if (row.index != static_cast<int>(course.size()) || row.pos.size() != 3) {
            tables.error = std::string(kRunPointTable) + ": course " + std::to_string(row.course) +
                           ": point " + std::to_string(course.size()) +
                           " expected with three numbers, found point " + std::to_string(row.index);
            return tables;
        }
        course.push_back(row);
    }
    for (std::size_t c = 0; c < tables.courses.size(); ++c) {
        if (tables.courses[c].empty()) {
            tables.error =
                std::string(kRunPointTable) + ": course " + std::to_string(c) + " has no points";
            return tables;
        }
        if (tables.courses[c].size() < 2)
            engine::Log::Warning(std::string(kRunPointTable) + ": course " + std::to_string(c) +
                                 " has one point; its progress shows full");
    }
    auto monsters = RunMonsterSchema().Load(files, kRunMonsterTable);
    if (!monsters) {
        tables.error = monsters.error;
        return tables;
    }
    if (monsters.rows.empty()) {
        tables.error = std::string(kRunMonsterTable) + ": needs a monster kind";
        return tables;
    }
    tables.monsters = monsters.rows;
    return tables;
}

}  // namespace Classic

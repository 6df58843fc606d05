/*
 * Reads the four city tables in a fixed order (layout, buildings, props, views), checks each one
 * before opening the next, and returns either all the rows or a result that carries only an error.
 * The schemas bind JSON fields to row members and hold the number ranges. What a range cannot
 * express, such as the length of a list or a catalogue that lacks a building the layout needs, is
 * tested by hand in LoadCityTables. Rows reach the returned struct only after the last check, so a
 * caller never gets a half-filled set.
 */
#include "city/scenes/CityTables.h"

#include "engine/resources/PackagedFiles.h"

namespace Tarnok {

// Built on the first call and kept until the program ends, so the returned reference stays valid.
// The bounds on playerStart say nothing about how many numbers it holds, which is why
// LoadCityTables counts them.
const engine::TableSchema<CityLayoutRow>& CityLayoutSchema() {
    static const auto schema =
        engine::TableSchema<CityLayoutRow>("city layout")
            .Required("name", &CityLayoutRow::name)
            .Required("seed", &CityLayoutRow::seed)
            .Required("blocks", &CityLayoutRow::blocks, 2, 12)
            .Required("blockSize", &CityLayoutRow::blockSize, 20, 80)
            .Required("street", &CityLayoutRow::street, 4, 30)
            .Optional("pavement", &CityLayoutRow::pavement, 0.5, 5)
            .Required("voxelSize", &CityLayoutRow::voxelSize, 0.05, 2)
            .Required("propVoxelSize", &CityLayoutRow::propVoxelSize, 0.05, 2)
            .Required("areas", &CityLayoutRow::areas, 1, 16)
            .Required("areaDelay", &CityLayoutRow::areaDelay, 0, 1)
            .Optional("wideBlocks", &CityLayoutRow::wideBlocks, 0, 8)
            .Optional("trafficLights", &CityLayoutRow::trafficLights, 0, 64)
            .Optional("debrisBudget", &CityLayoutRow::debrisBudget, 1, 1000)
            .Optional("partBudget", &CityLayoutRow::partBudget, 1, 1000)
            .Required("playerStart", &CityLayoutRow::playerStart, -1000, 1000)
            .Optional("playerYaw", &CityLayoutRow::playerYaw, -360, 360);
    return schema;
}

namespace {

// Shared by buildings and props, so a field or range changed here changes for both catalogues.
// Weight may be 0; LoadCityTables does not count such a building as one the city can use.
engine::TableSchema<CityModelRow> ModelSchema(const char* what) {
    return engine::TableSchema<CityModelRow>(what)
        .Required("name", &CityModelRow::name)
        .Required("model", &CityModelRow::model)
        .Required("kind", &CityModelRow::kind)
        .Required("size", &CityModelRow::size, 1, 256)
        .Optional("weight", &CityModelRow::weight, 0, 100)
        .Optional("wide", &CityModelRow::wide)
        .Optional("park", &CityModelRow::park);
}

// "tables/city/x.json: entry 3 ("name"): field 'size' ..." for the checks past the schema.
std::string Problem(const std::string& path, std::size_t index, const std::string& name,
                    const std::string& field, const std::string& what) {
    // The index counts from zero, so "entry 3" is the fourth loaded row.
    return path + ": entry " + std::to_string(index) + " (\"" + name + "\"): field '" + field +
           "' " + what;
}

// Stops at the first bad row and returns its message; an empty string means that all rows passed.
// A size of [8, 8] gives "should hold 3 cell counts, found 2".
std::string CheckModels(const std::string& path, const std::vector<CityModelRow>& rows) {
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (rows[i].size.size() != 3)
            return Problem(
                path, i, rows[i].name, "size",
                "should hold 3 cell counts, found " + std::to_string(rows[i].size.size()));
    return {};
}

// The message must not be empty, because CityTables reads an empty error as success.
CityTables Failed(std::string error) {
    CityTables tables;
    tables.error = std::move(error);
    return tables;
}

}  // namespace

const engine::TableSchema<CityModelRow>& CityBuildingSchema() {
    static const auto schema = ModelSchema("city buildings");
    return schema;
}

const engine::TableSchema<CityModelRow>& CityPropSchema() {
    static const auto schema = ModelSchema("city props");
    return schema;
}

const engine::TableSchema<CityViewsRow>& CityViewsSchema() {
    static const auto schema = engine::TableSchema<CityViewsRow>("city views")
                                   .Required("name", &CityViewsRow::name)
                                   .Required("barGrow", &CityViewsRow::barGrow, 0, 5)
                                   .Required("barHold", &CityViewsRow::barHold, 0, 30)
                                   .Required("barShrink", &CityViewsRow::barShrink, 0, 5)
                                   .Required("scoreLabel", &CityViewsRow::scoreLabel)
                                   .Required("healthLabel", &CityViewsRow::healthLabel);
    return schema;
}

CityTables LoadCityTables(const engine::PackagedFiles& files, const std::string& folder) {
    CityTables tables;
    const std::string layoutPath = folder + "/city_layout.json";
    const std::string buildingPath = folder + "/city_buildings.json";
    const std::string propPath = folder + "/city_props.json";
    const std::string viewsPath = folder + "/city_views.json";

    // The layout is loaded first because the building check further down reads its wideBlocks.
    auto layout = CityLayoutSchema().Load(files, layoutPath);
    if (!layout) return Failed(layout.error);
    // Has to come before any use of rows[0], which does not exist when the table is empty.
    if (layout.rows.size() != 1)
        return Failed(layoutPath + ": should hold one entry, found " +
                      std::to_string(layout.rows.size()));
    if (layout.rows[0].playerStart.size() != 3)
        return Failed(Problem(
            layoutPath, 0, layout.rows[0].name, "playerStart",
            "should hold 3 numbers, found " + std::to_string(layout.rows[0].playerStart.size())));

    auto buildings = CityBuildingSchema().Load(files, buildingPath);
    if (!buildings) return Failed(buildings.error);
    if (std::string e = CheckModels(buildingPath, buildings.rows); !e.empty()) return Failed(e);
    // The conditional picks one of the two flags and |= writes into it, so a row counts for wide
    // blocks or for lots, not both. One wide row of weight 0 and one plain row of weight 1 leave
    // anyWide false and anyLot true. An empty catalogue leaves both false and fails at the lot
    // check.
    bool anyWide = false, anyLot = false;
    for (const CityModelRow& row : buildings.rows)
        (row.wide ? anyWide : anyLot) |= row.weight > 0;
    if (!anyLot) return Failed(buildingPath + ": no building for a lot (weight > 0, not wide)");
    // A wide building is demanded only when the layout asks for wide blocks; with wideBlocks at 0
    // a catalogue without one passes.
    if (!anyWide && layout.rows[0].wideBlocks > 0)
        return Failed(buildingPath + ": no wide building for the wide blocks");

    auto props = CityPropSchema().Load(files, propPath);
    if (!props) return Failed(props.error);
    if (std::string e = CheckModels(propPath, props.rows); !e.empty()) return Failed(e);
    if (props.rows.empty()) return Failed(propPath + ": no props");

    auto views = CityViewsSchema().Load(files, viewsPath);
    if (!views) return Failed(views.error);
    if (views.rows.size() != 1)
        return Failed(viewsPath + ": should hold one entry, found " +
                      std::to_string(views.rows.size()));

    // The single layout and views rows are copied, while the catalogues are moved out, so
    // buildings.rows and props.rows must not be read after this.
    tables.layout = layout.rows[0];
    tables.buildings = std::move(buildings.rows);
    tables.props = std::move(props.rows);
    tables.views = views.rows[0];
    return tables;
}

}  // namespace Tarnok

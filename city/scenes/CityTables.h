#pragma once
// The city scene's tables (content/tables/city/) as row structs with their schemas, and one
// loader that reads them all or none: the first problem comes back as one line naming the file,
// the entry and the field, and the scene refuses to start.
//
//   city_layout.json     the layout: seed, blocks per side, block and street sizes, voxel sizes,
//                        areas and their delay, the player's start
//   city_buildings.json  the building catalogue: model path, kind, size in cells, weight
//   city_props.json      the prop catalogue: model path, kind, size in cells
//   city_views.json      the match panels: message bar timings, HUD texts

#include <string>
#include <vector>

#include "engine/tables/TableSchema.h"

namespace engine {
class PackagedFiles;
}

namespace Tarnok {

struct CityLayoutRow {
    std::string name;
    int seed = 1;
    int blocks = 6;           ///< blocks per side
    float blockSize = 40.0f;  ///< metres, a block's side
    float street = 10.0f;     ///< metres between two blocks
    float pavement = 2.0f;    ///< metres of pavement round a block
    float voxelSize = 0.5f;
    float propVoxelSize = 0.25f;
    int areas = 4;            ///< staged areas (2 x 2 quadrants when 4)
    float areaDelay = 0.02f;  ///< seconds between two activations
    int wideBlocks = 2;       ///< blocks holding one wide building
    int trafficLights = 12;
    int debrisBudget = 32;  ///< debris pieces falling at once (DebrisBudget)
    int partBudget = 32;    ///< cut-off building parts lying about at once (PartBudget)
    std::vector<float> playerStart{0.0f, 0.0f, 0.0f};
    float playerYaw = 0.0f;
};

struct CityModelRow {
    std::string name;
    std::string model;      ///< content path without ".vox"
    std::string kind;       ///< building kind, or prop kind
    std::vector<int> size;  ///< cells along x, y, z (z up)
    int weight = 1;         ///< how often the layout picks it
    bool wide = false;      ///< takes a whole block
    bool park = false;      ///< stands in the park
};

struct CityViewsRow {
    std::string name;
    float barGrow = 0.2f;
    float barHold = 2.0f;
    float barShrink = 0.15f;
    std::string scoreLabel;
    std::string healthLabel;
};

const engine::TableSchema<CityLayoutRow>& CityLayoutSchema();
const engine::TableSchema<CityModelRow>& CityBuildingSchema();
const engine::TableSchema<CityModelRow>& CityPropSchema();
const engine::TableSchema<CityViewsRow>& CityViewsSchema();

struct CityTables {
    CityLayoutRow layout;
    std::vector<CityModelRow> buildings;
    std::vector<CityModelRow> props;
    CityViewsRow views;
    /// Empty when every table loaded; else the first problem.
    std::string error;
    explicit operator bool() const { return error.empty(); }
};

/// Reads the four tables from `folder` (relative to content/, "tables/city"). Beyond the schema:
/// one layout and one views entry, sizes of three positive cells, player start of three numbers,
/// at least one building, one wide building and one prop.
CityTables LoadCityTables(const engine::PackagedFiles& files,
                          const std::string& folder = "tables/city");

}  // namespace Tarnok

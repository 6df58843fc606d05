#pragma once
// The Battle scene's data tables under content/tables/classic/: the name pool of the ranking,
// the row colours (row 0 is the player's), the fighter kinds of both teams and the two maps with
// their points. Read once by the scene builder.

#include <string>
#include <vector>

#include "engine/tables/TableSchema.h"

namespace engine {
class PackagedFiles;
}

namespace Classic {

struct BattleNameRow {
    std::string name;
};

struct BattleColorRow {
    std::vector<float> color;  ///< r, g, b in 0..1
};

struct BattleFighterRow {
    std::string name;
    int team = 0;      ///< 0 humans, 1 papers
    std::string look;  ///< figure kit look: "soldier", "civilian" / "kid", "guard"
    std::vector<float> tint;
    float speed = 3.5f;
};

struct BattleMapRow {
    std::string name;
    std::string style;        ///< "square" or "canal"
    std::vector<float> size;  ///< walkable ground, x and z extents
    std::vector<float> center;
    std::vector<float> team0;
    std::vector<float> team1;
    std::vector<float> player0;
    std::vector<float> player1;
};

inline constexpr const char* kBattleNameTable = "tables/classic/battle_names.json";
inline constexpr const char* kBattleColorTable = "tables/classic/battle_colors.json";
inline constexpr const char* kBattleFighterTable = "tables/classic/battle_fighters.json";
inline constexpr const char* kBattleMapTable = "tables/classic/battle_maps.json";

engine::TableSchema<BattleNameRow> BattleNameSchema();
engine::TableSchema<BattleColorRow> BattleColorSchema();
engine::TableSchema<BattleFighterRow> BattleFighterSchema();
engine::TableSchema<BattleMapRow> BattleMapSchema();

struct BattleTables {
    std::vector<std::string> names;
    std::vector<BattleColorRow> colors;
    std::vector<BattleFighterRow> fighters;
    std::vector<BattleMapRow> maps;
    std::string error;
    explicit operator bool() const { return error.empty(); }
};

/// Every Battle table, or the first error: two maps with 3-number points and 2-number sizes, at
/// least one fighter kind per team, 3-number colours.
BattleTables LoadBattleTables(const engine::PackagedFiles& files);

}  // namespace Classic

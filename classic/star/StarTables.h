#pragma once
// The Star arena's tables under content/tables/classic/: the templates of its enemies, bosses
// and allies (star_items.json) and the roofed shelters of the arena (star_shelters.json). The
// scene builder reads them once; a table that fails refuses the scene. The arena's size, spawn
// and fallback point are StarArenaRow's defaults.

#include <string>
#include <vector>

#include "engine/tables/TableSchema.h"

namespace engine {
class PackagedFiles;
}

namespace Classic {

struct StarItemRow {
    std::string name;
    /// "enemy", "boss" or "ally".
    std::string role;
    /// 1 melee, 2 ranged.
    int attack = 1;
    float health = 200.0f;
    float damage = 20.0f;
    float interval = 1.0f;
    float speed = 3.5f;
    /// Figure height in units; the body, collider and bar follow it.
    float height = 1.8f;
    std::vector<float> color{0.5f, 0.5f, 0.5f};
    std::vector<float> accent{0.9f, 0.9f, 0.9f};
    /// The figure look: "soldier", "brute", "monster".
    std::string look = "soldier";
};

struct StarShelterRow {
    float x = 0.0f;
    float z = 0.0f;
    float size = 8.0f;
    float height = 5.0f;
};

struct StarArenaRow {
    float halfSize = 200.0f;
    std::vector<float> spawn{0.0f, 0.1f, 0.0f};
    std::vector<float> fallback{0.0f, 0.5f, 60.0f};
};

inline constexpr const char* kStarItemTable = "tables/classic/star_items.json";
inline constexpr const char* kStarShelterTable = "tables/classic/star_shelters.json";

struct StarTables {
    std::vector<StarItemRow> items;
    std::vector<StarShelterRow> shelters;
    StarArenaRow arena;
    std::string error;
    explicit operator bool() const { return error.empty(); }
};
engine::TableSchema<StarItemRow> StarItemSchema();
engine::TableSchema<StarShelterRow> StarShelterSchema();

/// Both tables, or the first error; the templates need at least one enemy, boss and ally.
StarTables LoadStarTables(const engine::PackagedFiles& files);

}  // namespace Classic

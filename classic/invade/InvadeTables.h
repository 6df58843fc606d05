#pragma once
// The Invade battle's data under content/tables/classic/: the unit templates of both sides
// (invade_units.json) and the ten designed levels (invade_levels.json), read into row structs and
// checked. The scene builder loads them once; InvadeMgr keeps the designed levels.
//
// Checks, each a warning, with play going on:
//  - a designed level whose `enemyType` equals its `type` gets the side opposite the player's
//    (the formation would otherwise be made of the player's own units);
//  - a row entry naming a template that does not exist is dropped;
//  - a row of more than four units keeps its first four.
// A table that does not load, or a side with fewer templates than the generated levels need
// (15 monsters, 9 humans), is an error: the scene refuses to build.

#include <string>
#include <vector>

#include "classic/invade/InvadeLevel_Info.h"
#include "engine/tables/TableSchema.h"

namespace engine {
class PackagedFiles;
}

namespace Classic {

inline constexpr const char* kInvadeUnitTable = "tables/classic/invade_units.json";
inline constexpr const char* kInvadeLevelTable = "tables/classic/invade_levels.json";

/// One unit template; its button shows `key` and charges `price`, which deleting refunds.
struct InvadeUnitRow {
    int side = 0;  ///< INVADE_TYPE
    int index = 0;
    std::string key;
    std::string look;   ///< figure look: soldier, scientist, civilian, guard, brute, monster, beast
    std::string slots;  ///< monster part slots filled, comma separated (horns, wings, claw, tail)
    int attack = 1;     ///< ATTACK_TYPE
    int price = 15;
    float damage = 10;
    float health = 100;
    float range = 2;
    float interval = 1;
    bool explosion = false;
    float speed = 3.5f;
    float scale = 1.0f;
    std::string icon;
    /// Content path of a model held in the right hand (empty: none).
    std::string weapon;
    /// A ranged monster's shot is a rocket: it blasts every "Allies" unit within 4 units for a
    /// quarter of its damage and a push. Only monsters fire rockets.
    bool rocket = false;
};

struct InvadeLevelRow {
    std::string name;
    int budget = 100;
    int count = 1;
    int type = 0;
    std::vector<int> items;
    int enemyType = 1;
    std::vector<int> row0, row1, row2, row3;
};

struct InvadeTables {
    std::vector<InvadeUnitRow> enemies;  ///< by template index
    std::vector<InvadeUnitRow> humans;
    std::vector<InvadeLevel_Info> levels;
    std::vector<std::string> warnings;
    std::string error;  ///< empty when usable
    explicit operator bool() const { return error.empty(); }
};

inline constexpr int kMinMonsterTemplates = 15;
inline constexpr int kMinHumanTemplates = 9;
inline constexpr int kDesignedLevels = 10;

engine::TableSchema<InvadeUnitRow> InvadeUnitSchema();
engine::TableSchema<InvadeLevelRow> InvadeLevelSchema();

/// Turns level rows into designed levels against the template counts, with the checks above.
std::vector<InvadeLevel_Info> MakeInvadeLevels(const std::vector<InvadeLevelRow>& rows,
                                               int monsterTemplates, int humanTemplates,
                                               std::vector<std::string>& warnings);

InvadeTables LoadInvadeTables(const engine::PackagedFiles& files);

}  // namespace Classic

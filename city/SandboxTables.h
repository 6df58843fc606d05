#pragma once
// The sandbox's tables under content/tables/city/: the placeable units (sandbox_units.json: kind,
// look, health, reach, damage, cool-down, walking speed, sound) and the box view's entries
// (sandbox_entries.json: what each places or hands out, the label under its icon, and whether it
// is free, paid or offered for an advert). LoadSandboxTables checks what the schema cannot; the
// first problem is the error (file, entry and field) and no rows are returned; among others a
// fighter whose look the figure kit lacks, a building whose .vox is missing and a car entry
// naming no body of cars.json, so that every entry can be built.
// Doubtful values that still play (a reach too short to hit from where the unit stops walking)
// are logged as warnings and kept.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/tables/TableSchema.h"
#include "game/figure/FigureKit.h"

namespace engine {
class PackagedFiles;
}

namespace Tarnok {

struct SandboxUnitRow {
    std::string name;
    /// Paper, Enemy, Allies, Building.
    std::string type;
    std::string atk = "None";
    /// Figure kind and look: "humanoid:soldier", "brute", "paper:kid"; a building's .vox path.
    std::string look;
    int health = 0;
    int atkRange = 10;
    int atkDamage = 50;
    float atkTimer = 1.0f;
    /// Walking speed of the navigation agent (fighters need one), metres per second.
    float speed = 0.0f;
    float radius = 0.4f;
    /// A Sounds name played when an attack starts.
    std::string sound;
    /// Buildings: metres per cell.
    float voxelSize = 0.25f;
};

struct SandboxEntryRow {
    /// The key of the stored unlock record and the button's object name: never shown.
    std::string name;
    /// The text under the entry's icon; the name when left out.
    std::string label;
    /// Paper, Enemy, Allies, Vehicle, Building, Weapon.
    std::string type;
    /// A sandbox_units.json name (Paper, Enemy, Allies, Building) or a cars.json name (Vehicle).
    std::string unit;
    /// A Weapons name (Weapon entries).
    std::string weapon;
    bool reward = false;
    bool purchase = false;
    bool once = false;
    int price = 0;
    bool showName = true;
    std::string icon;
};

struct SandboxTables {
    std::vector<SandboxUnitRow> units;
    std::vector<SandboxEntryRow> entries;
    std::vector<std::string> warnings;
    std::string error;
    explicit operator bool() const { return error.empty(); }

    const SandboxUnitRow* Unit(const std::string& name) const;
};

const engine::TableSchema<SandboxUnitRow>& SandboxUnitSchema();
const engine::TableSchema<SandboxEntryRow>& SandboxEntrySchema();

/// The distance a walking unit stops at short of its target is atkRange - 5; closer than two
/// agent radii (and a margin) it never gets.
bool ReachesFromStop(const SandboxUnitRow& row);

/// The figure kit's description for a fighter's look ("humanoid:soldier", "brute", "paper:kid"),
/// or none when the kit has no such kind or variant.
std::optional<game::FigureDesc> FigureOfLook(std::string_view look);

/// Reads both tables from `folder` (relative to content/).
SandboxTables LoadSandboxTables(const engine::PackagedFiles& files,
                                const std::string& folder = "tables/city");

}  // namespace Tarnok

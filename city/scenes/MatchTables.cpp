/*
 * Loads the stands, the burst spawner, the bosses and the boss parts, and proves that they fit
 * together before a caller sees any row. After the schemas come checks on fixed words, on list
 * lengths and on the links between tables: each part must name a loaded boss, and each boss must
 * own a core part. Those links set the order, with bosses before parts and the core check after
 * both. The first problem ends the load with a result that holds only the error. PartsOf then
 * answers lookups on a loaded set.
 */
#include "city/scenes/MatchTables.h"

#include <algorithm>

#include "city/Weapons.h"
#include "engine/resources/PackagedFiles.h"

namespace Tarnok {

namespace {

// The unnamed namespace keeps this apart from the helper of the same name in CityTables.cpp. The
// index counts from zero.
std::string Problem(const std::string& path, std::size_t index, const std::string& name,
                    const std::string& field, const std::string& what) {
    return path + ": entry " + std::to_string(index) + " (\"" + name + "\"): field '" + field +
           "' " + what;
}

// Leaves the other members at their defaults, so no rows from tables that did load leak out with
// the error.
MatchTables Failed(std::string error) {
    MatchTables tables;
    tables.error = std::move(error);
    return tables;
}

}  // namespace

// The pointers lead into this object's own parts, so they hold only while it lives and parts is
// not changed; do not call it on a temporary and keep the result. Parts come in table order, the
// name must match exactly, and an unknown name gives an empty list.
std::vector<const BossPartRow*> MatchTables::PartsOf(const std::string& name) const {
    std::vector<const BossPartRow*> found;
    for (const BossPartRow& part : parts)
        if (part.boss == name) found.push_back(&part);
    return found;
}

// Weapon is optional here because only stands of type Weapon need it; LoadMatchTables enforces
// that. Offset may be left out too, but its length is checked for every row, so the default in
// StandRow has to hold three numbers.
const engine::TableSchema<StandRow>& StandSchema() {
    static const auto schema = engine::TableSchema<StandRow>("city stands")
                                   .Required("name", &StandRow::name)
                                   .Required("type", &StandRow::type)
                                   .Optional("weapon", &StandRow::weapon)
                                   .Optional("unit", &StandRow::unit)
                                   .Optional("reward", &StandRow::reward)
                                   .Required("icon", &StandRow::icon)
                                   .Required("position", &StandRow::position, -1000, 1000)
                                   .Optional("offset", &StandRow::offset, -20, 20);
    return schema;
}

const engine::TableSchema<BurstRow>& BurstSchema() {
    static const auto schema = engine::TableSchema<BurstRow>("burst spawner")
                                   .Required("name", &BurstRow::name)
                                   .Required("interval", &BurstRow::interval, 0, 600)
                                   .Required("spawn", &BurstRow::spawn, -1000, 1000)
                                   .Optional("yaw", &BurstRow::yaw, -360, 360)
                                   .Required("voxelSize", &BurstRow::voxelSize, 0.05, 2);
    return schema;
}

// The attack period starts at 0.1 and so cannot be zero, while attackOn and attackOff may be.
const engine::TableSchema<BossRow>& BossSchema() {
    static const auto schema = engine::TableSchema<BossRow>("burst bosses")
                                   .Required("name", &BossRow::name)
                                   .Required("zone", &BossRow::zone, 1, 500)
                                   .Required("attackPeriod", &BossRow::attackPeriod, 0.1, 60)
                                   .Required("attackOn", &BossRow::attackOn, 0, 60)
                                   .Required("attackOff", &BossRow::attackOff, 0, 60)
                                   .Required("eyes", &BossRow::eyes, -100, 100);
    return schema;
}

// The boss field is the link to BossRow::name. Role is plain text to the schema; the loader
// narrows it to four words.
const engine::TableSchema<BossPartRow>& BossPartSchema() {
    static const auto schema = engine::TableSchema<BossPartRow>("burst boss parts")
                                   .Required("boss", &BossPartRow::boss)
                                   .Required("name", &BossPartRow::name)
                                   .Required("model", &BossPartRow::model)
                                   .Required("role", &BossPartRow::role)
                                   .Required("position", &BossPartRow::position, -100, 100)
                                   .Optional("yaw", &BossPartRow::yaw, -360, 360)
                                   .Optional("drop", &BossPartRow::drop, -100, 100)
                                   .Optional("swing", &BossPartRow::swing, -180, 180);
    return schema;
}

MatchTables LoadMatchTables(const engine::PackagedFiles& files, const std::string& folder) {
    MatchTables tables;
    const std::string standPath = folder + "/city_stands.json";
    const std::string burstPath = folder + "/burst.json";
    const std::string bossPath = folder + "/burst_bosses.json";
    const std::string partPath = folder + "/burst_parts.json";

    auto stands = StandSchema().Load(files, standPath);
    if (!stands) return Failed(stands.error);
    for (std::size_t i = 0; i < stands.rows.size(); ++i) {
        const StandRow& row = stands.rows[i];
        // The comparison is exact, so "weapon" in lower case is rejected.
        if (row.type != "Weapon" && row.type != "Sandbox" && row.type != "Vehicle")
            return Failed(
                Problem(standPath, i, row.name, "type",
                        "should be Weapon, Sandbox or Vehicle, found \"" + row.type + "\""));
        // Runs only for Weapon stands, so Sandbox and Vehicle rows may leave the field out. A new
        // weapon has to be known to ParseWeapons before a stand can name it.
        if (row.type == "Weapon" && !ParseWeapons(row.weapon))
            return Failed(Problem(standPath, i, row.name, "weapon",
                                  "names no weapon: \"" + row.weapon + "\""));
        // One test covers both lists. If both are wrong, position is the one reported; with three
        // position numbers and two offset numbers the message names offset.
        if (row.position.size() != 3 || row.offset.size() != 3)
            return Failed(Problem(standPath, i, row.name,
                                  row.position.size() != 3 ? "position" : "offset",
                                  "should hold 3 numbers"));
    }

    auto burst = BurstSchema().Load(files, burstPath);
    if (!burst) return Failed(burst.error);
    // Guards the rows[0] reads below, which need at least one row.
    if (burst.rows.size() != 1)
        return Failed(burstPath + ": should hold one entry, found " +
                      std::to_string(burst.rows.size()));
    if (burst.rows[0].spawn.size() != 3)
        return Failed(Problem(burstPath, 0, burst.rows[0].name, "spawn", "should hold 3 numbers"));

    auto bosses = BossSchema().Load(files, bossPath);
    if (!bosses) return Failed(bosses.error);
    // The six numbers are two points of three coordinates, one for each eye. An empty boss table
    // passes this loop.
    for (std::size_t i = 0; i < bosses.rows.size(); ++i)
        if (bosses.rows[i].eyes.size() != 6)
            return Failed(Problem(bossPath, i, bosses.rows[i].name, "eyes",
                                  "should hold 6 numbers (two eyes), found " +
                                      std::to_string(bosses.rows[i].eyes.size())));

    auto parts = BossPartSchema().Load(files, partPath);
    if (!parts) return Failed(parts.error);
    for (std::size_t i = 0; i < parts.rows.size(); ++i) {
        const BossPartRow& row = parts.rows[i];
        // Looks for an exact name match among the bosses loaded above. With no bosses at all, the
        // first part fails here, while an empty part table passes.
        const bool known = std::any_of(bosses.rows.begin(), bosses.rows.end(),
                                       [&](const BossRow& b) { return b.name == row.boss; });
        if (!known)
            return Failed(Problem(partPath, i, row.name, "boss",
                                  "names no boss of " + bossPath + ": \"" + row.boss + "\""));
        if (row.role != "core" && row.role != "outer" && row.role != "head" && row.role != "frame")
            return Failed(
                Problem(partPath, i, row.name, "role",
                        "should be core, outer, head or frame, found \"" + row.role + "\""));
        if (row.position.size() != 3)
            return Failed(Problem(partPath, i, row.name, "position", "should hold 3 numbers"));
    }
    // The link in the other direction, checked once every part is known to have a valid boss and
    // role. A boss with only "outer" and "head" parts fails. The message points to the boss entry
    // but also names the part table, because that is where the row has to be added.
    for (std::size_t i = 0; i < bosses.rows.size(); ++i) {
        const bool core = std::any_of(parts.rows.begin(), parts.rows.end(), [&](const auto& p) {
            return p.boss == bosses.rows[i].name && p.role == "core";
        });
        if (!core)
            return Failed(Problem(bossPath, i, bosses.rows[i].name, "name",
                                  "has no core part in " + partPath));
    }

    // The lists are moved only now because the checks above still read bosses.rows and parts.rows;
    // a new check belongs before this line.
    tables.stands = std::move(stands.rows);
    tables.burst = burst.rows[0];
    tables.bosses = std::move(bosses.rows);
    tables.parts = std::move(parts.rows);
    return tables;
}

}  // namespace Tarnok

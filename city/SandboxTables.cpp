/*
 * Loads two linked tables and cross-checks them. The schemas parse the rows and bound their
 * numbers; LoadSandboxTables then walks the units first and the entries second, because an entry
 * is resolved through Unit against rows that have already passed. Every refusal goes through one
 * lambda that returns an otherwise empty result with its error set, so the result tested as a bool
 * tells whether the rows can be used.
 */
#include "city/SandboxTables.h"

#include "city/NewSandboxItem.h"
#include "city/VehicleRig.h"
#include "city/Weapons.h"
#include "engine/base/Log.h"
#include "engine/resources/PackagedFiles.h"
#include "game/figure/FigureKit.h"

namespace Tarnok {

namespace {

// The index counts from 0, so "entry 2" is the third row of the file.
std::string Label(const std::string& path, std::size_t index, const std::string& name) {
    return path + ": entry " + std::to_string(index) + " (\"" + name + "\")";
}

bool Fights(SandboxType type) {
    return type == SandboxType::Paper || type == SandboxType::Enemy || type == SandboxType::Allies;
}

}  // namespace

std::optional<game::FigureDesc> FigureOfLook(std::string_view look) {
    // Without a colon, find gives npos and substr(0, npos) keeps the whole look as the kind.
    // "humanoid:soldier" splits into "humanoid" and "soldier" and is looked up as
    // "humanoid_soldier".
    const std::size_t colon = look.find(':');
    const std::string_view kind = look.substr(0, colon);
    const std::string_view variant =
        colon == std::string_view::npos ? std::string_view() : look.substr(colon + 1);
    // The kit's makers fall back to a default look for a variant they lack; a table that names
    // one must not get a soldier instead, so the variant is matched against the kit's own list.
    std::string name;
    // A brute takes no variant, so "brute:x" is refused; the other kinds need one, so "paper" and
    // "paper:" are refused too.
    if (kind == "brute" && colon == std::string_view::npos)
        name = "brute";
    else if ((kind == "humanoid" || kind == "paper") && !variant.empty())
        name = std::string(kind) + "_" + std::string(variant);
    else
        return std::nullopt;
    for (game::FigureDesc& desc : game::FigureKit::All())
        if (desc.name == name) return std::move(desc);
    return std::nullopt;
}

// The pointer leads into `units`, so it must not be kept once that vector changes or the tables
// are destroyed. Null means that no row has the name.
const SandboxUnitRow* SandboxTables::Unit(const std::string& name) const {
    for (const SandboxUnitRow& row : units)
        if (row.name == name) return &row;
    return nullptr;
}

const engine::TableSchema<SandboxUnitRow>& SandboxUnitSchema() {
    // Built on the first call and shared by later ones, which is why a reference can be returned.
    static const engine::TableSchema<SandboxUnitRow> schema = [] {
        engine::TableSchema<SandboxUnitRow> s("sandbox units");
        s.Required("name", &SandboxUnitRow::name)
            .Required("type", &SandboxUnitRow::type)
            .Optional("atk", &SandboxUnitRow::atk)
            .Required("look", &SandboxUnitRow::look)
            .Optional("health", &SandboxUnitRow::health, 0, 999)
            .Optional("atkRange", &SandboxUnitRow::atkRange, 0, 1000)
            .Optional("atkDamage", &SandboxUnitRow::atkDamage, 0, 10000)
            .Optional("atkTimer", &SandboxUnitRow::atkTimer, 0.01, 60)
            .Optional("speed", &SandboxUnitRow::speed, 0, 50)
            .Optional("radius", &SandboxUnitRow::radius, 0.1, 5)
            .Optional("sound", &SandboxUnitRow::sound)
            .Optional("voxelSize", &SandboxUnitRow::voxelSize, 0.01, 4);
        return s;
    }();
    return schema;
}

const engine::TableSchema<SandboxEntryRow>& SandboxEntrySchema() {
    static const engine::TableSchema<SandboxEntryRow> schema = [] {
        engine::TableSchema<SandboxEntryRow> s("sandbox entries");
        s.Required("name", &SandboxEntryRow::name)
            .Optional("label", &SandboxEntryRow::label)
            .Required("type", &SandboxEntryRow::type)
            .Optional("unit", &SandboxEntryRow::unit)
            .Optional("weapon", &SandboxEntryRow::weapon)
            .Optional("reward", &SandboxEntryRow::reward)
            .Optional("purchase", &SandboxEntryRow::purchase)
            .Optional("once", &SandboxEntryRow::once)
            .Optional("price", &SandboxEntryRow::price, 0, 1000000)
            .Optional("showName", &SandboxEntryRow::showName)
            .Required("icon", &SandboxEntryRow::icon);
        return s;
    }();
    return schema;
}

// With the default radius 0.4 the right side is 0.9: an atkRange of 6 leaves 1 and passes, while 5
// leaves 0 and fails. A wider unit needs more: radius 0.5 gives 1.1, so 6 no longer does and 7 is
// the least.
bool ReachesFromStop(const SandboxUnitRow& row) {
    return static_cast<float>(row.atkRange) - 5.0f >= 2.0f * row.radius + 0.1f;
}

SandboxTables LoadSandboxTables(const engine::PackagedFiles& files, const std::string& folder) {
    SandboxTables t;
    const std::string unitsPath = folder + "/sandbox_units.json";
    const std::string entriesPath = folder + "/sandbox_entries.json";
    // Starts from fresh tables, so rows and warnings gathered before the failure are dropped from
    // the result; those warnings have already been logged.
    const auto fail = [](std::string error) {
        SandboxTables failed;
        failed.error = std::move(error);
        return failed;
    };
    auto units = SandboxUnitSchema().Load(files, unitsPath);
    if (!units) return fail(units.error);
    auto entries = SandboxEntrySchema().Load(files, entriesPath);
    if (!entries) return fail(entries.error);
    // Moved into the result before the checks, since Unit searches t.units when the entries are
    // resolved below.
    t.units = std::move(units.rows);
    t.entries = std::move(entries.rows);

    for (std::size_t i = 0; i < t.units.size(); ++i) {
        const SandboxUnitRow& u = t.units[i];
        const std::string label = Label(unitsPath, i, u.name);
        // Weapon and Vehicle are known types but not valid here: weapon entries name a Weapons
        // value and vehicle entries a row of the car table, so neither has a unit row.
        const std::optional<SandboxType> type = SandboxTypeFrom(u.type);
        if (!type || *type == SandboxType::Weapon || *type == SandboxType::Vehicle)
            return fail(label + ": field 'type' is \"" + u.type +
                        "\", not one of Paper, Enemy, Allies, Building");
        if (!SandboxAtkFrom(u.atk))
            return fail(label + ": field 'atk' is \"" + u.atk +
                        "\", not one of Melee, Shoot, None");
        // Only earlier rows are compared, so the later of two equal names is the one reported.
        // Unit returns the first match, and a second row of that name could never be reached.
        for (std::size_t j = 0; j < i; ++j)
            if (t.units[j].name == u.name)
                return fail(label + ": field 'name' repeats entry " + std::to_string(j));
        // Buildings leave the loop here: the figure, health, speed and reach rules below are for
        // fighters alone.
        if (!Fights(*type)) {
            // The look is written without its extension, which is added for the test.
            if (!files.Exists(u.look + ".vox"))
                return fail(label + ": field 'look' is \"" + u.look + "\", but there is no " +
                            u.look + ".vox under content/");
            continue;
        }
        if (!FigureOfLook(u.look))
            return fail(label + ": field 'look' is \"" + u.look +
                        "\", not a figure the kit has (humanoid:<look>, brute, paper:<look>)");
        // The schema lets 0 through and 0 is also the default, so a fighter row that leaves out
        // 'health' is caught here; the same goes for 'speed' below.
        if (u.health <= 0) return fail(label + ": a fighter needs a 'health' above 0");
        if (u.speed <= 0.0f)
            return fail(label + ": a fighter needs a navigation agent ('speed' above 0)");
        if (u.atk == "Shoot")
            return fail(label + ": field 'atk' is \"Shoot\"; fighters are melee units");
        // The one check that does not refuse: the row stays and loading goes on.
        if (!ReachesFromStop(u)) {
            t.warnings.push_back(label + ": 'atkRange' " + std::to_string(u.atkRange) +
                                 " cannot hit from where the unit stops walking (range - 5)");
            engine::Log::Warning(t.warnings.back());
        }
    }
    // Filled by the first Vehicle entry and reused by later ones, so tables without car entries
    // load even where there is no car table.
    std::optional<CarTables> cars;
    for (std::size_t i = 0; i < t.entries.size(); ++i) {
        const SandboxEntryRow& e = t.entries[i];
        const std::string label = Label(entriesPath, i, e.name);
        const std::optional<SandboxType> type = SandboxTypeFrom(e.type);
        if (!type)
            return fail(label + ": field 'type' is \"" + e.type +
                        "\", not one of Paper, Enemy, Allies, Vehicle, Building, Weapon");
        for (std::size_t j = 0; j < i; ++j)
            if (t.entries[j].name == e.name)
                return fail(label + ": field 'name' repeats entry " + std::to_string(j));
        if (*type == SandboxType::Weapon) {
            const std::optional<Weapons> weapon = ParseWeapons(e.weapon);
            // None parses as a Weapons value but gives the player nothing to hold, so it is
            // refused like an unknown name.
            if (!weapon || *weapon == Weapons::None)
                return fail(label + ": field 'weapon' is \"" + e.weapon +
                            "\", not a held item's name");
            continue;
        }
        if (*type == SandboxType::Vehicle) {
            // A car entry names a body of the car table; it is read only when one is needed.
            if (!cars) cars = LoadCarTables(files, folder);
            // The check above asks whether the table was read at all, this one whether reading it
            // succeeded.
            if (!*cars) return fail(label + ": " + cars->error);
            if (cars->Find(e.unit) == nullptr)
                return fail(label + ": field 'unit' is \"" + e.unit + "\", which " + folder +
                            "/cars.json does not hold (the entry has no car)");
            continue;
        }
        // Only the types that have unit rows get this far, as weapons and vehicles have already
        // continued.
        const SandboxUnitRow* unit = t.Unit(e.unit);
        if (unit == nullptr)
            return fail(label + ": field 'unit' is \"" + e.unit + "\", which " + unitsPath +
                        " does not hold (the entry has no template)");
        // The type is stored in both tables and must agree: an Enemy entry that names an Allies
        // unit is refused. Comparing the text is enough, as both strings have already been parsed
        // as types.
        if (unit->type != e.type)
            return fail(label + ": field 'type' is \"" + e.type + "\" but unit \"" + unit->name +
                        "\" is " + unit->type);
    }
    return t;
}

}  // namespace Tarnok

/*
 * Declares the column rules of four JSON tables and loads them into one PlayerTables. The schemas
 * give field names, required fields and number bounds; LoadPlayerTables then tests what spans rows
 * or tables, using the name lists and message helpers at the top. Loading stops at the first
 * problem and returns a result that holds only the error. All four files are read before any
 * cross-check, because items refer to projectiles and projectiles refer to each other.
 */
#include "city/CityTables.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "city/Weapons.h"
#include "engine/resources/PackagedFiles.h"

namespace Tarnok {
namespace {

// The accepted spellings of `kind`. The effect check in LoadPlayerTables compares with "Explosion"
// literally, so renaming that entry here means changing it there too.
constexpr std::array<std::string_view, 8> kKinds = {"Bullet",         "ThrowHammer", "ThrowBomb",
                                                    "ThrowExplosive", "Block_TNT",   "Explosion",
                                                    "Portal",         "Marker"};
constexpr std::array<std::string_view, 6> kHudKinds = {"joystick", "look",   "fire",
                                                       "jet",      "button", "image"};
// Operations a control of kind "button" may have as its name; IsHudButtonOperation and the error
// text both read this list, so they cannot drift apart.
constexpr std::array<std::string_view, 11> kButtons = {"Jump",
                                                       "Throw",
                                                       "Ignite",
                                                       "TakeObj",
                                                       "PutObj",
                                                       "CheckWeapon",
                                                       "NextWeapon",
                                                       "NextProp",
                                                       "SwitchWeapon_Weapon",
                                                       "SwitchWeapon_Prop",
                                                       "SwitchWeapon_Gravity"};
constexpr std::array<std::string_view, 3> kCuts = {"Sphere", "Line", "Cube"};

// A linear search for an exact, case-sensitive match: "sphere" is not found among the cuts, and
// neither is an empty string.
template <std::size_t N>
bool OneOf(const std::array<std::string_view, N>& names, const std::string& value) {
    return std::find(names.begin(), names.end(), value) != names.end();
}

// Joins the names for an error message; the separator is added only once `out` holds something, so
// kCuts gives "Sphere, Line, Cube" with no leading comma.
template <std::size_t N>
std::string List(const std::array<std::string_view, N>& names) {
    std::string out;
    for (std::string_view n : names)
        out += (out.empty() ? "" : ", ") + std::string(n);
    return out;
}

// The index counts from zero, as in the JSON array: path "tables/city/items.json", index 2 and
// name "Hammer" give tables/city/items.json: entry 2 ("Hammer").
std::string Label(const std::string& path, std::size_t index, const std::string& name) {
    return path + ": entry " + std::to_string(index) + " (\"" + name + "\")";
}

std::string NotOneOf(const std::string& label, const char* field, const std::string& value,
                     const std::string& list) {
    return label + ": field '" + field + "' is \"" + value + "\", not one of " + list;
}

// The schemas bound the numbers of a list field but state no length, so the loader checks it here
// before other code indexes the list. The defaults in the row structs already have the expected
// lengths.
bool Sized(const std::vector<float>& v, std::size_t n) {
    return v.size() == n;
}

}  // namespace

bool IsHudButtonOperation(const std::string& name) {
    return OneOf(kButtons, name);
}

// Scans in file order, so the first row wins where names repeat, and returns null for an unknown
// name. The pointer leads into `projectiles` and is valid only while that vector is neither
// changed nor destroyed.
const ProjectileRow* PlayerTables::Projectile(const std::string& name) const {
    for (const ProjectileRow& row : projectiles) {
        if (row.name == name) return &row;
    }
    return nullptr;
}

// jetSpeed is the one player number whose lower bound is negative.
engine::TableSchema<PlayerRow> PlayerSchema() {
    engine::TableSchema<PlayerRow> s("player");
    s.Required("name", &PlayerRow::name)
        .Required("health", &PlayerRow::health, 1, 999)
        .Required("energy", &PlayerRow::energy, 0, 100)
        .Optional("moveSpeed", &PlayerRow::moveSpeed, 0.1, 100)
        .Optional("jumpSpeed", &PlayerRow::jumpSpeed, 0, 100)
        .Optional("jetSpeed", &PlayerRow::jetSpeed, -100, 100)
        .Optional("gravity", &PlayerRow::gravity, 0, 100)
        .Optional("rotateSpeed", &PlayerRow::rotateSpeed, 0.01, 100)
        .Optional("capsuleRadius", &PlayerRow::capsuleRadius, 0.1, 2)
        .Optional("capsuleHeight", &PlayerRow::capsuleHeight, 0.5, 5)
        .Optional("eyeHeight", &PlayerRow::eyeHeight, 0.1, 5);
    return s;
}

// type, atk and projectile are plain text at this stage; LoadPlayerTables decides whether they
// name something real.
engine::TableSchema<HeldItemRow> HeldItemSchema() {
    engine::TableSchema<HeldItemRow> s("held items");
    s.Required("name", &HeldItemRow::name)
        .Required("type", &HeldItemRow::type)
        .Optional("atk", &HeldItemRow::atk)
        .Optional("ammoBase", &HeldItemRow::ammoBase, 0, 9999)
        .Optional("cheat", &HeldItemRow::cheat)
        .Optional("atkRange", &HeldItemRow::atkRange, 0.01, 1000)
        .Optional("atkDamage", &HeldItemRow::atkDamage, 0, 10000)
        .Optional("atkTimer", &HeldItemRow::atkTimer, 0, 60)
        .Optional("placeRange", &HeldItemRow::placeRange, 0.1, 1000)
        .Optional("projectile", &HeldItemRow::projectile)
        .Optional("model", &HeldItemRow::model)
        .Optional("icon", &HeldItemRow::icon)
        .Optional("hold", &HeldItemRow::hold, -5, 5)
        .Optional("muzzle", &HeldItemRow::muzzle, -5, 5);
    return s;
}

// One row type serves every kind, so only name and kind are required and the rest is optional
// whatever the kind.
engine::TableSchema<ProjectileRow> ProjectileSchema() {
    engine::TableSchema<ProjectileRow> s("projectiles");
    s.Required("name", &ProjectileRow::name)
        .Required("kind", &ProjectileRow::kind)
        .Optional("bulletType", &ProjectileRow::bulletType)
        .Optional("speed", &ProjectileRow::speed, 0, 1000)
        .Optional("damage", &ProjectileRow::damage, 0, 10000)
        .Optional("range", &ProjectileRow::range, 0.01, 1000)
        .Optional("destructionRadius", &ProjectileRow::destructionRadius, 0.01, 100)
        .Optional("destructionType", &ProjectileRow::destructionType)
        .Optional("useRelativeVelocity", &ProjectileRow::useRelativeVelocity)
        .Optional("useObjScale", &ProjectileRow::useObjScale)
        .Optional("minCollisionRelative", &ProjectileRow::minCollisionRelative, 0, 1000)
        .Optional("radius", &ProjectileRow::radius, 0.01, 10)
        .Optional("mass", &ProjectileRow::mass, 0.001, 1000)
        .Optional("force", &ProjectileRow::force, 0, 10000)
        .Optional("life", &ProjectileRow::life, 0.1, 600)
        .Optional("duration", &ProjectileRow::duration, 0.01, 60)
        .Optional("sound", &ProjectileRow::sound)
        .Optional("effect", &ProjectileRow::effect)
        .Optional("model", &ProjectileRow::model)
        .Optional("color", &ProjectileRow::color, 0, 1)
        .Optional("particles", &ProjectileRow::particles, 0, 500);
    return s;
}

// anchor and size must be given although the row has defaults for them, while position may be left
// out and is then the row's (0, 0). The lower bound of 1 rules out a control with no area.
engine::TableSchema<HudControlRow> HudControlSchema() {
    engine::TableSchema<HudControlRow> s("HUD controls");
    s.Required("name", &HudControlRow::name)
        .Required("kind", &HudControlRow::kind)
        .Required("anchor", &HudControlRow::anchor, 0, 1)
        .Optional("position", &HudControlRow::position, -4000, 4000)
        .Required("size", &HudControlRow::size, 1, 4000)
        .Optional("label", &HudControlRow::label)
        .Optional("icon", &HudControlRow::icon)
        .Optional("color", &HudControlRow::color, 0, 1)
        .Optional("hidden", &HudControlRow::hidden);
    return s;
}

// Checks run in the order projectiles, items, HUD, so with several mistakes the earliest in that
// order is the one reported.
PlayerTables LoadPlayerTables(const engine::PackagedFiles& files, const std::string& folder) {
    PlayerTables t;
    const std::string playerPath = folder + "/player.json";
    const std::string itemsPath = folder + "/items.json";
    const std::string projectilesPath = folder + "/projectiles.json";
    const std::string hudPath = folder + "/hud_controls.json";
    // Replaces `t` with a fresh value holding only the message, which drops rows already moved in.
    // The message is taken by value because callers build it from references into those rows, and
    // they dangle once `t` is overwritten.
    const auto fail = [&t](std::string error) {
        PlayerTables failed;
        failed.error = std::move(error);
        t = std::move(failed);
        return t;
    };

    auto player = PlayerSchema().Load(files, playerPath);
    if (!player) return fail(player.error);
    // Also rejects an empty table, which keeps the front() call below valid.
    if (player.rows.size() != 1)
        return fail(playerPath + ": should hold exactly one entry, holds " +
                    std::to_string(player.rows.size()));
    t.player = player.rows.front();
    auto items = HeldItemSchema().Load(files, itemsPath);
    if (!items) return fail(items.error);
    auto projectiles = ProjectileSchema().Load(files, projectilesPath);
    if (!projectiles) return fail(projectiles.error);
    auto hud = HudControlSchema().Load(files, hudPath);
    if (!hud) return fail(hud.error);
    // Moved into `t` before the checks because t.Projectile searches t.projectiles in both of the
    // loops that follow.
    t.items = std::move(items.rows);
    t.projectiles = std::move(projectiles.rows);
    t.hud = std::move(hud.rows);

    for (std::size_t i = 0; i < t.projectiles.size(); ++i) {
        const ProjectileRow& p = t.projectiles[i];
        const std::string label = Label(projectilesPath, i, p.name);
        if (!OneOf(kKinds, p.kind)) return fail(NotOneOf(label, "kind", p.kind, List(kKinds)));
        if (!ParseBulletType(p.bulletType))
            return fail(
                NotOneOf(label, "bulletType", p.bulletType, "Invisible, Normal, Stinger, Hand"));
        if (!OneOf(kCuts, p.destructionType))
            return fail(NotOneOf(label, "destructionType", p.destructionType, List(kCuts)));
        if (!Sized(p.color, 4)) return fail(label + ": field 'color' should hold 4 numbers");
        // An empty effect means none. A named one may stand later in the file than the row using
        // it, since the whole table is already loaded.
        if (!p.effect.empty()) {
            const ProjectileRow* effect = t.Projectile(p.effect);
            if (effect == nullptr || effect->kind != "Explosion")
                return fail(label + ": field 'effect' names \"" + p.effect +
                            "\", which is not an Explosion entry");
        }
    }
    bool haveHammer = false;
    for (std::size_t i = 0; i < t.items.size(); ++i) {
        const HeldItemRow& item = t.items[i];
        const std::string label = Label(itemsPath, i, item.name);
        // None parses as a Weapons value but is no item, so it is refused along with unknown
        // names.
        const std::optional<Weapons> id = ParseWeapons(item.name);
        if (!id || *id == Weapons::None)
            return fail(NotOneOf(label, "name", item.name, "the held items' names"));
        if (!ParseWeaponType(item.type))
            return fail(NotOneOf(label, "type", item.type, "Gravity, Weapon, Prop"));
        if (!ParseWeaponAtk(item.atk))
            return fail(NotOneOf(label, "atk", item.atk, "None, Melee, Shoot"));
        if (!Sized(item.hold, 3)) return fail(label + ": field 'hold' should hold 3 numbers");
        if (!Sized(item.muzzle, 3)) return fail(label + ": field 'muzzle' should hold 3 numbers");
        // Applies to every item that names a projectile, including those that may leave the field
        // empty.
        if (!item.projectile.empty() && t.Projectile(item.projectile) == nullptr)
            return fail(label + ": field 'projectile' names \"" + item.projectile + "\", which " +
                        projectilesPath + " does not hold");
        // Gravity and Portal are the two items allowed to have no projectile; a new item without
        // one must be added here or its row fails to load.
        const bool needsProjectile = *id != Weapons::Gravity && *id != Weapons::Portal;
        if (needsProjectile && item.projectile.empty())
            return fail(label + ": field 'projectile' is missing");
        haveHammer = haveHammer || *id == Weapons::Hammer;
        // Compares with earlier rows only, so the later of two equal names is reported: if entries
        // 1 and 3 match, entry 3 "repeats entry 1".
        for (std::size_t j = 0; j < i; ++j) {
            if (t.items[j].name == item.name)
                return fail(label + ": field 'name' repeats entry " + std::to_string(j));
        }
    }
    // An empty items table ends here too, since the loop never sets the flag.
    if (!haveHammer) return fail(itemsPath + ": no entry \"Hammer\" (the default weapon)");
    for (std::size_t i = 0; i < t.hud.size(); ++i) {
        const HudControlRow& c = t.hud[i];
        const std::string label = Label(hudPath, i, c.name);
        if (!OneOf(kHudKinds, c.kind))
            return fail(NotOneOf(label, "kind", c.kind, List(kHudKinds)));
        // Names are restricted for buttons only; a joystick, look, fire, jet or image control may
        // have any name.
        if (c.kind == "button" && !IsHudButtonOperation(c.name))
            return fail(NotOneOf(label, "name", c.name, List(kButtons)));
        if (!Sized(c.anchor, 2)) return fail(label + ": field 'anchor' should hold 2 numbers");
        if (!Sized(c.position, 2)) return fail(label + ": field 'position' should hold 2 numbers");
        if (!Sized(c.size, 2)) return fail(label + ": field 'size' should hold 2 numbers");
        if (!Sized(c.color, 4)) return fail(label + ": field 'color' should hold 4 numbers");
    }
    return t;
}

}  // namespace Tarnok

/*
 * Converts the item enumerations to names and back through one string table per enumeration. A
 * name's position in its table is the enumerator's value, so the tables must keep the order of the
 * values in the header. Two templates do the lookup, one per direction, and the public functions
 * only choose the table.
 */
#include "city/Weapons.h"

#include <array>
#include <utility>

namespace Tarnok {
namespace {

// "Ak" stands at index 3 because Weapons::Ak is 3; a new enumerator needs its name at the matching
// index and a larger array size.
constexpr std::array<std::string_view, 11> kWeapons = {"None",    "Gravity", "Hammer", "Ak",
                                                       "Stinger", "Hand",    "Portal", "Explosive",
                                                       "TNT",     "Bomb",    "Lase"};
constexpr std::array<std::string_view, 3> kTypes = {"Gravity", "Weapon", "Prop"};
constexpr std::array<std::string_view, 3> kAtks = {"None", "Melee", "Shoot"};
constexpr std::array<std::string_view, 4> kBullets = {"Invisible", "Normal", "Stinger", "Hand"};

template <class E, std::size_t N>
std::string_view NameOf(const std::array<std::string_view, N>& names, E value) {
    // A negative value turns into a huge size_t, so the single upper bound check catches it too
    // and gives "?".
    const auto index = static_cast<std::size_t>(value);
    return index < N ? names[index] : std::string_view("?");
}

// Exact match within one table only: "Stinger" gives 4 as Weapons but 2 as BulletType, and "?"
// gives nothing.
template <class E, std::size_t N>
std::optional<E> Parse(const std::array<std::string_view, N>& names, std::string_view name) {
    for (std::size_t i = 0; i < N; ++i) {
        if (names[i] == name) return static_cast<E>(i);
    }
    return std::nullopt;
}

}  // namespace

std::string_view WeaponsName(Weapons value) {
    return NameOf(kWeapons, value);
}
std::string_view WeaponTypeName(WeaponType value) {
    return NameOf(kTypes, value);
}
std::string_view WeaponAtkName(WeaponAtk value) {
    return NameOf(kAtks, value);
}
std::string_view BulletTypeName(BulletType value) {
    return NameOf(kBullets, value);
}
std::optional<Weapons> ParseWeapons(std::string_view name) {
    return Parse<Weapons>(kWeapons, name);
}
std::optional<WeaponType> ParseWeaponType(std::string_view name) {
    return Parse<WeaponType>(kTypes, name);
}
std::optional<WeaponAtk> ParseWeaponAtk(std::string_view name) {
    return Parse<WeaponAtk>(kAtks, name);
}
std::optional<BulletType> ParseBulletType(std::string_view name) {
    return Parse<BulletType>(kBullets, name);
}

}  // namespace Tarnok

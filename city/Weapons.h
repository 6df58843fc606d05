#pragma once
// The enumerations of the city's held items and throwables, with their values fixed (the HUD,
// the tables and the selection entries store them), and their names as the code spells them:
// "Ak" is what the scripted-session report shows as player.weapon and what the item tables use.

#include <optional>
#include <string_view>

namespace Tarnok {

enum class Weapons {
    None = 0,
    Gravity = 1,
    Hammer = 2,
    Ak = 3,
    Stinger = 4,
    Hand = 5,
    Portal = 6,
    Explosive = 7,
    TNT = 8,
    Bomb = 9,
    Lase = 10
};
enum class WeaponType { Gravity = 0, Weapon = 1, Prop = 2 };
enum class WeaponAtk { None = 0, Melee = 1, Shoot = 2 };
enum class BulletType { Invisible = 0, Normal = 1, Stinger = 2, Hand = 3 };
enum class Throws { Hammer = 0 };

std::string_view WeaponsName(Weapons value);
std::string_view WeaponTypeName(WeaponType value);
std::string_view WeaponAtkName(WeaponAtk value);
std::string_view BulletTypeName(BulletType value);

/// The value of a name (exact spelling); nothing for an unknown one.
std::optional<Weapons> ParseWeapons(std::string_view name);
std::optional<WeaponType> ParseWeaponType(std::string_view name);
std::optional<WeaponAtk> ParseWeaponAtk(std::string_view name);
std::optional<BulletType> ParseBulletType(std::string_view name);

}  // namespace Tarnok

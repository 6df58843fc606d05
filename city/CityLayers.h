#pragma once
// The collision layers and masks of the city scenes, by number (bit n of a mask is layer n).
// The player's items, projectiles and blasts query these; the scene builders put objects on them.
//
//   6 Player (the body; the laser and splash hit it, drag and aim pass it)
//   9 Ground, tagged "ground" (the only layer portals stand on)
//  10 Fighters (placed units)
//  12 Buildings (the city's voxel buildings)
//  16 VehicleObj (cars, placed buildings and blocks: aimable)
//  7, 8 static scenery the laser stops on
//  20 Projectiles (bullets and thrown bodies; they ignore the player and each other)

#include "engine/physics/PhysicsTypes.h"

namespace Tarnok::CityLayers {

inline constexpr int Player = 6;
inline constexpr int Scenery = 7;
inline constexpr int Props = 8;
inline constexpr int Ground = 9;
inline constexpr int Fighters = 10;
inline constexpr int Buildings = 12;
inline constexpr int VehicleObj = 16;
inline constexpr int Projectiles = 20;
inline constexpr int Debris = 21;

constexpr engine::LayerMask Bits(int layer) {
    return engine::LayerMask{1} << layer;
}

/// Blast and bullet splash targets: the player, fighters, placed objects.
inline constexpr engine::LayerMask kBulletDamage = 66624;  // 6, 10, 16
/// Explosions and the laser's spread: the player, fighters, buildings, placed objects.
inline constexpr engine::LayerMask kBlastDamage = 70720;  // 6, 10, 12, 16
/// What the laser's ray stops on.
inline constexpr engine::LayerMask kLaserRay = 6081;  // 0, 6, 7, 8, 9, 10, 12
/// The gravity tool's aim: fighters and placed objects.
inline constexpr engine::LayerMask kGravityAim = Bits(Fighters) | Bits(VehicleObj);
/// Where the gravity tool and the TNT may place: ground, fighters, buildings, placed objects.
inline constexpr engine::LayerMask kPlace = 71168;  // 9, 10, 12, 16
/// The gravity tool's drag ray: everything but the player, fighters and placed objects.
inline constexpr engine::LayerMask kDrag =
    engine::kAllLayers & ~(Bits(Player) | Bits(Fighters) | Bits(VehicleObj));
/// The portal gun: ground only.
inline constexpr engine::LayerMask kPortal = 512;  // 9

static_assert(kBulletDamage == (Bits(Player) | Bits(Fighters) | Bits(VehicleObj)));
static_assert(kBlastDamage == (kBulletDamage | Bits(Buildings)));
static_assert(kPlace == (Bits(Ground) | Bits(Fighters) | Bits(Buildings) | Bits(VehicleObj)));
static_assert(kLaserRay == (Bits(0) | Bits(Player) | Bits(Scenery) | Bits(Props) | Bits(Ground) |
                            Bits(Fighters) | Bits(Buildings)));

}  // namespace Tarnok::CityLayers

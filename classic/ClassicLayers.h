#pragma once
// The collision layers and masks of the classic scenes, by number (bit n of a mask is layer n).
// The character, its weapons, the shared projectiles, the sandbox units and the modes' builders
// put objects on them; DefineClassicLayers names them in the engine's layer table.
//
//   0, 4 "Concrete" ground (tagged "Concrete" where units may be placed)
//   9  Character (the classic player)
//  10  GravyGunObject (placed units and turrets: what the gravity gun and syringe aim at)
//  11  IgnoreNav (left out of the navigation mesh and the drag aim)
//  12  InvadeGround, 13 InvadeItem (Invade's ground and units)
//  14  BattleHuman, 15 BattlePaper (Battle's fighters)
//  17  NoBeam (what the turret beam passes through: effects, pickups' zones)
//  20  Projectiles (bullets and fire projectiles; a scene makes them pass through each other
//      with IgnoreLayerCollision(Projectiles, Projectiles))

#include "engine/physics/PhysicsTypes.h"

namespace engine {
class LayerTable;
}

namespace Classic::ClassicLayers {

inline constexpr int Default = 0;
inline constexpr int Concrete = 4;
inline constexpr int Character = 9;
inline constexpr int GravyGunObject = 10;
inline constexpr int IgnoreNav = 11;
inline constexpr int InvadeGround = 12;
inline constexpr int InvadeItem = 13;
inline constexpr int BattleHuman = 14;
inline constexpr int BattlePaper = 15;
inline constexpr int NoBeam = 17;
inline constexpr int Projectiles = 20;

constexpr engine::LayerMask Bits(int layer) {
    return engine::LayerMask{1} << layer;
}

/// The gravity gun's placing rays: layers 0 and 4.
inline constexpr engine::LayerMask kGround = 17;
/// The gravity gun's drag pick and the syringe ray.
inline constexpr engine::LayerMask kGravyObject = Bits(GravyGunObject);
/// The drag aim: everything but IgnoreNav, Character and GravyGunObject.
inline constexpr engine::LayerMask kDragAim =
    engine::kAllLayers & ~(Bits(IgnoreNav) | Bits(Character) | Bits(GravyGunObject));
/// The turret beam: every layer but 17.
inline constexpr engine::LayerMask kBeam = engine::kAllLayers & ~Bits(NoBeam);

static_assert(kGround == (Bits(Default) | Bits(Concrete)));

/// Names the layers above in `table` ("Concrete" for 4, "Character", "GravyGunObject", ...).
void DefineClassicLayers(engine::LayerTable& table);

}  // namespace Classic::ClassicLayers

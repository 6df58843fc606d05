/*
 * Gives ten of the classic collision layers their names in the engine's layer table; Default (0)
 * gets none here, and no mask or collision rule is changed.
 */
#include "classic/ClassicLayers.h"

#include "engine/core/LayerTable.h"

namespace Classic::ClassicLayers {

void DefineClassicLayers(engine::LayerTable& table) {
    table.Define(Concrete, "Concrete");
    table.Define(Character, "Character");
    table.Define(GravyGunObject, "GravyGunObject");
    table.Define(IgnoreNav, "IgnoreNav");
    table.Define(InvadeGround, "InvadeGround");
    table.Define(InvadeItem, "InvadeItem");
    table.Define(BattleHuman, "BattleHuman");
    table.Define(BattlePaper, "BattlePaper");
    table.Define(NoBeam, "NoBeam");
    table.Define(Projectiles, "Projectiles");
}

}  // namespace Classic::ClassicLayers

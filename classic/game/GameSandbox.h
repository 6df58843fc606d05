#pragma once
// The Game scene's sandbox: the SandboxMgr with the skies, maps and spawns of the world and the
// unit templates of every kind (papers 0..2, enemies 0..2, allies 0..3 with ALLIES 0 the titan,
// the ship, constructions 0..2 with the turret first), each a voxel figure or block with its
// SandboxItem, capsule and navigation agent; and each map's planet zone with its bot template
// and spawn points. The entries of the sandbox panel (tables) name the same indexes.

#include "classic/ClassicTypes.h"
#include "engine/core/Handle.h"

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

namespace Classic {

struct GameWorld;
class SandboxMgr;

/// `enemyBullet` is what hostile shooters fire, `allyBullet` what allies fire.
/// The look of the sandbox panel's entry `index` of tab `type` as an object of meshes (the unit
/// figures, the ship, the turret and blocks, the syringe kinds, the water gun and the
/// flamethrower): what the entry icons are baked from. Null for an entry the panel has not.
engine::GameObject* MakeEntryLook(engine::Engine& engine, ITEM_TYPE type, int index);

SandboxMgr* BuildGameSandbox(engine::Engine& engine, GameWorld& world,
                             const engine::ObjectRef& enemyBullet,
                             const engine::ObjectRef& allyBullet);

}  // namespace Classic

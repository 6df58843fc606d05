#pragma once
// The Game scene's sandbox: the SandboxMgr with the skies, maps and spawns of the world and the
// unit templates of every kind (papers 0..2, enemies 0..2, allies 0..3 with ALLIES 0 the titan,
// the ship, constructions 0..2 with the turret first), each a voxel figure or block with its
// SandboxItem, capsule and navigation agent; and each map's planet zone with its bot template
// and spawn points. The entries of the sandbox panel (tables) name the same indexes.

#include "engine/core/Handle.h"

namespace engine {
class Engine;
}

namespace Classic {

struct GameWorld;
class SandboxMgr;

/// `enemyBullet` is what hostile shooters fire, `allyBullet` what allies fire.
SandboxMgr* BuildGameSandbox(engine::Engine& engine, GameWorld& world,
                             const engine::ObjectRef& enemyBullet,
                             const engine::ObjectRef& allyBullet);

}  // namespace Classic

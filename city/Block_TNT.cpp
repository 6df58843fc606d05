/*
 * Adds a detonation to the placed block: one sphere query feeds both the damage and the voxel
 * cuts, then the effect is spawned and the block recycles itself. The extra message follows the
 * base's registration through the Init and Unregister overrides, so it ends with the others on
 * every path.
 */
#include "city/Block_TNT.h"

#include <algorithm>
#include <vector>

#include "city/ExplosionItem.h"
#include "city/GlobalTool.h"
#include "city/HealthItem.h"
#include "engine/core/Engine.h"
#include "engine/physics/PhysicsService.h"
#include "shell/GameMsg.h"
#include "shell/Msg.h"
#include "shell/PoolMgr.h"
#include "voxel/DynamicVoxelObj.h"

namespace Tarnok {

void Block_TNT::Init() {
    Block::Init();
    GameMsg::Register(Msg::SANDBOX_TNTEXPLOSION, this, &Block_TNT::Explosion);
}

void Block_TNT::Unregister() {
    Block::Unregister();
    GameMsg::Remove(Msg::SANDBOX_TNTEXPLOSION, this, &Block_TNT::Explosion);
}

void Block_TNT::Explosion() {
    if (!inited) return;
    engine::PhysicsService& physics = engine::PhysicsService::Of(OwnerEngine());
    const glm::vec3 at = Object().Position();
    // End point of the cut, along the block's own down axis. An upright block at height 5 with
    // radius 10 cuts toward height -5.
    const glm::vec3 down = at - Object().Up() * destructionRadius;
    const std::size_t found =
        physics.Queries().OverlapSphereInto(at, range, scratch_.hits, layerMask_Damage);
    // Runs after the query and before hits is read, so Clear must leave hits alone; it readies the
    // hurt and cut lists for this blast.
    scratch_.Clear();
    // The count is capped by the buffer's size, so a larger found cannot read past its end.
    for (std::size_t i = 0; i < std::min(found, scratch_.hits.size()); ++i) {
        const engine::GameObject* object = physics.ObjectOf(scratch_.hits[i]);
        if (object == nullptr) continue;
        if (HealthItem* health = GlobalTool::HealthOf(*object);
            health != nullptr && BlastScratch::First(scratch_.hurt, health)) {
            health->Hurt(GlobalTool::DamageRatio(at, health->Object().Position(), range, true) *
                         damage);
        }
        // Tracked apart from the healths, so an object with both is hurt and cut, each once
        // however many of its colliders were hit.
        if (Frangor::DynamicVoxelObj* target = GlobalTool::VoxelObjOf(*object);
            target != nullptr && BlastScratch::First(scratch_.cut, target)) {
            GlobalTool::Cut(*target, destructionType, at, down, destructionRadius, true);
        }
    }
    if (const engine::GameObject* effect = explosion.Get()) {
        engine::GameObject* copy = PoolMgr::Instance().Get(*effect, at);
        if (ExplosionItem* item = copy != nullptr ? copy->Get<ExplosionItem>() : nullptr)
            item->Init(true);
    }
    Recycle();
}

}  // namespace Tarnok

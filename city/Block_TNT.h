#pragma once
// Block_TNT: a TNT block placed by the TNT prop. It explodes when the detonator is pressed
// (SANDBOX_TNTEXPLOSION, from Player::Ignite): every health within `range` on the damage
// layers loses DamageRatio x damage (horizontal falloff: full to half the range, then a step to
// half and a linear fall to 0), every voxel object there is cut from the block downward; the
// blast effect plays with the sound rate limit (two blasts within 0.5 s make one sound) and the
// block goes back to the pool.

#include "city/Block.h"
#include "city/GlobalTool.h"
#include "engine/physics/PhysicsTypes.h"
#include "voxel/jobs/DestructionData.h"

namespace Tarnok {

class Block_TNT final : public engine::ComponentOf<Block_TNT, Block> {
public:
    float range = 10.0f;
    float damage = 200.0f;
    /// World units (divided by the struck object's voxel size).
    float destructionRadius = 10.0f;
    Frangor::Destruction::DestructionType destructionType =
        Frangor::Destruction::DestructionType::Sphere;
    engine::ObjectRef explosion;
    engine::LayerMask layerMask_Damage = 70720;

    void Init() override;
    void Explosion();

protected:
    void Unregister() override;

private:
    BlastScratch scratch_;
};

}  // namespace Tarnok

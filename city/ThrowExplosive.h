#pragma once
// ThrowExplosive: the thrown explosive charge: launched along the view (a little upward) by a
// velocity change, it blasts like the bomb on its first contact (without the swell).

#include "city/GlobalTool.h"
#include "city/Throw.h"
#include "engine/physics/PhysicsTypes.h"

namespace Tarnok {

class ThrowExplosive final : public ThrowOf<ThrowExplosive> {
public:
    float force = 20.0f;
    engine::ObjectRef explosion;
    float range = 10.0f;
    float damage = 50.0f;
    engine::LayerMask layerMask_Damage = 70720;

    void Init(float blastRange, float blastDamage);
    void Init() override { Init(range, damage); }
    void OnContactEnter(const engine::Contact& contact) override;
    void Recycle() override;

private:
    BlastScratch scratch_;
};

}  // namespace Tarnok

#pragma once
// ThrowBomb: the thrown bomb. Init pushes it along the view (a little upward) with a one-step
// force and starts its swell (`body` grows to 3x over 1 s); its first contact is a blast:
// every health within `range` on the damage layers loses DamageRatio x damage (horizontal
// falloff) and every voxel object there is cut from the contact point inward; then the blast
// effect plays and the bomb goes back to the pool.

#include "city/GlobalTool.h"
#include "city/Throw.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/tween/Tweens.h"

namespace Tarnok {

class ThrowBomb final : public ThrowOf<ThrowBomb> {
public:
    float force = 20.0f;
    engine::ObjectRef body;
    engine::ObjectRef explosion;
    float range = 10.0f;
    float damage = 50.0f;
    engine::LayerMask layerMask_Damage = 70720;

    void Init(float blastRange, float blastDamage);
    void Init() override { Init(range, damage); }
    void OnContactEnter(const engine::Contact& contact) override;
    void Recycle() override;

private:
    engine::Tween swell_;
    BlastScratch scratch_;
};

/// The blast both thrown bodies make: hurts and cuts around `contact`'s first point.
void ThrownBlast(engine::Component& self, const engine::Contact& contact, float range, float damage,
                 float destructionRadius, Frangor::Destruction::DestructionType type,
                 engine::LayerMask mask, BlastScratch& scratch, const engine::ObjectRef& explosion);

}  // namespace Tarnok

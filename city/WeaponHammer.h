#pragma once
// WeaponHammer: the melee weapon and the player's default item. An attack plays the swing
// (sound, base step, "Attack" trigger), starts the sandbox fight and 0.1 s later (real time)
// lands the blow: the hit burst and an invisible pooled bullet from bulletExit that hurts and
// cuts what it reaches within atkRange. A running tutorial advances.

#include "city/NewWeapon.h"
#include "engine/render/BurstView.h"

namespace Tarnok {

class WeaponHammer final : public NewWeaponOf<WeaponHammer> {
public:
    engine::ObjectRef bullet;
    engine::ObjectRef bulletExit;
    engine::Ref<engine::BurstView> hitParticle;

    void Attack() override;
};

}  // namespace Tarnok

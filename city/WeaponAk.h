#pragma once
// WeaponAk: the rifle: a round of Normal bullets per attack. Out of
// ammunition it says "当前武器弹药不足" and the base step hands the player the default weapon;
// else it plays its sound and muzzle burst, spends a round (unless cheat), starts the sandbox
// fight, sends UPDATE_AMMOINFO and fires a pooled bullet from shootPoint.

#include "city/NewWeapon.h"
#include "engine/render/BurstView.h"

namespace Tarnok {

class WeaponAk final : public NewWeaponOf<WeaponAk> {
public:
    engine::ObjectRef bullet;
    engine::ObjectRef shootPoint;
    engine::Ref<engine::BurstView> shootParticle;

    void Attack() override;
};

}  // namespace Tarnok

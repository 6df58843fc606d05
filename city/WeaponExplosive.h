#pragma once
// WeaponExplosive: the explosive prop. An attack throws a pooled explosive charge (ThrowExplosive)
// from the item along the view and hides the held model for 0.2 s; it checks its ammunition like
// the shooters: at 0 it says "当前武器弹药不足" and throws nothing (the base step then hands the
// player the default weapon). Showing it also shows its model.

#include "city/NewWeapon.h"

namespace Tarnok {

class WeaponExplosive final : public NewWeaponOf<WeaponExplosive> {
public:
    engine::ObjectRef body;
    engine::ObjectRef explosive;

    void Show() override;
    void Attack() override { ThrowPropAttack(body, explosive); }
};

}  // namespace Tarnok

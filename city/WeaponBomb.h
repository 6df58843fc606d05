#pragma once
// WeaponBomb: the bomb prop. An attack throws a pooled bomb (ThrowBomb) from the item along the
// view and hides the held model for 0.2 s; it checks its ammunition like the shooters: at 0 it
// says "当前武器弹药不足" and throws nothing (the base step then hands the player the default
// weapon). Showing it also shows its model.

#include "city/NewWeapon.h"

namespace Tarnok {

class WeaponBomb final : public NewWeaponOf<WeaponBomb> {
public:
    engine::ObjectRef body;
    engine::ObjectRef bomb;

    void Show() override;
    void Attack() override { ThrowPropAttack(body, bomb); }
};

}  // namespace Tarnok

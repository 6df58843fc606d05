/*
 * Switches the held model on again after the base Show, as a throw hides it.
 */
#include "city/WeaponBomb.h"

#include "engine/core/GameObject.h"

namespace Tarnok {

void WeaponBomb::Show() {
    NewWeapon::Show();
    if (engine::GameObject* model = body.Get()) model->SetActive(true);
}

}  // namespace Tarnok

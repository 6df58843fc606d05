/*
 * Switches the held model on again after the base Show, as a throw hides it.
 */
#include "city/WeaponExplosive.h"

#include "engine/core/GameObject.h"

namespace Tarnok {

void WeaponExplosive::Show() {
    NewWeapon::Show();
    if (engine::GameObject* model = body.Get()) model->SetActive(true);
}

}  // namespace Tarnok

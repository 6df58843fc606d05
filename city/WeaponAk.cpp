/*
 * Hands the attack to ShooterAttack with the rifle's own sound, bullet and muzzle.
 */
#include "city/WeaponAk.h"

#include "shell/Sounds.h"

namespace Tarnok {

void WeaponAk::Attack() {
    ShooterAttack(Sounds::WeaponAk, bullet, shootPoint, shootParticle, false);
}

}  // namespace Tarnok

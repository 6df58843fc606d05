/*
 * Hands the attack to ShooterAttack with the laser sound and its own bullet.
 */
#include "city/WeaponHand.h"

#include "shell/Sounds.h"

namespace Tarnok {

void WeaponHand::Attack() {
    ShooterAttack(Sounds::WeaponLaser, bullet, shootPoint, shootParticle, true);
}

}  // namespace Tarnok

/*
 * An attack is one ShooterAttack call with this weapon's own sound, bullet and effect.
 */
#include "city/WeaponStinger.h"

#include "shell/Sounds.h"

namespace Tarnok {

void WeaponStinger::Attack() {
    ShooterAttack(Sounds::WeaponStinger, bullet, shootPoint, shootParticle, false);
}

}  // namespace Tarnok

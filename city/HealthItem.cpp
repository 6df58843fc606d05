/*
 * Keeps a health value and reports hits through two callbacks. Init arms the component; each
 * accepted Hurt changes the value and runs the hurt action, and the hit that reaches 0 disarms it
 * and runs the death action.
 */
#include "city/HealthItem.h"

#include <algorithm>
#include <cmath>

namespace Tarnok {

void HealthItem::Init(float health, std::function<void()> death, std::function<void()> hurt) {
    inited = true;
    value = health;
    deathAction = std::move(death);
    hurtAction = std::move(hurt);
}

void HealthItem::Hurt(float damage) {
    if (!inited || !IsActiveAndEnabled() || !std::isfinite(damage)) return;
    value = std::clamp(value - damage, 0.0f, kMax);
    // The actions may re-initialise or destroy this component: copy them first.
    const std::function<void()> hurt = hurtAction;
    if (hurt) hurt();
    // Read after the hurt action, so an Init with fresh health made there prevents the death.
    if (value <= 0.0f && inited) {
        // Cleared first, so a Hurt made from the death action is ignored.
        inited = false;
        const std::function<void()> death = deathAction;
        if (death) death();
    }
}

}  // namespace Tarnok

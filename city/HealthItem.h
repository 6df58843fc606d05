#pragma once
// HealthItem: the health of every damageable thing of the city (the player, placed units,
// anything a blast may hurt). Weapons, blasts and the laser call Hurt; the owner gives the two
// actions at Init (the player sends its HUD notice and dies through them).

#include <functional>

#include "engine/core/Component.h"

namespace Tarnok {

class HealthItem final : public engine::ComponentOf<HealthItem> {
public:
    static constexpr float kMax = 999.0f;

    float value = 100.0f;
    /// Accepts damage only while true; cleared by the hit that kills.
    bool inited = false;
    std::function<void()> hurtAction;
    std::function<void()> deathAction;

    void Init(float health, std::function<void()> death, std::function<void()> hurt);
    /// Ignored unless inited and the component is active and enabled, and for a damage that is
    /// not a finite number. value = clamp(value - damage, 0, 999); the hurt action runs; at 0
    /// inited clears and the death action runs once. A negative damage heals (up to 999).
    void Hurt(float damage);
    /// Not inited, or no health left.
    bool Dead() const { return !inited || value <= 0.0f; }
};

}  // namespace Tarnok

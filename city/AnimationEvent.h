#pragma once
// AnimationEvent: the city's bridge from an animated model's clips to its unit. The clips raise
// "AnimationDamageEvent" (the hit frame) and "AnimationAttackEvent" (the swing starts); this
// component runs the actions added to damageEvent and attackEvent. Allies and enemies add their
// DamageEvent when they are created.

#include <functional>
#include <vector>

#include "engine/core/Component.h"

namespace Tarnok {

class AnimationEvent final : public engine::ComponentOf<AnimationEvent> {
public:
    std::vector<std::function<void()>> damageEvent;
    std::vector<std::function<void()>> attackEvent;

    AnimationEvent() = default;
    /// A copy starts with no actions: the copy's units add their own.
    AnimationEvent(const AnimationEvent& other);

    void AnimationDamageEvent();
    void AnimationAttackEvent();

    /// Registers the two handlers on the object's event receiver.
    void OnCreated() override;
    void OnDestroyed() override;
};

}  // namespace Tarnok

/*
 * Turns the model's two clip events into calls on two lists of actions. OnCreated registers both
 * handlers on the object's receiver with this component as their owner, and OnDestroyed removes
 * them by that owner.
 */
#include "city/AnimationEvent.h"

#include "engine/anim/AnimEventReceiver.h"
#include "engine/anim/ClipLibrary.h"
#include "engine/core/GameObject.h"

namespace Tarnok {

AnimationEvent::AnimationEvent(const AnimationEvent& other)
    : engine::ComponentOf<AnimationEvent>(other) {
}

void AnimationEvent::AnimationDamageEvent() {
    // Empty entries are skipped because calling an empty std::function throws. An action must not
    // add to this list while it runs, since growth would invalidate the loop.
    for (const auto& action : damageEvent)
        if (action) action();
}

void AnimationEvent::AnimationAttackEvent() {
    for (const auto& action : attackEvent)
        if (action) action();
}

void AnimationEvent::OnCreated() {
    engine::AnimEventReceiver::Of(Object())
        .Add(engine::clip_events::kDamage, *this, [this] { AnimationDamageEvent(); })
        .Add(engine::clip_events::kAttack, *this, [this] { AnimationAttackEvent(); });
}

void AnimationEvent::OnDestroyed() {
    if (auto* receiver = Get<engine::AnimEventReceiver>()) receiver->Remove(*this);
}

}  // namespace Tarnok

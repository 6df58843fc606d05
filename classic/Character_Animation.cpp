/*
 * Passes animator parameters, cross-fades and controller swaps on to the engine's animator, and
 * brings four clip events back to the character. Each call fetches the control again through
 * Control(), so a change of `animator` counts from the next call; without one, writes are dropped
 * and reads give false or 0. OnStart hooks the events once and needs `animator` set by then, since
 * it returns without registering anything otherwise.
 */
#include "classic/Character_Animation.h"

#include "classic/Character.h"
#include "engine/anim/AnimEventReceiver.h"
#include "engine/anim/AnimatorComponent.h"
#include "engine/anim/ClipLibrary.h"

namespace Classic {

engine::AnimatorControl* Character_Animation::Control() const {
    engine::AnimatorComponent* component = animator.Get();
    return component != nullptr ? &component->Control() : nullptr;
}
void Character_Animation::SetFloat(std::string_view name, float value) {
    if (auto* control = Control()) control->SetFloat(name, value);
}
void Character_Animation::SetBool(std::string_view name, bool value) {
    if (auto* control = Control()) control->SetBool(name, value);
}
bool Character_Animation::GetBool(std::string_view name) const {
    auto* control = Control();
    return control != nullptr && control->GetBool(name);
}
float Character_Animation::GetFloat(std::string_view name) const {
    auto* control = Control();
    return control != nullptr ? control->GetFloat(name) : 0.0f;
}
void Character_Animation::CrossFade(std::string_view state, float duration, int layer) {
    if (auto* control = Control()) control->CrossFade(state, duration, layer);
}
void Character_Animation::SetController(
    std::shared_ptr<const engine::AnimatorController> controller) {
    // A null controller is ignored too, so the current one stays in place.
    if (auto* control = Control(); control != nullptr && controller)
        control->SetController(controller);
}
void Character_Animation::OnStart() {
    engine::AnimatorComponent* component = animator.Get();
    if (component == nullptr) return;
    engine::AnimEventReceiver& events = engine::AnimEventReceiver::Of(component->Object());
    events.Remove(*this);  // a restart must not register twice
    // The character is looked up at each event: it may go before the figure does.
    const auto to = [this](void (Character::*call)()) {
        // `call` is captured by value because the handler outlives this function's locals.
        return [this, call] {
            if (Character* self = character.Get()) (self->*call)();
        };
    };
    // `*this` is the key under which Remove above finds these four entries again.
    events.Add(engine::clip_events::kHolsterEnd, *this, to(&Character::AnimationEndedHolster))
        .Add(engine::clip_events::kMagazine, *this, to(&Character::SetActiveMagazine))
        .Add(engine::clip_events::kReloadEnd, *this, to(&Character::AnimationEndedReload))
        .Add(engine::clip_events::kCanShoot, *this, to(&Character::WeaponCanShoot));
}

}  // namespace Classic

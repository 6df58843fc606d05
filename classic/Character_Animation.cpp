#include "classic/Character_Animation.h"

#include "classic/Character.h"
#include "engine/anim/AnimEventReceiver.h"
#include "engine/anim/AnimatorComponent.h"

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
    if (auto* control = Control(); control != nullptr && controller)
        control->SetController(controller);
}
void Character_Animation::OnStart() {
}

}  // namespace Classic

#include "engine/ui/Toggle.h"

#include "engine/core/GameObject.h"

namespace engine {

void Toggle::SetIsOnWithoutNotify(bool on) {
    isOn_ = on;
    ShowCheckmark();
}

void Toggle::SetIsOn(bool on) {
    if (on == isOn_) return;
    SetIsOnWithoutNotify(on);
    if (on) {
        if (ToggleGroup* owner = group.Get()) owner->TurnOthersOff(*this);
    }
    onValueChanged.Invoke(on);
}

void Toggle::OnPointerClick(const PointerEvent&) {
    if (!IsInteractable()) return;
    const ToggleGroup* owner = group.Get();
    if (isOn_ && owner != nullptr && !owner->allowSwitchOff) return;
    SetIsOn(!isOn_);
}

void Toggle::ShowCheckmark() {
    if (GameObject* mark = checkmark.Get()) mark->SetActive(isOn_);
}

}  // namespace engine

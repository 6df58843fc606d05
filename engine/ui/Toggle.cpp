/*
 * Routes clicks and code through Set, which updates the checkmark, the toggle's group and
 * listeners in that order.
 */
#include "engine/ui/Toggle.h"

#include "engine/core/GameObject.h"

namespace engine {

void Toggle::SetIsOnWithoutNotify(bool on) {
    Set(on, false);
}

void Toggle::SetIsOn(bool on) {
    Set(on, true);
}

void Toggle::Set(bool on, bool notify) {
    const bool changed = on != isOn_;
    // A quiet set to the same state still goes on to refresh the checkmark.
    if (!changed && notify) return;
    isOn_ = on;
    ShowCheckmark();
    if (!changed) return;
    // The group's rule holds either way; without notification the others go quietly too.
    if (on) {
        if (ToggleGroup* owner = group.Get()) owner->TurnOthersOff(*this, notify);
    }
    if (notify) onValueChanged.Invoke(on);
}

void Toggle::OnPointerClick(const PointerEvent&) {
    if (!IsInteractable()) return;
    const ToggleGroup* owner = group.Get();
    // A click cannot turn off the toggle that is on unless its group allows it.
    if (isOn_ && owner != nullptr && !owner->allowSwitchOff) return;
    SetIsOn(!isOn_);
}

void Toggle::ShowCheckmark() {
    if (GameObject* mark = checkmark.Get()) mark->SetActive(isOn_);
}

}  // namespace engine

/*
 * Tracks which pointers hold a control, by id, so with two fingers down it stays pressed until
 * both lift or cancel.
 */
#include "engine/ui/Selectable.h"

#include <algorithm>

namespace engine {

Color Selectable::CurrentTint() const {
    // Reads only the flag, which wins over a press.
    if (!interactable) return disabledTint;
    return IsPressed() ? pressedTint : normalTint;
}

void Selectable::OnPointerDown(const PointerEvent& event) {
    if (IsInteractable()) pressedBy_.push_back(event.pointerId);
}

void Selectable::OnPointerUp(const PointerEvent& event) {
    std::erase(pressedBy_, event.pointerId);
}

void Selectable::OnPointerCancel(const PointerEvent& event) {
    std::erase(pressedBy_, event.pointerId);
}

}  // namespace engine

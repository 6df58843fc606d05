/*
 * Turns pointer presses into press and release events, with held_ dropping a second release.
 */
#include "city/HoldButton.h"

namespace Tarnok {

void HoldButton::OnPointerDown(const engine::PointerEvent&) {
    held_ = true;
    pressEvent.Invoke();
}

void HoldButton::Release() {
    if (!held_) return;
    // Cleared before the event, so a listener that disables the button causes no second release.
    held_ = false;
    releaseEvent.Invoke();
}

}  // namespace Tarnok

/*
 * Turns the screen position of one owning pointer into stick axes. A press claims the stick and,
 * like each later drag of that pointer, goes through Follow, which places the handle and sets the
 * axes; lift, cancel and disabling end in Release. Centre, radius and scale are read from the base
 * rectangle on each call, so the stick keeps up with layout changes.
 */
#include "engine/ui/VirtualJoystick.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"

namespace engine {

const UiRect* VirtualJoystick::Base() const {
    if (const UiRect* rect = background.Get()) return rect;
    return Get<UiRect>();
}

float VirtualJoystick::Radius() const {
    if (radius > 0.0f) return radius;
    const UiRect* base = Base();
    if (base == nullptr) return 1.0f;
    const glm::vec2 size = base->ActualSize();
    // A 200 by 160 background gives 80. The small floor keeps Follow from dividing by zero when
    // the rectangle has no size.
    return std::max(1e-3f, std::min(size.x, size.y) * 0.5f);
}

glm::vec2 VirtualJoystick::CentreOnScreen() const {
    const UiRect* base = Base();
    return base != nullptr ? base->ScreenRect().Centre() : glm::vec2(0.0f);
}

float VirtualJoystick::ScreenScale() const {
    const UiRect* base = Base();
    const float scale = base != nullptr ? std::abs(base->Placement().scale.x) : 1.0f;
    // Follow divides by this, so a background scaled to zero counts as 1.
    return scale > 0.0f ? scale : 1.0f;
}

glm::vec2 VirtualJoystick::ScreenPointFor(glm::vec2 axes) const {
    const float magnitude = std::min(1.0f, glm::length(axes));
    if (magnitude <= 0.0f) return CentreOnScreen();
    const float dead = std::clamp(deadZone, 0.0f, 0.999f);
    // The inverse of the dead zone step in Follow: with a dead zone of 0.1, a magnitude of 0.5
    // needs a reach of 0.1 + 0.5 * 0.9 = 0.55.
    const float reach = dead + magnitude * (1.0f - dead);
    return CentreOnScreen() + axes / glm::length(axes) * reach * Radius() * ScreenScale();
}

void VirtualJoystick::OnPointerDown(const PointerEvent& event) {
    if (held_) return;  // another finger owns the stick
    held_ = true;
    pointerId_ = event.pointerId;
    if (mode == JoystickMode::Floating) {
        if (UiRect* base = background.Get()) {
            // Saved before the jump, as Release puts it back. The joystick's own rectangle is not
            // moved when `background` is null.
            restPosition_ = base->position;
            base->SetScreenPosition(event.position);
        }
    }
    // Listeners run before the first Follow, so they see the stick held with its axes still 0.
    onPressed.Invoke();
    Follow(event.position);
}

void VirtualJoystick::OnDrag(const PointerEvent& event) {
    if (held_ && event.pointerId == pointerId_) Follow(event.position);
}

void VirtualJoystick::OnPointerUp(const PointerEvent& event) {
    if (held_ && event.pointerId == pointerId_) Release(true);
}

void VirtualJoystick::OnPointerCancel(const PointerEvent& event) {
    if (held_ && event.pointerId == pointerId_) Release(true);
}

void VirtualJoystick::OnDisabled() {
    Release(false);
}

void VirtualJoystick::Follow(glm::vec2 screenPoint) {
    const float r = Radius();
    glm::vec2 offset = (screenPoint - CentreOnScreen()) / ScreenScale();
    const float length = glm::length(offset);
    // Past the rim the handle keeps its direction: with a radius of 80, an offset of (120, 0)
    // becomes (80, 0).
    if (length > r) offset *= r / length;
    if (UiRect* knob = handle.Get()) knob->position = offset;

    const float magnitude = std::min(1.0f, length / r);
    // Capped below 1 so that the divisor 1 - dead stays above zero.
    const float dead = std::clamp(deadZone, 0.0f, 0.999f);
    // The length test matters when the dead zone is 0: a finger exactly on the centre has no
    // direction to normalise.
    if (magnitude <= dead || length <= 0.0f) {
        axes_ = glm::vec2(0.0f);
        return;
    }
    axes_ = offset / glm::length(offset) * ((magnitude - dead) / (1.0f - dead));
}

void VirtualJoystick::Release(bool notify) {
    // Disabling an idle stick stops here; otherwise a floating background would be moved to a rest
    // position that no current press had saved.
    if (!held_) return;
    held_ = false;
    axes_ = glm::vec2(0.0f);
    if (UiRect* knob = handle.Get()) knob->position = glm::vec2(0.0f);
    if (mode == JoystickMode::Floating) {
        if (UiRect* base = background.Get()) base->position = restPosition_;
    }
    // Runs last, so listeners already read the stick as free, with zero axes and the handle
    // centred.
    if (notify) onReleased.Invoke();
}

}  // namespace engine

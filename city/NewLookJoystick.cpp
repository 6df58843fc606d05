/*
 * Turns pointer events into a look vector per frame: the handlers record positions and flags and
 * clear input, and OnFrame converts the gap between touch and delta into input.
 */
#include "city/NewLookJoystick.h"

#include <cmath>
#include <glm/geometric.hpp>

namespace Tarnok {
namespace {

bool Finite(glm::vec2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}

}  // namespace

void NewLookJoystick::OnPointerDown(const engine::PointerEvent& event) {
    if (touched || !Finite(event.position)) return;
    touched = true;
    pointer_Id = event.pointerId;
    // Both points start equal, so the press itself turns nothing.
    delta = touch = event.position;
    input = glm::vec2(0.0f);
    drag = true;
}

void NewLookJoystick::OnDrag(const engine::PointerEvent& event) {
    if (!touched || !Finite(event.position)) return;
    drag = true;
    touch = event.position;
}

void NewLookJoystick::OnPointerUp(const engine::PointerEvent& event) {
    if (event.pointerId != pointer_Id) return;
    touched = false;
    input = glm::vec2(0.0f);
}

void NewLookJoystick::OnPointerCancel(const engine::PointerEvent&) {
    touched = false;
    input = glm::vec2(0.0f);
}

void NewLookJoystick::OnFrame() {
    if (!drag) {
        input = glm::vec2(0.0f);
        return;
    }
    const glm::vec2 b = touch - delta;
    const float length = glm::length(b);
    // delta stays put here, so moves below one pixel add up.
    if (length < 1.0f) {
        input = b / 10.0f;
        drag = false;
        return;
    }
    // A move of (6, 8) has length 10 and reads (0.6, 0.8); (30, 40) reads the same.
    input = length <= 10.0f ? b / 10.0f : b / length;
    delta = touch;
}

}  // namespace Tarnok

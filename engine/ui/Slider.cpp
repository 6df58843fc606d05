/*
 * Keeps a value inside a range and mirrors it in the fill and handle anchors. Presses and drags
 * become a fraction of the rectangle's width, then pass through SetNormalizedValue and SetValue to
 * Clamped, so input and code obey the same limits. The event runs last, once value and visuals
 * agree.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"

namespace engine {

float Slider::Clamped(float value) const {
    // NaN would pass through the clamp unchanged, so it becomes the minimum.
    if (std::isnan(value)) value = min_;
    float out = std::clamp(value, min_, max_);
    // Rounding can leave the range: with 0.4..2.6, 2.6 rounds to 3 and is brought back to 2.
    if (wholeNumbers) out = std::clamp(std::round(out), std::ceil(min_), std::floor(max_));
    return out;
}

void Slider::SetRange(float min, float max) {
    min_ = std::min(min, max);
    max_ = std::max(min, max);
    SetValue(value_);
    UpdateVisuals();
}

void Slider::SetValueWithoutNotify(float value) {
    value_ = Clamped(value);
    // Runs even for an unchanged value, because a new range moves the handle: 5 sits at 0.5 in
    // 0..10 but at 0.25 in 0..20.
    UpdateVisuals();
}

void Slider::SetValue(float value) {
    const float before = value_;
    SetValueWithoutNotify(value);
    if (value_ != before) onValueChanged.Invoke(value_);
}

float Slider::NormalizedValue() const {
    return max_ > min_ ? (value_ - min_) / (max_ - min_) : 0.0f;
}

void Slider::SetNormalizedValue(float normalized) {
    SetValue(min_ + (max_ - min_) * std::clamp(normalized, 0.0f, 1.0f));
}

void Slider::OnPointerDown(const PointerEvent& event) {
    Selectable::OnPointerDown(event);
    if (IsInteractable()) FollowPointer(event.position);
}

void Slider::OnDrag(const PointerEvent& event) {
    if (IsInteractable()) FollowPointer(event.position);
}

void Slider::FollowPointer(glm::vec2 screenPoint) {
    const UiRect* rect = Get<UiRect>();
    if (rect == nullptr) return;
    const UiBounds screen = rect->ScreenRect();
    const float width = screen.Size().x;
    if (width <= 0.0f) return;
    SetNormalizedValue((screenPoint.x - screen.min.x) / width);
}

void Slider::UpdateVisuals() {
    const float t = NormalizedValue();
    if (UiRect* fill = fillRect.Get()) {
        fill->anchorMin.x = 0.0f;
        fill->anchorMax.x = t;
    }
    if (UiRect* handle = handleRect.Get()) handle->anchorMin.x = handle->anchorMax.x = t;
}

}  // namespace engine

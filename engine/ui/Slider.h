#pragma once
// Slider: a value between a minimum and a maximum (0..1 unless set; the lab's test sliders use
// 0..100), set by pressing or dragging along the slider's rectangle from left (minimum) to right
// (maximum), or from code. The value is always kept within the range (and rounded with
// wholeNumbers); every change runs onValueChanged with the new value, a set that changes nothing
// runs nothing. `fillRect` (stretched from the left to the value) and `handleRect` (anchored at
// the value) are optional visuals.

#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"
#include "engine/ui/UiRect.h"

namespace engine {

class Slider final : public ComponentOf<Slider, Selectable>, public DragListener {
public:
    Ref<UiRect> fillRect;
    Ref<UiRect> handleRect;
    bool wholeNumbers = false;
    UiEvent<float> onValueChanged;

    float Min() const { return min_; }
    float Max() const { return max_; }
    /// A reversed range is put in order; the value is brought back into it (with an event
    /// when it moves).
    void SetRange(float min, float max);
    float Value() const { return value_; }
    void SetValue(float value);
    void SetValueWithoutNotify(float value);
    /// 0 at the minimum, 1 at the maximum.
    float NormalizedValue() const;
    void SetNormalizedValue(float normalized);

    void OnCreated() override { UpdateVisuals(); }
    void OnPointerDown(const PointerEvent& event) override;
    void OnDrag(const PointerEvent& event) override;

private:
    float Clamped(float value) const;
    void FollowPointer(glm::vec2 screenPoint);
    void UpdateVisuals();

    float min_ = 0.0f;
    float max_ = 1.0f;
    float value_ = 0.0f;
};

}  // namespace engine

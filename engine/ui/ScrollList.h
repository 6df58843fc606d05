#pragma once
// ScrollList: a viewport (its own rectangle) over a larger `content` rectangle that a finger drags
// along the enabled axes. Positions are normalised: horizontal 0 puts the content's left edge at
// the viewport's left, 1 its right edge at the viewport's right; vertical 0 is the bottom edge,
// 1 the top. Content no larger than the viewport stays at 0. Children are drawn and hit only
// inside the viewport. A drag that starts on a button inside the list scrolls once it has moved
// UiSystem::dragThreshold pixels, and the button's click is then dropped.

#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/UiEvent.h"
#include "engine/ui/UiRect.h"

namespace engine {

class ScrollList final : public ComponentOf<ScrollList>, public DragListener {
public:
    ScrollList() { AddKindBits(ui_kind::kScrollList); }
    Ref<UiRect> content;
    bool horizontal = true;
    bool vertical = false;
    bool clipsChildren = true;
    /// Runs with (horizontal, vertical) positions whenever either changes.
    UiEvent<glm::vec2> onValueChanged;

    float HorizontalPosition() const { return Position(0); }
    void SetHorizontalPosition(float normalized) { SetPosition(0, normalized); }
    float VerticalPosition() const { return Position(1); }
    void SetVerticalPosition(float normalized) { SetPosition(1, normalized); }

    void OnDrag(const PointerEvent& event) override;

private:
    float Position(int axis) const;
    void SetPosition(int axis, float normalized);
    /// Viewport and content bounds in this object's local units; false without content.
    bool Bounds(UiBounds& viewport, UiBounds& contentBounds) const;
    void Shift(int axis, float localUnits);
};

}  // namespace engine

/*
 * Scrolls by moving the content rectangle; no scroll position is stored, it is worked out from the
 * bounds each time it is read. Bounds brings viewport and content into the list's local units, the
 * setters and OnDrag compute a clamped target there, and Shift applies the difference. The event
 * fires after the move, and only if a position really changed.
 */
#include "engine/ui/ScrollList.h"

#include <algorithm>

#include "engine/core/GameObject.h"

namespace engine {

bool ScrollList::Bounds(UiBounds& viewport, UiBounds& contentBounds) const {
    const UiRect* own = Get<UiRect>();
    const UiRect* inner = content.Get();
    if (own == nullptr || inner == nullptr) return false;
    viewport = own->LocalRect();
    contentBounds = inner->BoundsIn(*own);
    return true;
}

float ScrollList::Position(int axis) const {
    UiBounds viewport, inner;
    if (!Bounds(viewport, inner)) return 0.0f;
    const float range = inner.Size()[axis] - viewport.Size()[axis];
    if (range <= 0.0f) return 0.0f;
    // With a viewport 0..100 and content 300 wide starting at -50, the range is 200 and the
    // position 50 / 200 = 0.25.
    return std::clamp((viewport.min[axis] - inner.min[axis]) / range, 0.0f, 1.0f);
}

void ScrollList::Shift(int axis, float localUnits) {
    UiRect* inner = content.Get();
    const UiRect* own = Get<UiRect>();
    if (inner == nullptr || own == nullptr || localUnits == 0.0f) return;
    glm::vec2 screen = inner->ScreenPosition();
    // The content is moved in screen space, so local units are scaled to pixels first.
    screen[axis] += localUnits * own->Placement().scale[axis];
    inner->SetScreenPosition(screen);
}

void ScrollList::SetPosition(int axis, float normalized) {
    UiBounds viewport, inner;
    if (!Bounds(viewport, inner)) return;
    const glm::vec2 before{HorizontalPosition(), VerticalPosition()};
    // Content smaller than the viewport gets range 0, which pins it to the left or bottom edge.
    const float range = std::max(0.0f, inner.Size()[axis] - viewport.Size()[axis]);
    const float wantedMin = viewport.min[axis] - std::clamp(normalized, 0.0f, 1.0f) * range;
    Shift(axis, wantedMin - inner.min[axis]);
    const glm::vec2 after{HorizontalPosition(), VerticalPosition()};
    if (after != before) onValueChanged.Invoke(after);
}

void ScrollList::OnDrag(const PointerEvent& event) {
    const UiRect* own = Get<UiRect>();
    UiBounds viewport, inner;
    if (own == nullptr || !Bounds(viewport, inner)) return;
    const glm::vec2 before{HorizontalPosition(), VerticalPosition()};
    const glm::vec2 scale = own->Placement().scale;
    for (int axis = 0; axis < 2; ++axis) {
        if ((axis == 0 && !horizontal) || (axis == 1 && !vertical) || scale[axis] == 0.0f) continue;
        // The content follows the finger, but never past its ends.
        const float range = std::max(0.0f, inner.Size()[axis] - viewport.Size()[axis]);
        // Content 300 wide in a viewport 0..100 may start anywhere from -200 to 0. At scale 2, a
        // drag of -30 pixels moves it -15 units.
        const float lowest = viewport.min[axis] - range;
        const float wanted = inner.min[axis] + event.delta[axis] / scale[axis];
        Shift(axis, std::clamp(wanted, lowest, viewport.min[axis]) - inner.min[axis]);
    }
    const glm::vec2 after{HorizontalPosition(), VerticalPosition()};
    if (after != before) onValueChanged.Invoke(after);
}

}  // namespace engine

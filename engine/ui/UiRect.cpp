/*
 * Computes placements from the top down: PlacementOf climbs the parents recursively to the root
 * canvas, or to the whole screen when there is none, and ChildPlacement applies anchors, pivot and
 * scale on the way back. Nothing is cached here, so a query sees the current fields and costs a
 * climb up the tree. The setters invert the same formulas, while corners and bounds are derived
 * from the screen rectangle.
 */
#include "engine/ui/UiRect.h"

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"

namespace engine {

namespace {

UiPlacement WholeScreen(const GameObject& object) {
    // Without a canvas: lay out against the screen at one pixel per unit.
    UiPlacement placement;
    placement.local = {glm::vec2(0.0f), Input::Of(object.OwnerEngine()).ScreenSize()};
    return placement;
}

/// The canvas that roots the layout of `object`: the topmost one among it and its parents.
Canvas* RootCanvas(const GameObject& object) {
    Canvas* found = nullptr;
    // The climb does not stop at the first canvas, because a nested one is laid out inside a
    // canvas further up.
    for (const GameObject* node = &object; node != nullptr; node = node->Parent()) {
        if (Canvas* canvas = node->Get<Canvas>()) found = canvas;
    }
    return found;
}

UiPlacement ParentPlacement(const GameObject& object) {
    return object.Parent() != nullptr ? UiRect::PlacementOf(*object.Parent()) : WholeScreen(object);
}

}  // namespace

void UiRect::FillParent() {
    anchorMin = glm::vec2(0.0f);
    anchorMax = glm::vec2(1.0f);
    position = glm::vec2(0.0f);
    size = glm::vec2(0.0f);
}

UiBounds UiRect::LocalRect() const {
    return Placement().local;
}

void UiRect::SetActualSize(glm::vec2 actual) {
    const UiPlacement parent = ParentPlacement(Object());
    // Inverts the `ownSize` formula of ChildPlacement: with anchors 0 and 1 in a parent 400 wide,
    // an actual width of 300 gives a size of -100.
    size = actual - (anchorMax - anchorMin) * parent.local.Size();
}

UiPlacement UiRect::ChildPlacement(const UiPlacement& parent, const UiRect& rect,
                                   glm::vec2 localScale) {
    // On one axis: a parent spanning 0 to 400, anchors 0 and 1, size -100, pivot 0.5 and position
    // 10 give a width of 300, a pivot at 210 and local bounds of -150 to 150.
    const glm::vec2 parentSize = parent.local.Size();
    const glm::vec2 boxMin = parent.local.min + parentSize * rect.anchorMin;
    const glm::vec2 boxMax = parent.local.min + parentSize * rect.anchorMax;
    const glm::vec2 ownSize = (boxMax - boxMin) + rect.size;
    const glm::vec2 reference = boxMin + (boxMax - boxMin) * rect.pivot;
    const glm::vec2 pivotInParent = reference + rect.position;

    UiPlacement out;
    out.offset = parent.ToScreen(pivotInParent);
    out.scale = parent.scale * localScale;
    out.local = {-rect.pivot * ownSize, (glm::vec2(1.0f) - rect.pivot) * ownSize};
    return out;
}

UiPlacement UiRect::PlacementOf(const GameObject& object) {
    // The root canvas takes the whole screen; nested canvases lay out like any rectangle.
    if (const Canvas* canvas = object.Get<Canvas>(); canvas != nullptr) {
        const GameObject* above = object.Parent();
        if (above == nullptr || RootCanvas(*above) == nullptr) return canvas->Placement();
    }
    const UiPlacement parent = ParentPlacement(object);
    const UiRect* rect = object.Get<UiRect>();
    if (rect == nullptr) return parent;
    const glm::vec3 scale = object.LocalScale();
    return ChildPlacement(parent, *rect, {scale.x, scale.y});
}

UiPlacement UiRect::Placement() const {
    return PlacementOf(Object());
}

void UiRect::SetScreenPosition(glm::vec2 screenPoint) {
    const UiPlacement current = Placement();
    const UiPlacement parent = ParentPlacement(Object());
    // `position` is measured in the parent's units, so the screen distance is divided by the
    // parent's scale and not by this rectangle's own: at scale 2, 30 pixels become 15 units. An
    // axis with zero scale stays where it is.
    glm::vec2 moved{0.0f};
    if (parent.scale.x != 0.0f) moved.x = (screenPoint.x - current.offset.x) / parent.scale.x;
    if (parent.scale.y != 0.0f) moved.y = (screenPoint.y - current.offset.y) / parent.scale.y;
    position += moved;
}

std::array<glm::vec3, 4> UiRect::WorldCorners() const {
    const UiBounds screen = ScreenRect();
    const glm::vec2 corners[4] = {
        screen.min, {screen.min.x, screen.max.y}, screen.max, {screen.max.x, screen.min.y}};
    std::array<glm::vec3, 4> out{};
    const Canvas* canvas = OwningCanvas();
    for (int i = 0; i < 4; ++i) {
        out[static_cast<std::size_t>(i)] = canvas != nullptr
                                               ? canvas->ScreenToWorld(corners[i])
                                               : glm::vec3(corners[i].x, corners[i].y, 0.0f);
    }
    return out;
}

UiBounds UiRect::BoundsIn(const UiRect& other) const {
    const UiBounds screen = ScreenRect();
    const UiPlacement into = other.Placement();
    // A negative scale in `other` would swap the corners; FromPoints puts them back in order.
    return UiBounds::FromPoints(into.ToLocal(screen.min), into.ToLocal(screen.max));
}

Canvas* UiRect::OwningCanvas() const {
    return RootCanvas(Object());
}

}  // namespace engine

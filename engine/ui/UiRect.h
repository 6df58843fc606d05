#pragma once
// UiRect: where a widget sits inside its parent's rectangle. Anchors (0..1 of the parent, per
// axis; (0,0) bottom-left, (1,1) top-right) mark a box in the parent; the rectangle's size is
// that box's size plus `size`, and its pivot (0..1 of itself) sits `position` canvas units away
// from the point of the anchor box that the pivot marks. With anchorMin == anchorMax, `size` is
// simply the size and `position` the pivot's offset from the anchor point.
//
// The object's local scale scales the rectangle (and its children) about the pivot; its local
// position and rotation play no part in the layout. An object without a UiRect under a canvas
// takes its parent's rectangle. The root of it all is the Canvas (see Canvas.h); a UiRect with
// no canvas above it lays out against the whole screen at scale 1.
//
// Screen points are pixels with the origin at the bottom-left, +y up; local points are canvas
// units from the pivot, +y up.

#include <array>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/ui/UiGeometry.h"

namespace engine {

class Canvas;
class GameObject;

class UiRect final : public ComponentOf<UiRect> {
public:
    UiRect() { AddKindBits(ui_kind::kRect); }
    glm::vec2 anchorMin{0.5f};
    glm::vec2 anchorMax{0.5f};
    glm::vec2 pivot{0.5f};
    glm::vec2 position{0.0f};
    glm::vec2 size{100.0f, 100.0f};

    /// Anchors at one point (both), e.g. {0, 1} for the top-left corner.
    void SetAnchor(glm::vec2 anchor) { anchorMin = anchorMax = anchor; }
    /// Fills the parent, inset by nothing.
    void FillParent();
    /// Sets `size` so that the rectangle measures `actual` whatever its anchors.
    void SetActualSize(glm::vec2 actual);

    /// The rectangle in its own local units (pivot at the origin).
    UiBounds LocalRect() const;
    glm::vec2 ActualSize() const { return LocalRect().Size(); }
    UiPlacement Placement() const;
    /// The rectangle on the screen.
    UiBounds ScreenRect() const { return Placement().Screen(); }
    /// The pivot's screen point.
    glm::vec2 ScreenPosition() const { return Placement().offset; }
    /// Moves the rectangle (through `position`) so that its pivot lands on `screenPoint`.
    void SetScreenPosition(glm::vec2 screenPoint);

    /// Corners in the canvas's world space, in the order bottom-left, top-left, top-right,
    /// bottom-right. For an overlay canvas they are screen points with z = 0; for a camera
    /// canvas they lie on its camera plane.
    std::array<glm::vec3, 4> WorldCorners() const;
    glm::vec2 ScreenToLocal(glm::vec2 screenPoint) const {
        return Placement().ToLocal(screenPoint);
    }
    glm::vec2 LocalToScreen(glm::vec2 localPoint) const { return Placement().ToScreen(localPoint); }
    bool ContainsScreenPoint(glm::vec2 screenPoint) const {
        return ScreenRect().Contains(screenPoint);
    }
    /// This rectangle's bounds in the local units of `other` (e.g. a hole cut where a target
    /// sits).
    UiBounds BoundsIn(const UiRect& other) const;

    /// The canvas this rectangle is laid out on (the topmost Canvas above it), or null.
    Canvas* OwningCanvas() const;

    /// Placement of any object of a UI tree (with or without a UiRect).
    static UiPlacement PlacementOf(const GameObject& object);
    /// The placement a child with `rect` gets inside a parent placed at `parent`, scaled by
    /// the child's local scale.
    static UiPlacement ChildPlacement(const UiPlacement& parent, const UiRect& rect,
                                      glm::vec2 localScale);
};

}  // namespace engine

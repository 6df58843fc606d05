#pragma once
// Plain 2D geometry of the UI toolkit. UiBounds is an axis-aligned box; UiPlacement maps a
// rectangle's local space (canvas units, origin at its pivot, +y up) to screen points (pixels,
// origin at the bottom-left of the screen, +y up): screen = offset + scale * local. UiRect
// computes placements; hit testing and drawing read them.

#include <algorithm>
#include <cstdint>
#include <glm/common.hpp>
#include <glm/vec2.hpp>

namespace engine {

/// Component::KindBits of the UI's families: the walk and the hit test tell them apart by these.
namespace ui_kind {
constexpr std::uint8_t kRect = 1;
constexpr std::uint8_t kGraphic = 2;
constexpr std::uint8_t kScrollList = 4;
}  // namespace ui_kind

struct UiBounds {
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};

    static UiBounds FromPoints(glm::vec2 a, glm::vec2 b) {
        return {glm::min(a, b), glm::max(a, b)};
    }
    glm::vec2 Size() const { return max - min; }
    glm::vec2 Centre() const { return (min + max) * 0.5f; }
    /// Edges included.
    bool Contains(glm::vec2 point) const {
        return point.x >= min.x && point.x <= max.x && point.y >= min.y && point.y <= max.y;
    }
    /// The overlap of two boxes (empty-sized when they do not meet).
    UiBounds Intersect(const UiBounds& other) const {
        UiBounds out{glm::max(min, other.min), glm::min(max, other.max)};
        out.max = glm::max(out.max, out.min);
        return out;
    }
    bool operator==(const UiBounds&) const = default;
};

struct UiPlacement {
    glm::vec2 offset{0.0f};  ///< screen point of the local origin (the pivot)
    glm::vec2 scale{1.0f};   ///< screen pixels per local unit, per axis
    UiBounds local{};        ///< the rectangle in local units

    glm::vec2 ToScreen(glm::vec2 localPoint) const { return offset + scale * localPoint; }
    /// A zero scale maps every screen point to the local origin.
    glm::vec2 ToLocal(glm::vec2 screenPoint) const {
        glm::vec2 out{0.0f};
        if (scale.x != 0.0f) out.x = (screenPoint.x - offset.x) / scale.x;
        if (scale.y != 0.0f) out.y = (screenPoint.y - offset.y) / scale.y;
        return out;
    }
    UiBounds Screen() const {
        return UiBounds::FromPoints(ToScreen(local.min), ToScreen(local.max));
    }
};

}  // namespace engine

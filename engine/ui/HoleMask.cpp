/*
 * Shades a rectangle except for a hole over the target, and refuses rays outside that hole.
 * Drawing and ray tests both recompute it through HoleOnScreen, so they agree.
 */
#include "engine/ui/HoleMask.h"

#include "engine/core/GameObject.h"

namespace engine {

std::optional<UiBounds> HoleMask::HoleOnScreen() const {
    const UiRect* hole = target.Get();
    const UiRect* own = Get<UiRect>();
    if (hole == nullptr) return std::nullopt;
    const UiBounds screen = hole->ScreenRect();
    if (own == nullptr) return screen;
    return screen.Intersect(own->ScreenRect());
}

bool HoleMask::AcceptsRay(glm::vec2 screenPoint) const {
    const std::optional<UiBounds> hole = HoleOnScreen();
    return !hole || !hole->Contains(screenPoint);
}

void HoleMask::Draw(UiDrawList& list, const UiPlacement& placement) const {
    const UiBounds all = placement.Screen();
    const Color shade = DrawColor();
    const std::optional<UiBounds> hole = HoleOnScreen();
    if (!hole) {
        list.AddQuad(all, shade);
        return;
    }
    // Four bands around the hole: below, above, then left and right of it.
    const UiBounds h = *hole;
    // The side bands span only the hole's height, so no band overlaps another and a translucent
    // shade is not laid down twice. AddQuad drops bands left without area.
    list.AddQuad({all.min, {all.max.x, h.min.y}}, shade);
    list.AddQuad({{all.min.x, h.max.y}, all.max}, shade);
    list.AddQuad({{all.min.x, h.min.y}, {h.min.x, h.max.y}}, shade);
    list.AddQuad({{h.max.x, h.min.y}, {all.max.x, h.max.y}}, shade);
}

}  // namespace engine

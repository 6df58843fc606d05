#pragma once
// HoleMask: a cover over its rectangle with a rectangular hole where `target` sits (a guide that
// lets the player touch one control only). It draws its colour everywhere except the hole, and
// as a ray filter it stops every pointer on its area except inside the hole, where pointers pass
// to whatever lies below. Without a target (or with a dead one) there is no hole: every pointer
// over the mask stops. The hole follows the target each time it is drawn or asked.

#include <optional>

#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/UiRect.h"

namespace engine {

class HoleMask final : public ComponentOf<HoleMask, Graphic>, public RayFilter {
public:
    HoleMask() { color = {0.0f, 0.0f, 0.0f, 0.6f}; }

    Ref<UiRect> target;

    /// The hole on the screen: the target's screen rectangle cut to the mask's; none without a
    /// target.
    std::optional<UiBounds> HoleOnScreen() const;

    bool AcceptsRay(glm::vec2 screenPoint) const override;
    void Draw(UiDrawList& list, const UiPlacement& placement) const override;
};

}  // namespace engine

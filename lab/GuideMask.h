#pragma once
// GuideMask: the lab guide's touch mask, over the engine's HoleMask on the same object. It covers
// the screen except for a hole at the target rectangle's bounds; touches pass only inside the
// hole, and with no target every touch stops. GuideMgr points it at each step's target.

#include "engine/core/Component.h"
#include "engine/ui/HoleMask.h"
#include "engine/ui/UiRect.h"

namespace Vesko {

class GuideMask final : public engine::ComponentOf<GuideMask> {
public:
    engine::Ref<engine::HoleMask> mask;

    /// The hole follows `target` (an empty handle: no hole).
    void SetTarget(engine::Ref<engine::UiRect> target);
    engine::Ref<engine::UiRect> Target() const;
    void Show();
    void Hide();
    bool Shown() const;
    /// Finds the HoleMask on the object when none was given.
    void OnCreated() override;
};

}  // namespace Vesko

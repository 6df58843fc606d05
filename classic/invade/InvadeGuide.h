#pragma once
// InvadeGuide: the first-time guide of the Invade battle, while the stored "InvadeGuide" is on.
// Tip 0 (choose a unit, the mask's hole over the first unit button) -> tip 1 when a unit is
// chosen (tap the ground) -> tip 2 when a unit is placed -> tip 3 at the next pointer down on the
// touch surface -> done at the pointer down after that or at "Start" ("InvadeGuide" = 0, tips and
// mask hidden). InvadeMgr, InvadeUIItem and PlacingJoystick advance it through Instance().

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class HoleMask;
class UiRect;
}  // namespace engine

namespace Classic {

struct InvadeGuideRects {
    engine::Ref<engine::UiRect> rect_UIItem;
    engine::Ref<engine::UiRect> rect_Start;
    engine::Ref<engine::UiRect> rect_Touch1;
    engine::Ref<engine::UiRect> rect_Touch2;
};

class InvadeGuide final : public engine::ComponentOf<InvadeGuide> {
public:
    static inline int GuideIndex = -1;
    static inline bool Guiding = false;
    static InvadeGuide* Instance() { return instance.Get(); }

    engine::Ref<engine::HoleMask> mask;
    InvadeGuideRects rects;
    std::vector<engine::ObjectRef> tips;

    /// Starts at tip 0 when the stored guide flag is on; hides everything otherwise.
    void Begin();
    /// Shows only tip `index` and records it.
    void SetGuideTip(int index);
    /// Hides the mask while guiding.
    void GuideClick(engine::GameObject* obj);
    void HideMask();
    /// Ends the guide for good.
    void Complete();

    void OnCreated() override;
    void OnDestroyed() override;

private:
    static inline engine::Ref<InvadeGuide> instance;
};

}  // namespace Classic

#pragma once
// RunGuides and RunRects: the first-run guide of the Run scene: a hole mask over the movement
// stick (tip 0), then the jump button (tip 1), then, from the course's guide point, the shoot
// button (tip 2). The controls report presses with GuideClick (RunGuideTap on the stick and the
// jump button, the look pad's shoot press through RunMgr). The stored "RunGuide" is 1 once the
// guide is done; the course then starts on the tips panel with no mask.
//
// While a step shows (`guiding`) the character does not move and a shoot press is a guide click.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class HoleMask;
class UiRect;
}  // namespace engine

namespace Classic {

struct RunRects {
    engine::Ref<engine::UiRect> joy_Btn;
    engine::Ref<engine::UiRect> jump_Btn;
    engine::Ref<engine::UiRect> shoot_Btn;
};

class RunGuides final : public engine::ComponentOf<RunGuides> {
public:
    enum class Target { Joy, Jump, Shoot };
    static constexpr const char* kStoredKey = "RunGuide";

    static RunGuides* Instance() { return instance.Get(); }
    static inline bool guiding = false;
    static inline int tip_Index = -1;
    /// The stored "RunGuide" is 1.
    static bool GuideDone();
    static void SetGuideDone();

    engine::Ref<engine::HoleMask> mask;
    RunRects runRects;
    std::vector<engine::ObjectRef> runTips;

    /// `control`: "MoveStick" (either form of the stick), "Jump_Btn" or "Shoot_Btn".
    void GuideClick(const std::string& control);
    void SetGuideMask(Target target, int tip);
    void SetGuideTip(int index);
    /// Hides the mask and every tip; the guide waits.
    void HideAll();

    void OnCreated() override;
    void OnDestroyed() override;

private:
    static inline engine::Ref<RunGuides> instance;
};

}  // namespace Classic

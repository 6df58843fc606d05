#pragma once
// GuideMgr (the lab's): the guided first game, eighteen steps through one base monster, one
// fusion and one gas test, with a pointing hand, a tip bubble and a mask that lets one control
// be touched. The console camera starts it at step 0; buttons, taps, the fusion, the stage and
// the gas slider advance it. The step table (hands, bubbles, texts, holes) is data.
//
// An advance counts only from the step it completes: Advance(step) moves to step + 1 only when
// the guide runs and stands at `step`, so a control worked twice (a slider at 100, 99, 100) never
// skips a step. Step 0 advances itself after 2.75 s and step 17 completes the guide after 2 s,
// both on the real clock. The stored "Guided" is on only when it is exactly 1 (default 1).

#include <array>
#include <glm/vec3.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "lab/SceneInstance.h"

namespace Vesko {

class GuideMask;

struct Guide_Rects {
    engine::Ref<engine::UiRect> screen, tablet, monsterList, monster, monsterSuit, capsuleRight,
        capsule_1, capsule_2, tableted, combinButton, adjust, gasSlider, adjustHide;
    static constexpr std::array<std::string_view, 13> kNames = {
        "screen",       "tablet",    "monsterList", "monster",  "monsterSuit",
        "capsuleRight", "capsule_1", "capsule_2",   "tableted", "combinButton",
        "adjust",       "gasSlider", "adjustHide"};
    /// The rectangle of a name; null for an unknown name.
    engine::Ref<engine::UiRect>* ByName(std::string_view name);
};

/// One row of the step table. Rectangle names are Guide_Rects names; empty means none.
struct GuideStep {
    int step = 0;
    std::string hand;
    /// Offsets replace the current ones only when given.
    std::optional<glm::vec3> handOffset;
    std::string tips;
    std::optional<glm::vec3> tipsOffset;
    std::string text;
    /// The hole's rectangle; empty with maskHidden false: no hole (every touch stops).
    std::string mask;
    bool maskHidden = false;
    /// What completes the step (for people and for the step-table test).
    std::string advancedBy;
};

class GuideMgr final : public engine::ComponentOf<GuideMgr>, public SceneInstance<GuideMgr> {
public:
    static constexpr int kSteps = 18;
    static constexpr double kFirstStepSeconds = 2.75;
    static constexpr double kLastStepSeconds = 2.0;

    bool skip = false;
    engine::ObjectRef content;
    engine::Ref<engine::Text> text_Tips;
    engine::Ref<engine::UiRect> tips;
    engine::Ref<engine::UiRect> hand;
    engine::Ref<GuideMask> mask;
    Guide_Rects rects;
    glm::vec3 offset_Hand{-70.0f, 20.0f, 0.0f};
    glm::vec3 offset_Tips{-100.0f, 200.0f, 0.0f};
    /// The step table (18 rows), from tables/lab/guide_steps.json.
    std::vector<GuideStep> steps;

    /// The guide runs.
    bool Guided() const { return guided_; }
    int GuideIndex() const { return guideIndex_; }
    /// False without a manager.
    static bool Running();
    /// The instance's step; -1 without a running guide.
    static int Step();
    /// Moves from `step` to step + 1 when the guide runs and stands at `step`; true when it did.
    static bool Advance(int step);

    void Show_Guide(int index);
    void Hide_Guide();
    void Completed_Guide();
    void Set_Hand(engine::Ref<engine::UiRect> rect);
    void Set_Tips(engine::Ref<engine::UiRect> rect, const std::string& msg);
    /// The rectangle's bottom-right corner on the screen (through the camera of a camera canvas).
    glm::vec3 GetCornerScreenPos(const engine::UiRect& rect) const;

    /// Reads "Guided" (and skip) and hides the layer when the guide does not run.
    void OnCreated() override;

private:
    engine::Routine AfterSeconds(double seconds, int step);
    bool guided_ = false;
    int guideIndex_ = 0;
    engine::RoutineHandle timer_;
};

}  // namespace Vesko

#pragma once
// NewGuideMgr: the match's step-by-step tutorial. One per match scene (Instance() is the live
// one). A dark overlay with a hole (NewGuideMask) highlights one control per step, a hand and a
// tip box sit at its bottom-right corner, and a step may hide every HUD control but one. The
// gameplay calls NextStep (through Advance) when the player did what the step asks: choosing a
// box entry, placing, dropping a carried unit, every hammer swing, the weapon and box buttons,
// the box's close and guide buttons.
//
// The statics Guided and MoveDisabled also silence the gravity tool's aim notices. Completion
// is stored per mode ("CityGuided", "BurstGuided": 1 = still to show), so the tutorial runs once
// per install unless `skip`; leaving the match mid-way leaves the flag at 1. A stored flag other
// than 0 or 1 warns and counts as 1. City ends after its last step; Burst shows its closing
// panel after the last step and ends on the next NextStep. Steps past the end end the tutorial.

#include <array>
#include <functional>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <string>
#include <vector>

#include "city/GuideParme.h"
#include "engine/core/Component.h"

namespace engine {
class Text;
class UiRect;
}  // namespace engine

namespace Tarnok {

class NewGuideMask;

enum class GuideType { CityMode = 0, BurstMode = 1 };

class NewGuideMgr final : public engine::ComponentOf<NewGuideMgr> {
public:
    /// The tutorial is running.
    static inline bool Guided = false;
    /// A step hides the controls.
    static inline bool MoveDisabled = false;

    static NewGuideMgr* Instance() { return instance.Get(); }

    bool skip = false;
    GuideType type = GuideType::CityMode;
    engine::Ref<NewGuideMask> mask;
    engine::ObjectRef hand;
    engine::Ref<engine::UiRect> tips;
    engine::Ref<engine::Text> tipsText;
    engine::ObjectRef guideStart;
    engine::ObjectRef guideEnd;
    engine::ObjectRef guideNext;
    std::vector<GuideParme> parmes;
    std::vector<engine::ObjectRef> controls;
    int guideIndex = 0;
    std::array<glm::vec3, 4> corners{};
    /// The player's view angle (PlayerController::SetViewAngle), for the Burst intro.
    std::function<void(float, float)> setViewAngle;

    /// Advances the running tutorial (no-op while not Guided or without a manager).
    static void Advance();

    /// The start: hides the panels and the overlay and reads the stored flag. Runs once, at the
    /// first frame or at the first GuideInit, whichever comes first.
    void Begin();
    /// Shows the intro panel (Burst also turns the player's view to −30°, 7°).
    void GuideInit();
    /// The intro panel's button: hides it and shows step 0.
    void GuideStart();
    void NextStep();
    void Show(int index);
    void Hide();
    void SetGuideTips(const GuideParme& param);
    /// state true shows every control; false shows only the one named `name`.
    void SetControls(bool state, const std::string& name);
    /// The bottom-right corner of `rect` on the screen.
    glm::vec2 GetCornerScreenPos(const engine::UiRect& rect);

    void OnCreated() override { instance = this; }
    void OnStart() override { Begin(); }
    void OnDestroyed() override;

private:
    void SetOverlay(bool shown);
    bool ReadFlag();
    void StoreDone();

    static inline engine::Ref<NewGuideMgr> instance;
    bool begun_ = false;
};

}  // namespace Tarnok

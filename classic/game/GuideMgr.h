#pragma once
// GuideMgr (classic): the first free-roam game's guide, running while the stored "Guide" flag is
// set. It puts a touch mask with a hole on one control at a time, a hand at the control's
// bottom-right corner and one tip panel (tips 0..12). The guided buttons call GuideClick with
// themselves; the gravity and main gun shots call ShotFired. Completion stores Guide = 0.
//
// Click table (name, the tip it must stand at or any, the look held at (pitch, yaw), next mask,
// next tip): Sandbox_Btn@0 -> none, 1; Tips_1 -> paper, 2; Paper -> select, 3;
// "SelectItem (2)"@3 -> close, 4; Close_Btn@4 (7.5, 19) -> shoot, 5; Sandbox_Btn@6 -> allies, 7;
// Allies -> select1, 8; "SelectItem (2)"@8 -> close, 9; Close_Btn@9 (7.5, -19) -> shoot, 10;
// MainGun (0, 0) -> shoot, 12. Shots: gravity at 5 -> sandbox, 6; gravity at 10 -> weapon, 11;
// main gun at 12 -> complete. Anything else changes nothing.

#include <vector>

#include "classic/game/GuideRects.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class GameObject;
class HoleMask;
}  // namespace engine

namespace Classic {

class GuideMgr final : public engine::ComponentOf<GuideMgr> {
public:
    static constexpr int kTipCount = 13;

    engine::Ref<engine::HoleMask> mask;
    engine::ObjectRef hand;
    GuideRects guideRects;
    std::vector<engine::ObjectRef> guideTips;  ///< tip panels by index

    static GuideMgr* Instance() { return instance.Get(); }
    /// Whether the scene's guide is running (false without one).
    static bool Guiding() { return Instance() != nullptr && Instance()->guiding; }
    static int TipIndex() { return Instance() != nullptr ? Instance()->tip_Index : -1; }

    bool guiding = false;
    int tip_Index = -1;  ///< -1 until the guide starts

    void SetGuideMask(engine::Ref<engine::UiRect> target, int tip);
    void SetGuideTip(int index);
    void HideGuideMask();
    void GuideClick(const engine::GameObject& obj);
    /// A weapon shot: `gravity` for the gravity gun, else the main gun.
    void ShotFired(bool gravity);
    void CompleteGuide();
    /// The bottom-right corner of `rect` on the screen.
    static glm::vec2 GetCornerScreenPos(const engine::UiRect& rect);
    /// Sets the tip index itself, without touching the panels (the sandbox clears it to -1
    /// after the guided fight).
    void SetTipIndex(int index) { tip_Index = index; }

    void OnCreated() override;

private:
    static inline engine::Ref<GuideMgr> instance;
};

}  // namespace Classic

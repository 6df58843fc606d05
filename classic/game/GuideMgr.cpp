/*
 * Runs the guide as a small state machine whose state is tip_Index plus the guiding flag.
 * GuideClick advances it on button presses by searching kSteps, and ShotFired advances it on
 * weapon shots. Both move on through SetGuideMask, which places the mask and the hand and then
 * passes the tip to SetGuideTip. CompleteGuide releases the held look and clears the stored flag
 * that ShotFired checks first.
 */
#include "classic/game/GuideMgr.h"

#include <string>

#include "classic/DataMgr.h"
#include "classic/game/PlayerActor.h"
#include "engine/core/GameObject.h"
#include "engine/ui/HoleMask.h"
#include "engine/ui/UiRect.h"

namespace Classic {

namespace {

struct Step {
    const char* name;
    int atTip;  // -1: any tip
    bool holdLook;
    float pitch;
    float yaw;
    // A pointer to member lets the table stay constexpr while the rects live in each GuideMgr;
    // GuideClick joins the two with guideRects.*next.
    engine::Ref<engine::UiRect> GuideRects::*next;  // null: no mask
    int nextTip;
};

// Rows are tried from the top and the first match wins. A name listed twice is told apart by
// atTip: Sandbox_Btn at tip 0 leads to 1, at tip 6 to 7.
constexpr Step kSteps[] = {
    {"Sandbox_Btn", 0, false, 0, 0, nullptr, 1},
    {"Tips_1", -1, false, 0, 0, &GuideRects::paper_Btn, 2},
    {"Paper", -1, false, 0, 0, &GuideRects::select_Btn, 3},
    {"SelectItem (2)", 3, false, 0, 0, &GuideRects::sandbox_Close, 4},
    {"Close_Btn", 4, true, 7.5f, 19.0f, &GuideRects::shoot_Btn, 5},
    {"Sandbox_Btn", 6, false, 0, 0, &GuideRects::allies_Btn, 7},
    {"Allies", -1, false, 0, 0, &GuideRects::select1_Btn, 8},
    {"SelectItem (2)", 8, false, 0, 0, &GuideRects::sandbox_Close, 9},
    {"Close_Btn", 9, true, 7.5f, -19.0f, &GuideRects::shoot_Btn, 10},
    {"MainGun", -1, true, 0.0f, 0.0f, &GuideRects::shoot_Btn, 12},
};

}  // namespace

void GuideMgr::OnCreated() {
    instance = engine::Ref<GuideMgr>(this);
}

void GuideMgr::SetGuideMask(engine::Ref<engine::UiRect> target, int tip) {
    guiding = true;
    if (engine::HoleMask* m = mask.Get()) {
        m->target = target;
        m->Object().SetActive(true);
    }
    if (engine::GameObject* h = hand.Get()) {
        const engine::UiRect* at = target.Get();
        // An empty target hides the hand, although the mask object has already been switched on.
        h->SetActive(at != nullptr);
        engine::UiRect* handRect = h->Get<engine::UiRect>();
        if (at != nullptr && handRect != nullptr)
            handRect->SetScreenPosition(GetCornerScreenPos(*at));
    }
    SetGuideTip(tip);
}

void GuideMgr::SetGuideTip(int index) {
    // A negative index hides every panel but keeps tip_Index, so it still reads 12 after the last
    // shot ends the guide.
    if (index >= 0) tip_Index = index;
    for (std::size_t i = 0; i < guideTips.size(); ++i) {
        if (engine::GameObject* tip = guideTips[i].Get()) {
            tip->SetActive(index >= 0 && static_cast<int>(i) == index);
        }
    }
}

void GuideMgr::HideGuideMask() {
    guiding = false;
    if (engine::GameObject* h = hand.Get()) h->SetActive(false);
    if (engine::HoleMask* m = mask.Get()) m->Object().SetActive(false);
}

void GuideMgr::GuideClick(const engine::GameObject& obj) {
    if (!guiding) return;
    // The mask goes, the guide stays on: a step without a next mask (the sandbox button at
    // tip 0) and a click out of turn both leave it waiting for the right control.
    HideGuideMask();
    // HideGuideMask has just cleared the flag; left so, the next click would be dropped by the
    // check at the top.
    guiding = true;
    for (const Step& step : kSteps) {
        if (obj.Name() != step.name) continue;
        if (step.atTip >= 0 && step.atTip != tip_Index) continue;
        if (step.holdLook) {
            if (PlayerActor* player = PlayerActor::Current())
                player->HoldLook(step.pitch, step.yaw);
        }
        if (step.next == nullptr) {
            SetGuideTip(step.nextTip);
        } else {
            SetGuideMask(guideRects.*step.next, step.nextTip);
        }
        return;
    }
}

void GuideMgr::ShotFired(bool gravity) {
    if (!DataMgr::Guide()) return;
    if (gravity && tip_Index == 5) {
        SetGuideMask(guideRects.sandbox_Btn, 6);
    } else if (gravity && tip_Index == 10) {
        SetGuideMask(guideRects.weapon_Btn, 11);
    } else if (!gravity && tip_Index == 12) {
        CompleteGuide();
    }
}

void GuideMgr::CompleteGuide() {
    if (PlayerActor* player = PlayerActor::Current()) player->ReleaseLook();
    HideGuideMask();
    SetGuideTip(-1);
    DataMgr::SetGuide(false);
}

glm::vec2 GuideMgr::GetCornerScreenPos(const engine::UiRect& rect) {
    const engine::UiBounds screen = rect.ScreenRect();
    return {screen.max.x, screen.min.y};
}

}  // namespace Classic

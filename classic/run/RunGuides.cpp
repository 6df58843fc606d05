/*
 * Moves the first-run guide from step to step and keeps the state other classes read. SetGuideMask
 * starts a step: it sets guiding, frames a control and shows its tip. GuideClick ends the step
 * when the matching control is pressed. The stick leads straight on to the jump step, whose press
 * hides everything until SetGuideMask is called again. guiding and tip_Index are static and
 * outlive a scene, so OnCreated resets them.
 */
#include "classic/run/RunGuides.h"

#include "classic/DataMgr.h"
#include "classic/run/RunCanvas.h"
#include "engine/core/GameObject.h"
#include "engine/storage/Settings.h"
#include "engine/ui/HoleMask.h"

namespace Classic {

bool RunGuides::GuideDone() {
    const engine::Settings* store = DataMgr::Store();
    return store != nullptr && store->GetInt(kStoredKey, 0) == 1;
}

void RunGuides::SetGuideDone() {
    if (engine::Settings* store = DataMgr::Store()) store->SetInt(kStoredKey, 1);
}

void RunGuides::OnCreated() {
    instance = engine::Ref<RunGuides>(this);
    guiding = false;
    tip_Index = -1;
}

void RunGuides::OnDestroyed() {
    // An older guide destroyed after its successor was created must not clear the successor's
    // state.
    if (instance.Get() == this) {
        instance = {};
        guiding = false;
    }
}

void RunGuides::HideAll() {
    if (engine::HoleMask* m = mask.Get()) m->Object().SetActive(false);
    SetGuideTip(-1);
    guiding = false;
}

void RunGuides::SetGuideMask(Target target, int tip) {
    guiding = true;
    engine::Ref<engine::UiRect> rect = target == Target::Joy    ? runRects.joy_Btn
                                       : target == Target::Jump ? runRects.jump_Btn
                                                                : runRects.shoot_Btn;
    if (engine::HoleMask* m = mask.Get()) {
        m->target = rect;
        m->Object().SetActive(true);
    }
    SetGuideTip(tip);
}

void RunGuides::SetGuideTip(int index) {
    // A negative index matches no tip and so hides them all, yet tip_Index keeps the last step:
    // after HideAll on step 1 it is still 1.
    if (index >= 0) tip_Index = index;
    for (std::size_t i = 0; i < runTips.size(); ++i) {
        if (engine::GameObject* tip = runTips[i].Get())
            tip->SetActive(static_cast<int>(i) == index);
    }
}

void RunGuides::GuideClick(const std::string& control) {
    if (!guiding) return;
    // Each control completes only its own step: a second press of an earlier one does nothing.
    const int step = tip_Index;
    if (control == "MoveStick" && step == 0) {
        if (engine::HoleMask* m = mask.Get()) m->Object().SetActive(false);
        SetGuideMask(Target::Jump, 1);
    } else if (control == "Jump_Btn" && step == 1) {
        HideAll();
    } else if (control == "Shoot_Btn" && step == 2) {
        HideAll();
        SetGuideDone();
        if (RunCanvas* canvas = RunCanvas::Instance()) canvas->Open_Popup(RUN_POPUPS::TIPS);
    }
}

}  // namespace Classic

/*
 * Runs the guided first game from a table of steps, placing a hand, a tip bubble and a mask hole
 * for the step in guideIndex_. Advance is the guarded way forward and leads to Show_Guide, which
 * looks up the row, resolves its rectangle names through Guide_Rects and starts a timer for the
 * first and last steps. Completed_Guide stores the guide as done and turns off guided_, after
 * which Advance refuses every step.
 */
#include "lab/GuideMgr.h"

#include "engine/core/GameObject.h"
#include "engine/storage/Settings.h"
#include "engine/ui/Canvas.h"
#include "lab/GuideMask.h"
#include "lab/LabCalls.h"

namespace Vesko {

engine::Ref<engine::UiRect>* Guide_Rects::ByName(std::string_view name) {
    // The order must match kNames, because the index of the name picks the field: "combinButton"
    // is entry 9 in both lists. A field added to one list must go into the other at the same
    // place.
    engine::Ref<engine::UiRect>* fields[] = {
        &screen,    &tablet,   &monsterList,  &monster, &monsterSuit, &capsuleRight, &capsule_1,
        &capsule_2, &tableted, &combinButton, &adjust,  &gasSlider,   &adjustHide};
    for (std::size_t i = 0; i < kNames.size(); ++i)
        if (kNames[i] == name) return fields[i];
    return nullptr;
}

void GuideMgr::OnCreated() {
    // A copy that does not get the claim stops here, before it reads the setting or touches the
    // layer.
    if (!Claim(*this)) return;
    guideIndex_ = 0;
    if (skip) {
        guided_ = false;
    } else {
        const engine::Settings* store = OwnerEngine().Service<engine::Settings>();
        // On only when exactly 1; another number, or a value of another type, is off or the
        // default as the store answers it.
        guided_ = (store != nullptr ? store->GetInt("Guided", 1) : 1) == 1;
    }
    // The layer waits for step 0 (the console's first showing) even when the guide runs: shown
    // from the start, its mask would stop every touch of the menu and the intro.
    calls::SetShown(content, false);
}

bool GuideMgr::Running() {
    const GuideMgr* guide = Instance();
    return guide != nullptr && guide->guided_;
}

int GuideMgr::Step() {
    const GuideMgr* guide = Instance();
    // -1 equals no real step, so callers can compare the result without asking Running first.
    return guide != nullptr && guide->guided_ ? guide->guideIndex_ : -1;
}

bool GuideMgr::Advance(int step) {
    GuideMgr* guide = Instance();
    // Show_Guide stores the new index first, so a second Advance(3) finds the guide at 4 and
    // returns false.
    if (guide == nullptr || !guide->guided_ || guide->guideIndex_ != step) return false;
    guide->Show_Guide(step + 1);
    return true;
}

void GuideMgr::Show_Guide(int index) {
    guideIndex_ = index;
    GuideMask* cover = mask.Get();
    if (cover != nullptr) cover->Show();
    // A timer left from the step before must not fire into the new one.
    if (!timer_.IsEmpty()) OwnerEngine().Routines().Stop(timer_);
    timer_ = {};
    const GuideStep* row = nullptr;
    for (const GuideStep& candidate : steps)
        if (candidate.step == index) row = &candidate;
    if (index >= 0 && index < kSteps && row != nullptr) {
        auto rect = [this](const std::string& name) {
            engine::Ref<engine::UiRect>* found = name.empty() ? nullptr : rects.ByName(name);
            return found != nullptr ? *found : engine::Ref<engine::UiRect>();
        };
        // An offset given by a row stays in force for later rows that give none, so the order of
        // the steps matters.
        if (row->handOffset) offset_Hand = *row->handOffset;
        if (row->tipsOffset) offset_Tips = *row->tipsOffset;
        Set_Hand(rect(row->hand));
        Set_Tips(rect(row->tips), row->text);
        if (cover != nullptr) {
            if (row->maskHidden) {
                cover->SetTarget({});
                cover->Hide();
            } else {
                cover->SetTarget(rect(row->mask));
            }
        }
        // The handle is kept so that the next Show_Guide can stop the wait.
        if (index == 0) timer_ = StartRoutine(AfterSeconds(kFirstStepSeconds, 0));
        if (index == kSteps - 1) timer_ = StartRoutine(AfterSeconds(kLastStepSeconds, index));
    }
    calls::SetShown(content, true);
}

engine::Routine GuideMgr::AfterSeconds(double seconds, int step) {
    co_await engine::WaitRealSeconds{seconds};
    // Cleared before Advance, because Show_Guide stops whatever timer_ names, and that would be
    // this very routine.
    timer_ = {};
    // The last step has no row after it, so it completes the guide instead of advancing.
    if (step == kSteps - 1) {
        if (guided_ && guideIndex_ == step) Completed_Guide();
    } else {
        Advance(step);
    }
}

// Hides the layer without ending the guide: the step and any timer stay, and the next Show_Guide
// brings the layer back.
void GuideMgr::Hide_Guide() {
    calls::SetShown(content, false);
}

void GuideMgr::Completed_Guide() {
    if (engine::Settings* store = OwnerEngine().Service<engine::Settings>())
        store->SetInt("Guided", 0);
    calls::SetShown(content, false);
    guided_ = false;
}

namespace {
float ScaleOf(const engine::GameObject& object) {
    const engine::Canvas* canvas = object.GetInParents<engine::Canvas>(true);
    return canvas != nullptr ? canvas->ScaleFactor() : 1.0f;
}

// Puts a marker at the anchor's corner plus an offset. Without an anchor the marker is hidden,
// which is how a row with an empty name drops its hand or bubble.
void Place(const engine::Ref<engine::UiRect>& marker, const engine::Ref<engine::UiRect>& anchor,
           const GuideMgr& guide, glm::vec3 offset) {
    engine::UiRect* mark = marker.Get();
    if (mark == nullptr) return;
    const engine::UiRect* at = anchor.Get();
    if (at == nullptr) {
        mark->Object().SetActive(false);
        return;
    }
    mark->Object().SetActive(true);
    const glm::vec3 corner = guide.GetCornerScreenPos(*at);
    const float scale = ScaleOf(mark->Object());
    // The offset is in canvas units: at scale 2, (-70, 20) moves the marker by (-140, 40) on the
    // screen.
    mark->SetScreenPosition(glm::vec2(corner) + glm::vec2(offset) * scale);
}
}  // namespace

void GuideMgr::Set_Hand(engine::Ref<engine::UiRect> rect) {
    Place(hand, rect, *this, offset_Hand);
}

void GuideMgr::Set_Tips(engine::Ref<engine::UiRect> rect, const std::string& msg) {
    Place(tips, rect, *this, offset_Tips);
    if (engine::Text* text = text_Tips.Get()) text->text = msg;
}

glm::vec3 GuideMgr::GetCornerScreenPos(const engine::UiRect& rect) const {
    const glm::vec3 corner = rect.WorldCorners()[3];
    const engine::Canvas* canvas = rect.Object().GetInParents<engine::Canvas>(true);
    // A canvas drawn through a camera has world-space corners that need projecting; otherwise the
    // corner is used as a screen position unchanged.
    if (canvas != nullptr && canvas->UsesCamera()) {
        const glm::vec2 screen = canvas->WorldToScreen(corner);
        return {screen.x, screen.y, 0.0f};
    }
    return corner;
}

}  // namespace Vesko

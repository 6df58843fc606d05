/*
 * Walks the player through the steps in parmes. Begin resets the panels and decides from the
 * stored flag whether to run, GuideInit opens the intro, GuideStart shows step 0 and NextStep
 * moves on by one. Show does the work for each index: it places the overlay, hand and tip for a
 * real step, or ends the run and stores it as done. Guided and MoveDisabled are static and outlive
 * a scene, so Begin and OnDestroyed reset them.
 */
#include "city/NewGuideMgr.h"

#include <string>

#include "city/NewGuideMask.h"
#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/storage/Settings.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "shell/NewDataMgr.h"
#include "shell/SoundMgr.h"
#include "shell/Sounds.h"

namespace Tarnok {

namespace {

void SetShown(const engine::ObjectRef& ref, bool shown) {
    if (engine::GameObject* object = ref.Get()) object->SetActive(shown);
}

const char* FlagKey(GuideType type) {
    return type == GuideType::CityMode ? "CityGuided" : "BurstGuided";
}

}  // namespace

void NewGuideMgr::Advance() {
    if (!Guided) return;
    if (NewGuideMgr* guide = Instance()) guide->NextStep();
}

bool NewGuideMgr::ReadFlag() {
    NewDataMgr& data = NewDataMgr::Instance();
    if (const engine::Settings* store = OwnerEngine().Service<engine::Settings>()) {
        // A missing key reads as 1, so a first run gets the tutorial without a warning. A stray
        // value such as 5 is replaced through the setter before the getter below is asked.
        const int raw = store->GetInt(FlagKey(type), 1);
        if (raw != 0 && raw != 1) {
            engine::Log::Warning(std::string("guide flag ") + FlagKey(type) + " holds " +
                                 std::to_string(raw) + ", not 0 or 1: the guide runs");
            if (type == GuideType::CityMode)
                data.SetCityGuided(true);
            else
                data.SetBurstGuided(true);
        }
    }
    return type == GuideType::CityMode ? data.CityGuided() : data.BurstGuided();
}

void NewGuideMgr::StoreDone() {
    if (type == GuideType::CityMode)
        NewDataMgr::Instance().SetCityGuided(false);
    else
        NewDataMgr::Instance().SetBurstGuided(false);
}

void NewGuideMgr::Begin() {
    // Without this guard, an OnStart that comes after GuideInit would hide the intro panel again.
    if (begun_) return;
    begun_ = true;
    MoveDisabled = false;
    SetShown(guideStart, false);
    SetShown(guideEnd, false);
    SetShown(guideNext, false);
    SetOverlay(false);
    // With skip set the stored flag is neither read nor changed.
    Guided = !skip && ReadFlag();
    engine::Log::Info(std::string("引导状态：") + (Guided ? "True" : "False"));
}

void NewGuideMgr::SetOverlay(bool shown) {
    if (NewGuideMask* m = mask.Get()) m->Object().SetActive(shown);
    SetShown(hand, shown);
    if (engine::UiRect* box = tips.Get()) box->Object().SetActive(shown);
}

void NewGuideMgr::GuideInit() {
    Begin();
    if (!Guided) return;
    SetShown(guideStart, true);
    // Calling an empty std::function throws, so the callback is tested first.
    if (type == GuideType::BurstMode && setViewAngle) setViewAngle(-30.0f, 7.0f);
}

void NewGuideMgr::GuideStart() {
    SoundMgr::Instance().PlayOneShot(Sounds::Click);
    SetShown(guideStart, false);
    Show(0);
}

void NewGuideMgr::NextStep() {
    if (Guided) Show(guideIndex + 1);
}

void NewGuideMgr::Show(int index) {
    guideIndex = index;
    const int n = static_cast<int>(parmes.size());
    // With three steps, indices 0 to 2 are shown. In Burst, index 3 opens guideEnd and keeps
    // Guided true, so the next NextStep arrives with 4 and finishes. Without a guideEnd object,
    // index 3 finishes at once.
    if (index >= 0 && index < n) {
        SetOverlay(true);
        if (NewGuideMask* m = mask.Get()) m->SetTarget(parmes[index].rect.Get());
        SetGuideTips(parmes[index]);
    } else if (type == GuideType::CityMode) {
        SetOverlay(false);
        Guided = false;
        MoveDisabled = false;
        SetControls(true, "");
        StoreDone();
    } else {
        SetShown(guideNext, false);
        SetOverlay(false);
        if (index == n && guideEnd.Get() != nullptr) {
            SetShown(guideEnd, true);
        } else {
            Guided = false;
            MoveDisabled = false;
            SetShown(guideEnd, false);
            SetControls(true, "");
            StoreDone();
        }
    }
    engine::Log::Info("引导：" + std::to_string(index));
}

void NewGuideMgr::Hide() {
    // Hides the overlay but keeps Guided and guideIndex, so the next NextStep carries on from the
    // same place.
    if (Guided) SetOverlay(false);
}

glm::vec2 NewGuideMgr::GetCornerScreenPos(const engine::UiRect& rect) {
    corners = rect.WorldCorners();
    const engine::Canvas* canvas = rect.OwningCanvas();
    // Corners on a camera canvas are world points and must be projected; otherwise their x and y
    // already serve as screen coordinates.
    if (canvas != nullptr && canvas->UsesCamera()) return canvas->WorldToScreen(corners[3]);
    return {corners[3].x, corners[3].y};
}

void NewGuideMgr::SetGuideTips(const GuideParme& param) {
    if (NewGuideMask* m = mask.Get()) m->SetCatching(param.raycast);
    glm::vec2 p{0.0f};
    if (const engine::UiRect* target = param.rect.Get()) p = GetCornerScreenPos(*target);
    if (engine::GameObject* h = hand.Get()) {
        if (engine::UiRect* r = h->Get<engine::UiRect>()) r->SetScreenPosition(p);
    }
    if (engine::Text* text = tipsText.Get()) text->text = param.tips;
    if (engine::UiRect* box = tips.Get()) {
        box->SetActualSize(param.size);
        box->SetScreenPosition(p + glm::vec2(param.offset));
    }
    // The two remaining combinations, raycast without control and no raycast with an empty name,
    // leave the controls as the previous step set them.
    if (param.raycast && param.control)
        SetControls(true, param.controlName);
    else if (!param.raycast && !param.controlName.empty())
        SetControls(param.control, param.controlName);
}

void NewGuideMgr::SetControls(bool state, const std::string& name) {
    for (const engine::ObjectRef& ref : controls) {
        MoveDisabled = !state;
        if (engine::GameObject* object = ref.Get())
            object->SetActive(state || object->Name() == name);
    }
}

void NewGuideMgr::OnDestroyed() {
    // If a newer manager has already taken over in OnCreated, the old one must not clear the state
    // that the new one uses.
    if (instance == this) {
        instance = nullptr;
        // A match left mid-way: the next scene starts without a tutorial running.
        Guided = false;
        MoveDisabled = false;
    }
}

}  // namespace Tarnok

/*
 * Leads a new player through the first Invade battle by showing one tip at a time, with a hole
 * mask at the first step. Progress lives in the static GuideIndex and Guiding, which are -1 and
 * false while no guide runs. Begin resets them and may start tip 0, SetGuideTip moves on, and
 * Complete clears them and turns the stored flag off.
 */
#include "classic/invade/InvadeGuide.h"

#include "classic/DataMgr.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/HoleMask.h"

namespace Classic {

void InvadeGuide::OnCreated() {
    if (instance && instance.Get() != this) {
        OwnerEngine().Destroy(this);
        return;
    }
    instance = engine::Ref<InvadeGuide>(this);
    // Statics outlive the object, so values left by an earlier guide are reset here.
    GuideIndex = -1;
    Guiding = false;
}

void InvadeGuide::OnDestroyed() {
    // A rejected duplicate leaves the active guide's state untouched.
    if (instance.Get() == this) {
        instance = {};
        Guiding = false;
    }
}

void InvadeGuide::Begin() {
    for (const auto& tip : tips) {
        if (engine::GameObject* t = tip.Get()) t->SetActive(false);
    }
    HideMask();
    Guiding = false;
    GuideIndex = -1;
    if (!DataMgr::InvadeGuide()) return;
    if (engine::HoleMask* hole = mask.Get()) {
        hole->target = rects.rect_UIItem;
        hole->Object().SetActive(true);
    }
    SetGuideTip(0);
}

void InvadeGuide::SetGuideTip(int index) {
    for (std::size_t i = 0; i < tips.size(); ++i) {
        if (engine::GameObject* t = tips[i].Get()) t->SetActive(static_cast<int>(i) == index);
    }
    GuideIndex = index;
    Guiding = true;
}

void InvadeGuide::GuideClick(engine::GameObject*) {
    if (Guiding) HideMask();
}

void InvadeGuide::HideMask() {
    if (engine::HoleMask* hole = mask.Get()) hole->Object().SetActive(false);
}

void InvadeGuide::Complete() {
    DataMgr::SetInvadeGuide(false);
    for (const auto& tip : tips) {
        if (engine::GameObject* t = tip.Get()) t->SetActive(false);
    }
    HideMask();
    Guiding = false;
    GuideIndex = -1;
}

}  // namespace Classic

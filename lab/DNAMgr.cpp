/*
 * Moves reagent kinds between shelf, table and rack, and runs the fusion as a timed routine. Which
 * slots are taken is not stored separately: it is read from whether the capsules are shown.
 * Combining checks the table and starts FusionRoutine, which takes the game from COMBINING to
 * TESTING, drains the slots and puts their pair on the rack. The combining flag refuses a second
 * start in the meantime, and fusion_ keeps the handle that StopFusion needs.
 */
#include "lab/DNAMgr.h"

#include "engine/core/GameObject.h"
#include "lab/GameMgr.h"
#include "lab/GuideMgr.h"
#include "lab/LabCalls.h"
#include "lab/ProjectorItem.h"
#include "lab/SoundMgr.h"
#include "lab/SuitMgr.h"
#include "lab/UIMgr.h"

namespace Vesko {

void DNAMgr::OnCreated() {
    Claim(*this);
}

void DNAMgr::Reset(int count) {
    combining = false;
    combinCount = count;
    RemoveTableCapsule();
    RemoveCombinCapsule();
    calls::SetShown(filcker, false);
    if (ProjectorItem* stage = projector.Get())
        stage->Set_CombinState("<color=#00FF00>请选择放置DNA胶囊</color>");
}

// Cuts a fusion short, so its remaining steps do not happen: no rack capsule and no change to
// TESTING. Stage text, door, game state and slots already drained stay as they are.
void DNAMgr::StopFusion() {
    if (!fusion_.IsEmpty()) OwnerEngine().Routines().Stop(fusion_);
    fusion_ = {};
    combining = false;
    calls::SetShown(filcker, false);
}

bool DNAMgr::HavePlace() const {
    for (const auto& slot : capsules_Table)
        if (const CapsuleDNA* c = slot.Get(); c != nullptr && !c->IsShow()) return true;
    return false;
}

bool DNAMgr::Depleted() const {
    for (const auto& slot : capsules_Table)
        if (const CapsuleDNA* c = slot.Get(); c != nullptr && c->drained) return true;
    return false;
}

engine::Color DNAMgr::Get_Material(DNA dna) const {
    // A negative value turns into a huge index here and falls through to white.
    const auto index = static_cast<std::size_t>(dna);
    if (index < materials.size()) return materials[index];
    return engine::Color{1.0f, 1.0f, 1.0f, 1.0f};
}

void DNAMgr::GetCapsule(CapsuleDNA& capsule) {
    // Checked before the shelf capsule hides, so a refused tap leaves it on the shelf.
    if (!HavePlace()) {
        calls::Message("操作台已经放不下");
        return;
    }
    capsule.Hide();
    // The first free slot in list order is filled, so on an empty table the first tap supplies
    // slot 0 and the second slot 1.
    for (const auto& slot : capsules_Table) {
        CapsuleDNA* c = slot.Get();
        if (c != nullptr && !c->IsShow()) {
            c->Set_Capsule(capsule.dna);
            return;
        }
    }
}

void DNAMgr::PushCapsule(CapsuleDNA& capsule) {
    // Hide leaves dna and drained in place, and both are still read below.
    capsule.Hide();
    for (const auto& shelf : capsules_Right) {
        CapsuleDNA* c = shelf.Get();
        if (c != nullptr && c->dna == capsule.dna) {
            // The shelf capsule's own flag stays clear: placed again, it fills the slot afresh.
            c->Show(capsule.drained);
            return;
        }
    }
}

void DNAMgr::RemoveTableCapsule() {
    for (const auto& slot : capsules_Table)
        if (CapsuleDNA* c = slot.Get()) PushCapsule(*c);
}

void DNAMgr::Combining() {
    // Clip and click come before the checks, so a refused press gets them too.
    if (engine::ClipPlayerComponent* press = fusionBtn.Get()) press->Play(0);
    SoundMgr::OneShot("uiClick");
    if (combining) return;
    // This test has to precede Depleted: a slot returned to the shelf keeps its drained flag while
    // hidden, and would otherwise give the message about used reagents instead of the one asking
    // for capsules.
    if (HavePlace()) {
        calls::Message("请选择并放置DNA药剂");
        return;
    }
    if (Depleted()) {
        calls::Message("该DNA药剂已使用");
        return;
    }
    combining = true;
    // Read before Advance, so the guide's state at the press decides whether the fusion costs one.
    if (!GuideMgr::Running()) --combinCount;
    GuideMgr::Advance(11);
    fusion_ = StartRoutine(FusionRoutine());
}

engine::Routine DNAMgr::FusionRoutine() {
    engine::Engine& e = OwnerEngine();
    // The waits aim at fixed times: from a start at 10 s the routine resumes at 11.5, 14.5 and 16
    // s, and a late frame in one wait does not delay the next.
    const double start = e.Time().GameTime();
    ProjectorItem* stage = projector.Get();
    // Outside GAME, Select_Capsule refuses taps, so the slots keep their kinds until the pair is
    // read again for the rack.
    GameMgr::ChangeState(GAMESTATE::COMBINING);
    if (stage != nullptr) {
        stage->Set_CombinState("<color=#00FF00>准备就绪</color>");
        stage->Set_DoorState(true);
    }
    co_await calls::UntilGame(e, start + kReadySeconds);

    SoundMgr::OneShot("aura");
    // Fetched again after each wait, because the projector may have gone while the routine was
    // suspended.
    if ((stage = projector.Get()) != nullptr)
        stage->Set_CombinState("<color=#FF0000>正在融合DNA</color>");
    calls::SetShown(filcker, true);
    // Clip 2 also marks each shown slot as drained, which makes Depleted refuse the same contents
    // next time.
    for (const auto& slot : capsules_Table)
        if (CapsuleDNA* c = slot.Get()) c->Draining(2);
    if (SuitMgr* suit = SuitMgr::Instance()) {
        // Draining leaves dna alone, so the pair can still be read.
        const auto [d1, d2] = TablePair();
        suit->Combin_Suit(d1, d2);
    }
    co_await calls::UntilGame(e, start + kReadySeconds + kFusingSeconds);

    AddCombinCapsule();
    calls::SetShown(filcker, false);
    if ((stage = projector.Get()) != nullptr) {
        stage->Set_DoorState(false);
        stage->Set_CombinState("<color=#00FF00>DNA融合完成</color>");
    }
    co_await calls::UntilGame(e, start + kReadySeconds + kFusingSeconds + kDoneSeconds);

    // Flag and handle are cleared before the state changes, so code reached from ChangeState sees
    // no fusion running, and a StopFusion from there does not try to stop this routine.
    combining = false;
    fusion_ = {};
    GameMgr::ChangeState(GAMESTATE::TESTING);
    if (UIMgr* ui = UIMgr::Instance()) ui->Set_AdjustState(true);
    if ((stage = projector.Get()) != nullptr)
        stage->Set_CombinState("<color=#0000FF>等待质量检测</color>");
    GuideMgr::Advance(12);
}

std::pair<DNA, DNA> DNAMgr::TablePair() const {
    // A missing slot counts as LightBlue, so there is a pair in any case.
    auto kindOf = [this](std::size_t i) {
        const CapsuleDNA* c = i < capsules_Table.size() ? capsules_Table[i].Get() : nullptr;
        return c != nullptr ? c->dna : DNA::LightBlue;
    };
    return {kindOf(0), kindOf(1)};
}

void DNAMgr::AddCombinCapsule() {
    const auto [d1, d2] = TablePair();
    for (const auto& rack : capsules_Left) {
        CapsuleDNA* c = rack.Get();
        if (c != nullptr && !c->IsShow()) {
            // Slot 0 colours half 0 and slot 1 half 1, so the order of placing shows on the rack.
            c->Set_Combined(d1, d2);
            return;
        }
    }
}

void DNAMgr::RemoveCombinCapsule() {
    // Reset hides the halves but keeps the stored pair, which is why Combined is valid only while
    // the capsule is shown.
    for (const auto& rack : capsules_Left)
        if (CapsuleDNA* c = rack.Get()) c->Reset();
}

}  // namespace Vesko

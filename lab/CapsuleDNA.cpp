/*
 * Serves shelf, table and rack capsules with one component, where pos selects the behaviour. A tap
 * enters at Select_Capsule and goes to DNAMgr, which calls back into Show, Hide and Set_Capsule to
 * move the kind. Visibility doubles as state: DNAMgr treats a hidden slot as free, so hiding one
 * empties it. On the rack the halves are switched instead of the capsule's own object.
 */
#include "lab/CapsuleDNA.h"

#include "engine/core/GameObject.h"
#include "lab/DNAMgr.h"
#include "lab/GameMgr.h"
#include "lab/GuideMgr.h"
#include "lab/LabCalls.h"
#include "lab/SoundMgr.h"

namespace Vesko {

bool CapsuleDNA::IsShow() const {
    if (pos == CAPSULE_POS::LEFT) {
        if (renderers.empty()) return false;
        // Half 0 answers for both, since Set_Combined and Reset switch the halves together.
        const engine::MeshView* half = renderers[0].Get();
        return half != nullptr && half->Object().ActiveSelf();
    }
    return Object().ActiveSelf();
}

void CapsuleDNA::Select_Capsule() {
    // Played before the state check, so a refused tap is heard too.
    SoundMgr::OneShot("capsuleClick");
    if (!GameMgr::CompareState(GAMESTATE::GAME)) {
        calls::Message("当前无法选择DNA药剂");
        return;
    }
    DNAMgr* mgr = DNAMgr::Instance();
    if (mgr == nullptr) return;
    switch (pos) {
        case CAPSULE_POS::TABLE:
            mgr->PushCapsule(*this);
            break;
        case CAPSULE_POS::RIGHT: {
            mgr->GetCapsule(*this);
            // The guide's two capsule steps advance on a shelf tap, also when the table was full.
            const int step = GuideMgr::Step();
            if (step == 8 || step == 9) GuideMgr::Advance(step);
            break;
        }
        case CAPSULE_POS::LEFT:
            break;
    }
}

void CapsuleDNA::Show(bool draining) {
    // Must come first: Draining returns early on a capsule that is not shown.
    Object().SetActive(true);
    if (draining) Draining(1);
}

void CapsuleDNA::Hide() {
    Object().SetActive(false);
}

void CapsuleDNA::Reset() {
    if (pos != CAPSULE_POS::LEFT) {
        Hide();
        return;
    }
    for (const auto& half : renderers)
        if (engine::MeshView* view = half.Get()) view->Object().SetActive(false);
}

void CapsuleDNA::Draining(int index) {
    if (!IsShow() || index < 0 || index > 2) return;
    if (engine::ClipPlayerComponent* player = aniamtion.Get())
        player->Play(aniClips[static_cast<std::size_t>(index)]);
    // The flag outlives Hide; only Set_Capsule clears it.
    if (index == 2 && pos == CAPSULE_POS::TABLE) drained = true;
}

void CapsuleDNA::Set_Capsule(DNA type) {
    dna = type;
    drained = false;
    // Shown before Play, so the clip starts on an active object.
    Show(false);
    if (engine::ClipPlayerComponent* player = aniamtion.Get()) player->Play(aniClips[0]);
    Tint(0, type);
}

void CapsuleDNA::Set_Combined(DNA d1, DNA d2) {
    // Pair and tints are set before the halves appear, so neither shows an earlier fusion's
    // colour.
    combined_ = {d1, d2};
    Tint(0, d1);
    Tint(1, d2);
    for (const auto& half : renderers)
        if (engine::MeshView* view = half.Get()) view->Object().SetActive(true);
}

void CapsuleDNA::OnStart() {
    // Table and rack capsules get their tint when filled. Tint needs DNAMgr's instance, which is
    // claimed in OnCreated, so this waits for OnStart.
    if (pos == CAPSULE_POS::RIGHT) Tint(0, dna);
}

void CapsuleDNA::Tint(std::size_t renderer, DNA kind) {
    // Capsules may have one renderer or two; a missing one, or no DNAMgr, leaves the tint
    // unchanged.
    if (renderer >= renderers.size()) return;
    engine::MeshView* view = renderers[renderer].Get();
    const DNAMgr* mgr = DNAMgr::Instance();
    if (view != nullptr && mgr != nullptr) view->tint = mgr->Get_Material(kind);
}

}  // namespace Vesko

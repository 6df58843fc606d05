/*
 * Press, release, cancel and disable meet in one jetting_ flag: a press raises it and burns the
 * first tick, OnFrame burns the ticks that come due after it, and StopJet lowers it whichever way
 * the jet ends.
 */
#include "city/EnergyItem.h"

#include "city/Player.h"
#include "engine/core/Engine.h"

namespace Tarnok {

void EnergyItem::OnPointerDown(const engine::PointerEvent&) {
    Player* player = Player::Instance();
    if (player == nullptr) return;
    if (Player::Energy() <= 0.0f) {
        player->Jump();
        return;
    }
    // One jet at a time: a second press would leave a loop burning after the release.
    if (jetting_) return;
    player->Jetted(true);
    jetting_ = true;
    jetTicker_.Start(OwnerEngine().Time());
    Burn();
}

void EnergyItem::OnPointerUp(const engine::PointerEvent&) {
    StopJet();
}

void EnergyItem::OnPointerCancel(const engine::PointerEvent&) {
    StopJet();
}

void EnergyItem::OnDisabled() {
    if (jetting_) StopJet();
}

void EnergyItem::StopJet() {
    if (Player* player = Player::Instance()) player->Jetted(false);
    jetting_ = false;
    jetTicker_.Stop();
}

bool EnergyItem::Burn() {
    if (Player::Energy() <= 0.0f) {
        StopJet();
        return false;
    }
    Player::BurnEnergy();
    Refresh();
    return true;
}

void EnergyItem::Refresh() {
    if (engine::UiImage* ring = energyRing.Get()) ring->SetFillAmount(Player::Energy() / 10.0f);
}

void EnergyItem::OnFrame() {
    if (!jetting_) return;
    // A slow frame may owe several ticks, and each is burned in turn; the loop ends early when the
    // fuel runs out, because StopJet has then cleared jetting_.
    for (int n = jetTicker_.Due(OwnerEngine().Time()); n > 0 && jetting_; --n) {
        if (!Burn()) break;
    }
}

}  // namespace Tarnok

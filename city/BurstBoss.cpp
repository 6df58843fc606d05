/*
 * Runs the boss through two phases driven by its parts' disabled events: once no outer part stands
 * the cores open to cuts, and once no core stands the boss is defeated. Standing parts are counted
 * afresh at each event instead of being kept in a counter. Beside this, OnPhysicsStep combines the
 * trigger zone, the attack clip and the match state into one on/off state for the eyes.
 */
#include "city/BurstBoss.h"

#include <algorithm>

#include "city/ActiveChecked.h"
#include "city/GameMgr.h"
#include "city/NewWeapon.h"
#include "engine/anim/AnimEventReceiver.h"
#include "engine/anim/ClipPlayerComponent.h"
#include "engine/core/Contact.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "shell/GameMsg.h"
#include "shell/Msg.h"
#include "voxel/DynamicVoxelObj.h"

namespace Tarnok {

namespace {

// A part whose object has been destroyed counts as fallen, just like an inactive one.
int Standing(const std::vector<engine::Ref<ActiveChecked>>& checks) {
    return static_cast<int>(std::count_if(checks.begin(), checks.end(), [](const auto& ref) {
        const ActiveChecked* check = ref.Get();
        return check != nullptr && check->IsActive();
    }));
}

}  // namespace

int BurstBoss::OuterStanding() const {
    return Standing(otherCheckes);
}

int BurstBoss::CoresStanding() const {
    return Standing(centerCheckes);
}

// Fallen parts add nothing to now but stay in start. Two parts of 1000 and 500 cells, the first
// down to 600 and the second fallen, give 100 * 600 / 1500 = 40. The fraction is dropped.
int BurstBoss::ArmourLeft() const {
    long start = 0;
    long now = 0;
    for (const auto& ref : otherBodys) {
        const Frangor::DynamicVoxelObj* part = ref.Get();
        // A destroyed part leaves both sums, so it no longer lowers the percentage.
        if (part == nullptr) continue;
        start += part->startVoxelCount;
        if (part->Object().ActiveInHierarchy()) now += part->currentVoxelCount;
    }
    return start > 0 ? static_cast<int>(100 * now / start) : 0;
}

void BurstBoss::OnStart() {
    canAttack = false;
    attacking = false;
    attackState = false;
    if (engine::GameObject* events = animationEvent.Get()) {
        engine::AnimEventReceiver::Of(*events).Add("AttackAnimationEvent", *this,
                                                   [this] { AttackAnimationEvent(); });
    }
    // The checks call back through a handle: a part that goes with the boss (or after it)
    // finds no boss and does nothing.
    const engine::Ref<BurstBoss> self(this);
    for (const auto& ref : centerCheckes)
        if (ActiveChecked* check = ref.Get())
            check->disabledEvent = [self] {
                if (BurstBoss* boss = self.Get()) boss->CenterBodyCheckEvent();
            };
    for (const auto& ref : otherCheckes)
        if (ActiveChecked* check = ref.Get())
            check->disabledEvent = [self] {
                if (BurstBoss* boss = self.Get()) boss->OtherBodyCheckEvent();
            };
    // Done before the outer count below, which may lift this protection again at once; in the
    // other order the cores would stay locked.
    for (const auto& ref : centerBodys)
        if (Frangor::DynamicVoxelObj* core = ref.Get()) core->undestruction = true;
    // A boss whose outer parts are already gone (or that has none) leaves its cores open.
    if (OuterStanding() == 0) OtherBodyCheckEvent();
    // Hidden to match attacking being false. OnPhysicsStep acts only on a change, so eyes left
    // showing here would stay on until the first attack ended.
    for (const auto& ref : weapons)
        if (NewWeapon* weapon = ref.Get()) weapon->Hide();
    if (engine::ClipPlayerComponent* clip = attackClip.Get()) clip->Play("Attack");
}

void BurstBoss::OnPhysicsStep() {
    const bool wanted = attackState && GameMgr::CompareState(GameState::Gaming) && canAttack;
    // Show and Hide are called only when the combined state flips, not on every step.
    if (wanted == attacking) return;
    attacking = wanted;
    for (const auto& ref : weapons) {
        NewWeapon* weapon = ref.Get();
        if (weapon == nullptr) continue;
        if (wanted)
            weapon->Show();
        else
            weapon->Hide();
    }
}

void BurstBoss::OnTriggerEnter(const engine::Contact& contact) {
    const engine::GameObject* other = contact.other.Get();
    if (other != nullptr && other->CompareTag("Player")) canAttack = true;
}

void BurstBoss::OnTriggerExit(const engine::Contact& contact) {
    const engine::GameObject* other = contact.other.Get();
    if (other != nullptr && other->CompareTag("Player")) canAttack = false;
}

void BurstBoss::AttackAnimationEvent() {
    // The clip has to raise this an even number of times per loop, or the on and off phases would
    // swap on each pass.
    attackState = !attackState;
}

// Relies on the fallen part already reading as inactive when its event runs; otherwise it would
// count itself as standing and the cores would stay closed.
void BurstBoss::OtherBodyCheckEvent() {
    // The whole boss going (scene end, defeat) is no part falling.
    if (defeated_ || !Object().ActiveInHierarchy() || OuterStanding() > 0) return;
    for (const auto& ref : centerBodys)
        if (Frangor::DynamicVoxelObj* core = ref.Get()) core->undestruction = false;
}

void BurstBoss::CenterBodyCheckEvent() {
    if (defeated_ || !Object().ActiveInHierarchy() || CoresStanding() > 0) return;
    // Set before the message goes out, so the spawner no longer counts this boss as alive, and the
    // events of parts that go down with it are ignored.
    defeated_ = true;
    GameMsg::Send(Msg::BURST_BOSSDESTROY);
    GameMgr::Game_DestroyScore(kDefeatScore);
    OwnerEngine().Destroy(&Object());
}

}  // namespace Tarnok

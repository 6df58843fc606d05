/*
 * Puts base and fused monsters on the projector stage and clears them again in step with the stage
 * door. A base monster appears through a timed routine, a fusion appears at once, and clearing an
 * occupied stage runs a second routine that resets the animators, hides the monsters and reports
 * to GameMgr. The routines and the immediate paths share monsterItem, combinItem and
 * fusionOnStage_, and the two handles keep a display and a clear from working against each other.
 */
#include "lab/SuitMgr.h"

#include <string>

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "lab/GameMgr.h"
#include "lab/GuideMgr.h"
#include "lab/LabCalls.h"
#include "lab/MissionMgr.h"
#include "lab/ProjectorItem.h"

namespace Vesko {

namespace {
void SetItem(const engine::ObjectRef& item, bool shown) {
    calls::SetShown(item, shown);
}
}  // namespace

// combinItem is a public field, so both ends of its range are checked before it is used as an
// index.
const Combin_Info* SuitMgr::CurrentFusion() const {
    if (combinItem < 0 || combinItem >= static_cast<int>(combin_Items.size())) return nullptr;
    return &combin_Items[static_cast<std::size_t>(combinItem)];
}

// A fused monster takes precedence over a base one. The choice depends on the current indexes, so
// the same call gives a different animator once they are reset to -1.
engine::AnimatorControl* SuitMgr::Body() {
    engine::AnimatorComponent* own = nullptr;
    if (combinItem >= 0 && combinItem < static_cast<int>(combin_Items.size()))
        own = combin_Items[static_cast<std::size_t>(combinItem)].animation.Get();
    else if (monsterItem >= 0 && monsterItem < static_cast<int>(monster_Items.size()))
        own = monster_Items[static_cast<std::size_t>(monsterItem)].animation.Get();
    if (own == nullptr) own = suitBody.Get();
    return own != nullptr ? &own->Control() : nullptr;
}

bool SuitMgr::Busy() const {
    const engine::RoutineScheduler& routines = OwnerEngine().Routines();
    return routines.IsRunning(display_) || routines.IsRunning(clear_);
}

void SuitMgr::Monster_Suit(int id) {
    if (id <= 0) {
        if (monsterItem >= 0) {
            for (const Monster_Info& monster : monster_Items)
                SetItem(monster.item, false);
            monsterItem = -1;
        }
        SetItem(suitItem, false);
        return;
    }
    // The id is checked before anything changes, so an unknown one leaves the stage and a running
    // display as they were.
    bool known = false;
    for (const Monster_Info& monster : monster_Items)
        known = known || monster.id == id;
    if (!known) {
        engine::Log::Warning("SuitMgr: no base monster has id " + std::to_string(id));
        return;
    }
    // The index stays -1 until the door wait is over and DisplayRoutine finds the monster.
    // Stopping the earlier display makes the latest request win.
    monsterItem = -1;
    if (!display_.IsEmpty()) OwnerEngine().Routines().Stop(display_);
    display_ = StartRoutine(DisplayRoutine(id));
}

engine::Routine SuitMgr::DisplayRoutine(int id) {
    engine::Engine& e = OwnerEngine();
    // The waits are deadlines counted from this one start, so late frames do not add up: the
    // monster appears at 1.5 s, the door is told to close at 1.6 s and the routine ends at 3.1 s.
    const double start = e.Time().GameTime();
    if (ProjectorItem* stage = projector.Get()) stage->Set_DoorState(true);
    co_await calls::UntilGame(e, start + kDoorSeconds);

    for (std::size_t i = 0; i < monster_Items.size(); ++i) {
        const bool match = monster_Items[i].id == id;
        SetItem(monster_Items[i].item, match);
        if (match) monsterItem = static_cast<int>(i);
    }
    for (const Combin_Info& fusion : combin_Items)
        SetItem(fusion.item, false);
    SetItem(suitItem, true);
    co_await calls::UntilGame(e, start + kDoorSeconds + kShowSeconds);

    if (ProjectorItem* stage = projector.Get()) stage->Set_DoorState(false);
    co_await calls::UntilGame(e, start + kDoorSeconds + kShowSeconds + kDoorSeconds);
    // Emptied before the guide runs, so a Monster_Suit call made from there would not try to stop
    // the routine it is running in.
    display_ = {};
    GuideMgr::Advance(5);
}

void SuitMgr::Combin_Suit(DNA d1, DNA d2) {
    // This hides the stage holder as well, so suitItem has to be shown again further down.
    Monster_Suit(0);
    combinItem = -1;
    // The last matching entry wins; every other entry is hidden.
    for (std::size_t i = 0; i < combin_Items.size(); ++i)
        if (combin_Items[i].Matches(d1, d2)) combinItem = static_cast<int>(i);
    for (std::size_t i = 0; i < combin_Items.size(); ++i)
        SetItem(combin_Items[i].item, static_cast<int>(i) == combinItem);
    // Set before the lookup can fail: with no match combinItem is -1 and Occupied() is false, and
    // this flag alone sends Clear_Suits into the clear routine.
    fusionOnStage_ = true;
    SetItem(suitItem, true);
    const Combin_Info* fusion = CurrentFusion();
    if (fusion == nullptr) {
        // No entry for the pair: nothing stands on the stage and no mission completes, but the
        // stage still clears through the routine that ends in Game_Check.
        engine::Log::Error("SuitMgr: the fusion table has no entry for the pair (" +
                           std::to_string(static_cast<int>(d1)) + ", " +
                           std::to_string(static_cast<int>(d2)) + ")");
        return;
    }
    engine::Log::Info("融合新怪物：" + fusion->name);
    if (MissionMgr* missions = MissionMgr::Instance()) missions->CheckMissions(fusion->name);
}

void SuitMgr::Clear_Suits() {
    if (!Occupied() && !fusionOnStage_) {
        monsterItem = -1;
        combinItem = -1;
        SetItem(suitItem, false);
        ResetBody();
        return;
    }
    if (OwnerEngine().Routines().IsRunning(clear_)) return;  // one clear at a time
    // A display left running could show its monster again or close the door in the middle of the
    // clear.
    if (!display_.IsEmpty()) OwnerEngine().Routines().Stop(display_);
    clear_ = StartRoutine(ClearRoutine());
}

void SuitMgr::ResetBody() {
    if (engine::AnimatorControl* body = Body()) {
        body->SetBool("Idle", true);
        body->SetBool("Death", false);
    }
}

engine::Routine SuitMgr::ClearRoutine() {
    engine::Engine& e = OwnerEngine();
    // The stage is emptied at 1.5 s, the ready text and the door closing follow at 2.0 s, and the
    // game check comes at 3.5 s.
    const double start = e.Time().GameTime();
    if (ProjectorItem* stage = projector.Get()) {
        stage->Set_DoorState(true);
        stage->Set_CombinState("<color=#FF0000>正在清除怪物</color>");
    }
    co_await calls::UntilGame(e, start + kDoorSeconds);

    ResetBody();  // before forgetting: the monster's own animator is the one that died
    for (const Monster_Info& monster : monster_Items)
        SetItem(monster.item, false);
    for (const Combin_Info& fusion : combin_Items)
        SetItem(fusion.item, false);
    monsterItem = -1;
    combinItem = -1;
    fusionOnStage_ = false;
    SetItem(suitItem, false);
    // With both indexes at -1, Body() now returns suitBody, so this second reset reaches the
    // shared animator that the first one misses when the monster has its own.
    ResetBody();
    if (ProjectorItem* stage = projector.Get()) {
        calls::SetShown(stage->gas_Toxic, false);
        calls::SetShown(stage->gas_Hurt, false);
        stage->Set_CombinState("<color=#00FF00>怪物清除完成</color>");
    }
    co_await calls::UntilGame(e, start + kDoorSeconds + kClearedSeconds);

    if (ProjectorItem* stage = projector.Get()) {
        stage->Set_CombinState("<color=#00FF00>准备就绪</color>");
        stage->Set_DoorState(false);
    }
    co_await calls::UntilGame(e, start + kDoorSeconds + kClearedSeconds + kDoorSeconds);
    // Emptied first, so Clear_Suits would accept a new clear requested during Game_Check.
    clear_ = {};
    if (GameMgr* game = GameMgr::Instance()) game->Game_Check();
    GuideMgr::Advance(16);
}

}  // namespace Vesko

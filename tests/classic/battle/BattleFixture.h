#pragma once
// The Battle scene on the classic test engine (in-memory store, recording audio, fake native
// side, 1920 x 1080 screen, seeded random source): start a match on a map and side, run real or
// game seconds, reach the fighters, read the report.

#include <cstdlib>

#include "classic/Character.h"
#include "classic/DataMgr.h"
#include "classic/battle/BattleCanvas.h"
#include "classic/battle/BattleItem.h"
#include "classic/battle/BattleMgr.h"
#include "classic/battle/BattleRankItem.h"
#include "engine/core/GameObject.h"
#include "tests/classic/ClassicFixture.h"

namespace Classic::testing {

class BattleFixture : public ClassicFixture {
protected:
    BattleFixture() {
        BattleMgr::ResetStatics();
        Character::ResetStatics();
    }
    ~BattleFixture() override {
        BattleMgr::ResetStatics();
        Character::ResetStatics();
    }

    /// Loads the Battle scene on `map` as `team` and runs its first frame.
    BattleMgr& Match(int map, int team) {
        DataMgr::BattleMapIndex = map;
        DataMgr::BattleTeamIndex = team;
        engine.Scenes().LoadNow("Battle");
        frames.Step();
        return Mgr();
    }
    BattleMgr& Mgr() {
        BattleMgr* mgr = BattleMgr::Instance();
        if (mgr == nullptr) {
            ADD_FAILURE() << "no Battle manager";
            std::abort();
        }
        return *mgr;
    }
    BattleRankItem& Rank() { return *Mgr().rank; }
    Character& Player() { return *Character::Instance(); }
    void RunSeconds(double seconds) { frames.Step(static_cast<int>(seconds * 60.0 + 0.5)); }
    /// Past the 3.8 s countdown into the fight.
    void ToFight() { RunSeconds(BattleMgr::kCountdown + 0.05); }
    /// The first fighter of `team` (its place), or null.
    BattleItem* Fighter(int team, int index) {
        for (const auto* list : {&Mgr().human_Items, &Mgr().paper_Items}) {
            for (const auto& item : *list) {
                if (item && item->team == team && item->team_Index == index) return item.Get();
            }
        }
        return nullptr;
    }
    /// Keeps every fighter out of the way (frozen far apart) so a test drives the kills itself.
    void FreezeFighters() {
        for (const auto* list : {&Mgr().human_Items, &Mgr().paper_Items}) {
            for (const auto& item : *list)
                item->SetEnabled(false);
        }
    }
};

}  // namespace Classic::testing

/*
 * Copies the managers' current values into the session report through a callback registered when
 * the component is created.
 */
#include "lab/LabReport.h"

#include <string>

#include "lab/DNAMgr.h"
#include "lab/GameMgr.h"
#include "lab/GuideMgr.h"
#include "lab/MissionMgr.h"
#include "lab/UIMgr.h"

namespace Vesko {

void LabReport::Publish(engine::ScenarioState& state) {
    if (const GameMgr* game = GameMgr::Instance()) {
        state.Set("state", std::string(GameStateName(game->state)));
        state.Set("storyStep", game->storyStep);
    }
    if (const DNAMgr* dna = DNAMgr::Instance()) state.Set("combinCount", dna->combinCount);
    if (const MissionMgr* missions = MissionMgr::Instance()) {
        state.Set("missions.completed", missions->CompletedCount());
        state.Set("missions.total", missions->missionItems.size());
    }
    if (const GuideMgr* guide = GuideMgr::Instance()) {
        state.Set("guide.active", guide->Guided());
        state.Set("guide.index", guide->GuideIndex());
    }
    if (const UIMgr* ui = UIMgr::Instance()) {
        state.Set("popup", std::string(PopupName(ui->CurrentPopup())));
        state.Set("message", ui->LastMessage());
    }
}

void LabReport::OnCreated() {
    // The callback captures nothing: Publish is static and looks up the managers on each call, so
    // it reads those present at that moment. The returned token is kept as a member, not dropped
    // at the end of this call.
    token_ = engine::ScenarioState::Of(OwnerEngine()).Add([](engine::ScenarioState& state) {
        Publish(state);
    });
}

}  // namespace Vesko

/*
 * Publishes the state of the Invade match as named values in the engine's ScenarioState. OnCreated
 * registers one callback that reads the manager, the canvas, the guide and DataMgr when it runs
 * and changes none of them.
 */
#include "classic/invade/InvadeReport.h"

#include <cmath>

#include "classic/DataMgr.h"
#include "classic/invade/InvadeCanvas.h"
#include "classic/invade/InvadeGuide.h"
#include "classic/invade/InvadeMgr.h"

namespace Classic {

// The callback captures nothing and looks both instances up on each run, so it holds no pointer to
// a manager or canvas that may since have gone.
void InvadeReport::OnCreated() {
    token_ = engine::ScenarioState::Of(OwnerEngine()).Add([](engine::ScenarioState& s) {
        const InvadeMgr* mgr = InvadeMgr::Instance();
        const InvadeCanvas* canvas = InvadeCanvas::Instance();
        s.Set("mode", std::string("Invade"));
        s.Set("paused", DataMgr::paused);
        s.Set("coins", DataMgr::ReviveCoinCount());
        // A whole percentage, rounded to nearest: a fill of 0.346 is reported as 35. The unrounded
        // fill goes out as "sideHealth".
        s.Set("player.health",
              mgr != nullptr ? static_cast<int>(std::lround(mgr->healthFill * 100.0f)) : 0);
        s.Set("player.weapon", DataMgr::WeaponIndex);
        s.Set("player.dead", false);
        s.Set("popup",
              std::string(PopupName(canvas != nullptr ? canvas->popup : INVADE_POPUPS::NONE)));
        s.Set("view", std::string());
        s.Set("message", canvas != nullptr ? canvas->message : std::string());
        s.Set("Budget", InvadeMgr::Budget);
        s.Set("Budget_Max", InvadeMgr::Budget_Max);
        s.Set("Number", InvadeMgr::Number);
        s.Set("Number_Max", InvadeMgr::Number_Max);
        s.Set("state", std::string(StateName(InvadeMgr::state)));
        s.Set("selected", InvadeMgr::SelectedIndex);
        s.Set("guide", InvadeGuide::Guiding ? InvadeGuide::GuideIndex : -1);
        s.Set("unlocks", DataMgr::InvadeLevelUnlocks());
        // Everything above comes from statics or has a fallback; the values below belong to the
        // manager, so without one their keys are not set in this run.
        if (mgr == nullptr) return;
        // Reported counting from 1, while the star lookup below takes the index counting from 0.
        s.Set("level", mgr->level + 1);
        s.Set("side", std::string(SideName(mgr->sandbox_Type)));
        s.Set("units", mgr->places.size());
        s.Set("enemies", mgr->layoutEnemies.size());
        s.Set("stars", mgr->lastStars);
        s.Set("starsShown", canvas != nullptr ? canvas->starsShown : 0);
        s.Set("win", mgr->lastWin);
        s.Set("levelStars", DataMgr::InvadeLevelStars(mgr->level));
        s.Set("sideHealth", mgr->healthFill);
    });
}

}  // namespace Classic

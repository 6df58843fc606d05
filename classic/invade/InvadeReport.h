#pragma once
// InvadeReport: what the Invade scene tells scripted sessions each time they ask: the keys every
// classic scene publishes (mode, paused, coins, player.*, popup, view, message) and the match's
// own: Budget, Budget_Max, Number, Number_Max, state, level (1-based), side, units (placed),
// enemies (formation left), stars (the result's, -1 before), starsShown, win, unlocks,
// levelStars (stored best of this level), selected, guide (tip index, -1 none), sideHealth.

#include "engine/core/Component.h"
#include "engine/core/ScenarioState.h"

namespace Classic {

class InvadeReport final : public engine::ComponentOf<InvadeReport> {
public:
    void OnCreated() override;

private:
    engine::ScenarioState::Token token_;
};

}  // namespace Classic

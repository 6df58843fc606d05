#pragma once
// RunReport: what the Run scene tells scripted sessions each time they ask: the keys every
// classic scene publishes (mode, paused, coins, player.health, player.weapon, player.dead, popup,
// view, message) and the course's own: map, SavePoint, points, progress, ReviveCount, limit (the
// fall limit), won, offer (the weapon offered), guide (the tip showing, -1 none), mask (shown),
// energy, monsters (alive in the zones), player.x, player.y and player.z (where the player stands).

#include "engine/core/Component.h"
#include "engine/core/ScenarioState.h"

namespace Classic {

class RunReport final : public engine::ComponentOf<RunReport> {
public:
    void OnCreated() override;

private:
    engine::ScenarioState::Token token_;
};

}  // namespace Classic

#pragma once
// BattleReport: what the Battle scene tells scripted sessions each time they ask: the keys every
// classic scene publishes (mode, paused, coins, player.health, player.weapon, player.dead, popup,
// view, message) and the match's own: Battled, timer (whole seconds shown), clock (the timer's
// text), team, map, own and other (the team totals), ammo, armor (seconds left, 0 when off),
// fighters (alive), result (the result title, empty before), rank0..rank5 (the live rows),
// player.x, player.y, player.z (where the player stands).

#include "engine/core/Component.h"
#include "engine/core/ScenarioState.h"

namespace Classic {

class BattleReport final : public engine::ComponentOf<BattleReport> {
public:
    void OnCreated() override;

private:
    engine::ScenarioState::Token token_;
};

}  // namespace Classic

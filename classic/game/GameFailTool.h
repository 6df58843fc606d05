#pragma once
// GameFailTool: a fail zone under a classic map. The player's body entering it takes 100 damage;
// in Star the match then ends lost (StarLink::Game_Over(false)); in Battle only the damage
// applies; elsewhere nothing happens.

#include "classic/ClassicTypes.h"
#include "engine/core/Component.h"

namespace Classic {

class GameFailTool final : public engine::ComponentOf<GameFailTool> {
public:
    static constexpr float kDamage = 100.0f;
    GAMEMODE mode = GAMEMODE::Star;

    void OnTriggerEnter(const engine::Contact& contact) override;
};

}  // namespace Classic

#pragma once
// InvadeLevel_Info: one of the ten designed Invade levels (indexes 0..9), read from
// content/tables/classic/invade_levels.json by LoadInvadeTables. InvadeMgr::Game_Ready sets the
// level up from it: the budget, the unit limit, the player's side, the unit buttons offered and
// the opposing formation, whose templates come from the side `enemyType` (never the player's).

#include <string>
#include <vector>

#include "classic/invade/InvadeTypes.h"
#include "classic/invade/RowItems.h"

namespace Classic {

struct InvadeLevel_Info {
    std::string name;
    int budget = 100;
    int count = 1;
    INVADE_TYPE type = INVADE_TYPE::HUMAN;
    /// One flag per unit button of the player's side: offered or not (missing flags: hidden).
    std::vector<bool> items;
    INVADE_TYPE enemyType = INVADE_TYPE::ENEMY;
    std::vector<RowItems> enemyRows;
};

}  // namespace Classic

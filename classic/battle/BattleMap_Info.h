#pragma once
// BattleMap_Info: one Battle map as the scene builder sets it up for BattleMgr: the map's object
// (only the chosen map is active) and its points. BattleMgr reads them for the player's place,
// the team spawn boxes and the fighters' wander goals.

#include "engine/core/Handle.h"

namespace Classic {

struct BattleMap_Info {
    engine::ObjectRef obj;
    /// The centre of the wander goals.
    engine::ObjectRef spawn_Center;
    engine::ObjectRef spawn_Team0;
    engine::ObjectRef spawn_Team1;
    engine::ObjectRef spawn_Player0;
    engine::ObjectRef spawn_Player1;
};

}  // namespace Classic

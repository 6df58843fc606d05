#pragma once
// The City and Burst scenes: the free-play match of the city sandbox, and the same city with
// the boss that keeps returning (its spawner and designs from the Burst tables). Its builder reads
// like the scene from the ground up: the tables, the layout, the ground (with the navigation mesh),
// the city's buildings and props, the player, the match's panels, the guide, the reward stands, in
// Burst the boss spawner, and the match controller that starts it all. A missing or malformed table
// refuses the scene with one error naming the file, the entry and the field, and nothing of it
// starts.
//
// The menu starts it through the loading screen; the settings panel's home button and
// GameMgr::Game_Home lead back to ChooseScene.

#include "city/GameMgr.h"

namespace engine {
class Engine;
}

namespace Tarnok {

/// Registers (or replaces) the City and Burst scenes on the engine's scene list.
void RegisterCityScenes(engine::Engine& engine);

void BuildCityScene(engine::Engine& engine);
void BuildBurstScene(engine::Engine& engine);
/// The match scene of `mode`.
void BuildMatchScene(engine::Engine& engine, GameMode mode);

}  // namespace Tarnok

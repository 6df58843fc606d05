#pragma once
// The City scene: the free-play match of the city sandbox. Its builder reads like the scene from
// the ground up: the tables, the layout, the ground (with the navigation mesh), the city's
// buildings and props, the player, the match's panels, the guide, and the match controller that
// starts it all. A missing or malformed table refuses the scene with one error naming the file,
// the entry and the field, and nothing of it starts.
//
// The menu starts it through the loading screen; the settings panel's home button and
// GameMgr::Game_Home lead back to ChooseScene.

namespace engine {
class Engine;
}

namespace Tarnok {

/// Registers (or replaces) the City scene on the engine's scene list.
void RegisterCityScenes(engine::Engine& engine);

void BuildCityScene(engine::Engine& engine);

}  // namespace Tarnok

#pragma once
// The free-roam scene "Game", built top to bottom: the map index clamped, the tables, the world
// (maps, skies, vehicles, pickups, planets), the camera, the character, the sandbox, the screen
// and its wiring, and the state it publishes to scripted sessions. ClassicScenes registers it.
//
// Published keys: mode ("Game"), paused, coins, map, player.health, player.weapon, player.dead,
// popup (GAME_POPUPS name), controls (GAME_CONTROLS name), message (the toast, empty when
// hidden), dialog, EraseCount, fighting, guide.tip, guiding, enter (the enter button shown).

namespace engine {
class Engine;
}

namespace Classic {

/// The map a Game scene builds: DataMgr::GameMapIndex, clamped to 0..2 (and stored back) with a
/// warning when out of range.
int ClampedGameMap();

void BuildGameScene(engine::Engine& engine);

}  // namespace Classic

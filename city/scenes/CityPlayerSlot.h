#pragma once
// The player step of the City scene: the player rig (city/PlayerRig.h) at the layout's start,
// its HUD controls under the match canvas, and what the rest of the scene needs from it: the
// player's start with the match (GameMgr::playerInit), its state keys and how its held items
// show on the player panel. A rig that cannot be built (a table error) refuses the scene.

#include <functional>
#include <string>
#include <string_view>

#include "city/PlayerView.h"
#include "city/scenes/CityTables.h"

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

namespace Tarnok {

struct CityPlayer {
    engine::GameObject* body = nullptr;
    engine::GameObject* camera = nullptr;
    /// The player's HUD controls (the rig's), under the match canvas.
    engine::GameObject* hud = nullptr;
    /// Publishes the player's keys ("player.health", ...).
    std::function<void(const std::function<void(std::string_view, std::string)>&)> publish;
    /// How a held item shows on the player panel.
    std::function<WeaponShown(const NewWeapon&)> describeWeapon;
    std::string error;  ///< why nothing was built
    explicit operator bool() const { return error.empty() && body != nullptr; }
};

CityPlayer BuildCityPlayer(engine::Engine& engine, engine::GameObject& canvas,
                           const CityLayoutRow& layout);

}  // namespace Tarnok

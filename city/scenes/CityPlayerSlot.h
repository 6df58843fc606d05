#pragma once
// The player step of the City scene, behind one call so the scene reads the same whether the
// full player rig or the stand-in fills it: a body tagged "Player" standing at the layout's start
// with a first-person camera, and (with the rig) its HUD controls under the match canvas.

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
    /// The player's HUD controls (the rig's), under the match canvas; null for the stand-in.
    engine::GameObject* hud = nullptr;
    /// Publishes the player's keys ("player.health", ...); empty for the stand-in.
    std::function<void(const std::function<void(std::string_view, std::string)>&)> publish;
    /// How a held item shows on the player panel.
    std::function<WeaponShown(const NewWeapon&)> describeWeapon;
    std::string error;  ///< why nothing was built
    explicit operator bool() const { return error.empty() && body != nullptr; }
};

CityPlayer BuildCityPlayer(engine::Engine& engine, engine::GameObject& canvas,
                           const CityLayoutRow& layout);

}  // namespace Tarnok

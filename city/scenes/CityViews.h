#pragma once
// The views step of the City scene: the match's panels on one canvas laid out for a phone held
// sideways and a desktop window (the canvas keeps the 1920 x 1080 reference on screen): the
// player panel (health and destroy score at the top left, erase and box buttons beside them),
// the HUD's settings button at the top right, the message bar at the top centre, the in-match
// settings panel, and the view registry that Game_Init starts.
//
// Object names a script presses or reads: PlayerView, HUDView, MessageView, SettingView;
// eraseBtn, settingBtn, SettingCloseBtn, SettingHomeBtn; healthValue, destroyScore,
// weaponAmmo, messageBar, message.

#include "city/scenes/CityTables.h"

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

namespace Tarnok {

class GameUI;

/// The canvas the match's panels and the player's controls live on.
engine::GameObject* BuildMatchCanvas(engine::Engine& engine);

/// Builds the panels under `canvas` and the registry; returns the registry.
GameUI* BuildCityViews(engine::Engine& engine, engine::GameObject& canvas,
                       const CityViewsRow& views);

}  // namespace Tarnok

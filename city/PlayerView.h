#pragma once
// PlayerView: the player's panel of the match: health, destroy score, the held item's picture
// and ammunition, the prop's picture, the box and erase buttons, the grab, detonator and
// enter-car buttons. It listens to the HUD notices of the bus (weapon, ammunition, health, TNT,
// game info, destroy score, gravity tool, vehicle in reach) and shows what they carry; Clear
// and the panel's destruction remove the listeners.
//
// The weapon, prop and gravity switch buttons are the player rig's controls (the rig wires them
// to the player); GravityUI holds them so the panel can show and tint them. What a held item
// looks like on the panel (its picture, whether it counts rounds) comes from `describeWeapon`,
// which the scene sets next to the player.

#include <functional>
#include <string>

#include "engine/base/Color.h"
#include "engine/core/Handle.h"
#include "shell/ViewBase.h"

namespace engine {
class Button;
class Text;
class UiImage;
}  // namespace engine

namespace Tarnok {

class NewWeapon;
class GravityMoveState;
class Vehicle;

/// The player panel's controls (the editor's record).
struct GravityUI {
    engine::Ref<engine::Button> boxBtn;
    engine::Ref<engine::Button> eraseBtn;
    engine::ObjectRef eraseVideo;  ///< advert badge on the erase button
    engine::Ref<engine::Text> destroyScore;
    engine::Ref<engine::Button> gravityBtn;
    engine::Ref<engine::Button> weaponBtn;
    engine::Ref<engine::UiImage> weaponImg;
    engine::Ref<engine::Text> weaponAmmo;
    engine::Ref<engine::Button> propBtn;
    engine::Ref<engine::UiImage> propImg;
    engine::Ref<engine::UiImage> moveImg;
    engine::ObjectRef moveBtn;
    engine::ObjectRef explosionBtn;
    engine::ObjectRef inCardBtn;
    /// The picture of the car in reach, over the enter button.
    engine::Ref<engine::UiImage> inCarIcon;
};

/// How a held item shows on the panel.
struct WeaponShown {
    bool gravity = false;       ///< the gravity tool: neither picture changes
    bool prop = false;          ///< a prop (portal, TNT, bomb, explosive) rather than a weapon
    std::string icon;           ///< picture path
    bool countsRounds = false;  ///< a shooter: the ammunition shows as a number
    int ammo = 0;
};

class PlayerView final : public engine::ComponentOf<PlayerView, ViewBase> {
public:
    engine::ObjectRef healthObj;
    engine::Ref<engine::Text> healthValue;
    GravityUI gravityUI;
    /// Reads a held item for the weapon notice; without it the notice changes nothing.
    std::function<WeaponShown(const NewWeapon&)> describeWeapon;
    /// Reads a gravity state (active, colour) for the gravity notice.
    std::function<bool(const GravityMoveState&, engine::Color&)> describeGravity;

    PlayerView() { type = View::PlayerView; }
    void Register() override;
    void Show(std::function<void()> callback = {}) override;
    void Hide(std::function<void()> callback = {}) override;
    void Clear() override;
    /// A panel destroyed without a reset (its scene replaced straight away) removes its
    /// listeners too: the bus does not test its targets.
    void OnDestroyed() override;

    void OnClick_Erase();
    /// Pauses the match behind the selection box (GameMgr::Game_Paused(BoxView)); the guide
    /// advances.
    void OnClick_Box();

    // --- notices ---
    void UpdateWeaponInfo(NewWeapon* weapon);
    void UpdateAmmoInfo(int ammo);
    void UpdateHealthInfo(int health);
    void UpdateTNTExplosion(bool shown);
    void UpdateGameInfo();
    void UpdateDestroyInfo(int score);
    void UpdateGravityMove(GravityMoveState* state);
    void UpdateGetVehicle(Vehicle* vehicle);

private:
    void StopListening();

    bool wired_ = false;
    bool listening_ = false;
};

}  // namespace Tarnok

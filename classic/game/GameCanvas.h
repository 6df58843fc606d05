#pragma once
// GameCanvas: the free-roam screen of the Game scene (one per scene, Instance()). It shows one
// control set at a time (on foot, ship, turret, none after death) and one popup (settings,
// sandbox panel, death), runs the named buttons a script presses (Button_Click), the weapon
// offer and the strong-ally offer, the reward buttons (GetReward), and the ten vehicle events
// that boarding zones fill and the vehicle buttons raise (Event_Click).
//
// The character is reached through PlayerActor and the sandbox through SandboxActor; both may be
// missing, and then the calls that need them do nothing.

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "classic/game/GameTypes.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/UiEvent.h"

namespace engine {
class AudioPlayerComponent;
class Text;
class UiImage;
class VirtualJoystick;
}  // namespace engine

namespace Classic {

class CameraTool;
class CrosshairTool;
class SandboxUIParent;

class GameCanvas final : public engine::ComponentOf<GameCanvas> {
public:
    /// A list of handlers without arguments; Add answers the id Remove takes.
    using Event = engine::UiEvent<>;
    static constexpr int kOfferCount = 6;

    // --- what the scene wires ---------------------------------------------------------------
    std::array<engine::ObjectRef, 4> controls;  ///< by GAME_CONTROLS (NONE may stay empty)
    std::array<engine::ObjectRef, 3> popups;    ///< by GAME_POPUPS
    engine::Ref<engine::UiImage> mainIcon;
    engine::Ref<engine::Text> amount;
    engine::Ref<CrosshairTool> crosshair;
    engine::ObjectRef bsActive;
    engine::Ref<engine::UiImage> nitro;
    engine::Ref<engine::Text> health_Player;
    engine::Ref<engine::Text> health_Ship;
    engine::ObjectRef gravyBtn;
    engine::ObjectRef gravyLight;
    engine::ObjectRef enterBtn;
    engine::Ref<engine::VirtualJoystick> shipMovement;
    engine::Ref<engine::VirtualJoystick> shipLooked;
    engine::Ref<engine::VirtualJoystick> turretLooked;
    engine::ObjectRef characterLooked;
    std::vector<std::string> weaponIcons;  ///< pictures of main guns 0..5
    engine::Ref<engine::UiImage> weaponImg;
    int weaponIndex = 0;
    engine::ObjectRef titan;
    engine::Ref<SandboxUIParent> titanParent;
    engine::Ref<engine::Text> text_ReviveCoin;
    engine::ObjectRef btn_Reward;
    engine::ObjectRef btn_Revive;
    std::optional<engine::AudioClip> clip_Click;
    engine::Ref<engine::AudioPlayerComponent> audio_Click;
    engine::Ref<engine::AudioPlayerComponent> audio_Sandbox;
    /// The camera that follows a driven vehicle (off on foot).
    engine::Ref<CameraTool> vehicleCamera;

    static GameCanvas* Instance() { return instance.Get(); }

    // --- the ten vehicle events and the registration flag --------------------------------
    Event OnEnter, OnExit, OnShootDown, OnShootUp, OnRotateLeftDown, OnRotateLeftUp,
        OnRotateRightDown, OnRotateRightUp, OnNitroDown, OnNitroUp;
    /// A boarding zone has registered its vehicle's handlers.
    bool AddedEvent = false;
    /// The event raised by `name` ("Enter", "Exit", "ShootDown", ...); null for other names.
    Event* EventNamed(const std::string& name);

    void Switch_Control(GAME_CONTROLS control);
    void Open_Popup(GAME_POPUPS popup);
    void Button_Click(const std::string& name);
    /// Raises the event of a vehicle button when it has handlers.
    void Event_Click(const std::string& name);
    void ClearAllEvents();
    void UpdateHealth(bool player, float value);
    /// Boost gauge fill, 0..1.
    void UpdateNitro(float value);
    /// Reward buttons: 0 jetpack energy, 1 the offered gun, 2 the strong ally.
    void GetReward(int index);
    void SetWeaponReward();
    void Revive();
    void PlayClick();
    /// The vehicle camera follows `vehicle` (shown), or goes off (null).
    void FollowVehicle(engine::GameObject* vehicle);

    GAME_CONTROLS Control() const { return control_; }
    GAME_POPUPS Popup() const { return popup_; }
    /// Handlers registered across the ten events.
    std::size_t HandlerCount() const;

    void OnCreated() override;
    void OnStart() override;

private:
    GAME_CONTROLS control_ = GAME_CONTROLS::CHARACTER;
    GAME_POPUPS popup_ = GAME_POPUPS::NONE;
    static inline engine::Ref<GameCanvas> instance;
};

}  // namespace Classic

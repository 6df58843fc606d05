#pragma once
// Ship: a flying vehicle of free-roam play. Its boarding zone (TriggerTool) wires the screen's
// vehicle events to Enter/Exit, the fire, roll and boost buttons. While driven it turns by the
// look pad, rolls, moves in its own frame by the movement stick (or the keyboard axes), fires a
// volley of its guns every `interval` (the first at once) and, when powered (`bs`), burns boost
// at 4 a second and refills it at 1 a second. It starts locked when powered; an advert unlocks it
// for the visit.
//
// Losing it (Hurt to 0, or its pooled parent parked while it is driven) ends the ride once: the
// death popup, no controls, the vehicle events emptied, the fight stopped and the death body at
// the ship; an explosion; the ship back at its start and its parent back in the pool.

#include <glm/vec3.hpp>
#include <optional>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Ticker.h"

namespace engine {
class AudioPlayerComponent;
class VirtualJoystick;
}  // namespace engine

namespace Classic {

class ShipWeapon;

class Ship final : public engine::ComponentOf<Ship> {
public:
    static constexpr double kNitroTick = 0.01;  ///< boost is counted in 0.01 s ticks
    static constexpr float kRollSpeed = 40.0f;

    bool bs = false;
    bool unlocked = false;
    float health = 100.0f;
    float speed_Move = 10.0f;
    float speed_Rotate = 100.0f;
    engine::ObjectRef explosion;  ///< template
    engine::ObjectRef exhausts;
    engine::ObjectRef exitPoint;
    engine::ObjectRef active;
    std::vector<engine::Ref<ShipWeapon>> weapons;
    double interval = 0.5;
    std::optional<engine::AudioClip> clip_Deafult;
    std::optional<engine::AudioClip> clip_Sprinting;
    engine::Ref<engine::VirtualJoystick> joy_Movement;
    engine::Ref<engine::VirtualJoystick> joy_Looked;
    engine::Ref<engine::AudioPlayerComponent> audioSource;

    bool inited = false;
    bool death = false;
    bool driving = false;
    bool shooting = false;
    bool rotate_L = false;
    bool rotate_R = false;
    bool sprinting = false;

    /// Boost fuel, 0..100, exact in 0.01 steps.
    double Nitro() const { return nitro_.Value(); }
    const glm::vec3& InitPos() const { return initPos_; }

    void Init();
    void Enter();
    void Exit();
    void Hurt(float damage);
    void Recycle();
    void Shoot_Start();
    void Shoot_Stop();
    void Rotate_Left_Start() { rotate_L = true; }
    void Rotate_Left_Stop() { rotate_L = false; }
    void Rotate_Right_Start() { rotate_R = true; }
    void Rotate_Right_Stop() { rotate_R = false; }
    void Nitro_Start();
    void Nitro_Stop();

    void OnCreated() override;
    void OnFrame() override;
    void OnDisabled() override;

private:
    void Boost();
    void PlayEngine(const std::optional<engine::AudioClip>& clip);
    /// The driven ship is lost: popup, controls, events, fight, death body. Once per ride.
    void LoseRide();

    engine::StepCounter nitro_{100.0, kNitroTick};
    engine::Ticker nitroTicker_{kNitroTick};
    engine::Ticker volley_;
    glm::vec3 initPos_{0.0f};
    bool recycling_ = false;
};

}  // namespace Classic

#pragma once
// Turret: a manned beam gun of free-roam play, placed in a map or by the sandbox. Its boarding
// zone (TriggerTool) wires Enter/Exit and the fire button; it starts locked and an advert
// unlocks it for the visit. While manned, the yaw part turns by the look pad's x and the pitch
// part by its y (100 degrees a second at full stick); firing switches its beam on with the beam
// sound. CenterPos/OffsetPos (the centre of its mesh bounds at creation and the offset of its
// position from it) let the gravity gun drag it by its middle.

#include <glm/vec3.hpp>
#include <optional>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class AudioPlayerComponent;
class VirtualJoystick;
}  // namespace engine

namespace Classic {

class BeamWeapon;

class Turret final : public engine::ComponentOf<Turret> {
public:
    float speed_Hor = 100.0f;
    float speed_Ver = 100.0f;
    engine::Ref<BeamWeapon> weapon;
    engine::ObjectRef horizontal;
    engine::ObjectRef vertical;
    engine::ObjectRef exitPoint;
    engine::ObjectRef disabled;  ///< idle look
    engine::ObjectRef active;    ///< manned look
    bool unlocked = false;
    engine::Ref<engine::VirtualJoystick> joy_Looked;
    engine::Ref<engine::AudioPlayerComponent> audioSource;
    std::optional<engine::AudioClip> clip_Beam;
    bool driving = false;

    glm::vec3 CenterPos() const { return centerPos_; }
    /// Position minus CenterPos, as found at creation.
    glm::vec3 OffsetPos() const { return offsetPos_; }

    void Init();
    void Enter();
    void Exit();
    void Shoot_Start();
    void Shoot_Stop();

    void OnCreated() override;
    void OnFrame() override;

private:
    glm::vec3 centerPos_{0.0f};
    glm::vec3 offsetPos_{0.0f};
};

}  // namespace Classic

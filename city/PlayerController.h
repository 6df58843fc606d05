#pragma once
// PlayerController: moves the city player's body with the capsule controller on the same
// object. Every frame while `control` is on: the keyboard axes "Horizontal" / "Vertical" (or,
// when both read 0, the movement stick) walk the body in its own axes at moveSpeed; Space or
// Jump() asks for a jump that waits for the ground; gravity (or the weaker jet pull while
// `jetted`) acts on the vertical speed; the look pad turns the body (yaw) and the camera
// (pitch, held within -70..80 degrees). GAME_PAUSED turns `control` off and on.
//
// Turning eases toward the target angles by a normalised blend of factor 10 x frame time,
// clamped to 1 so a long frame lands on the target instead of overshooting. Look input that is
// not a finite number is dropped.

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/audio/AudioPlayerComponent.h"
#include "engine/core/Component.h"
#include "engine/physics/CharacterController.h"
#include "engine/ui/VirtualJoystick.h"

namespace Tarnok {

class NewLookJoystick;

class PlayerController final : public engine::ComponentOf<PlayerController> {
public:
    static constexpr float kPitchMin = -70.0f;
    static constexpr float kPitchMax = 80.0f;

    engine::Ref<engine::VirtualJoystick> joy;
    engine::Ref<NewLookJoystick> look;
    engine::ObjectRef camera;
    engine::Ref<engine::AudioPlayerComponent> stepSound;
    float moveSpeed = 16.0f;
    float jumpSpeed = 8.0f;
    float jetSpeed = 4.0f;
    float gravity = 10.0f;
    float rotateSpeed = 1.0f;
    bool jumped = false;
    bool jetted = false;
    bool control = false;
    float angle_H = 0.0f;
    float angle_V = 0.0f;
    glm::quat rotation_H{1, 0, 0, 0};
    glm::quat rotation_V{1, 0, 0, 0};
    glm::vec3 moveDir{0.0f};
    engine::Ref<engine::CharacterController> controller;
    float temp_Horizontal = 0.0f;
    float temp_Vertical = 0.0f;
    bool temp_Move = false;

    void SetViewAngle(float h, float v);
    void GamePaused(bool paused);

    void OnCreated() override;
    void OnEnabled() override;
    void OnDisabled() override;
    void OnFrame() override;
    void OnDestroyed() override;

private:
    void Walk(float dt);
    void Look(float dt);
    void StopSteps();
    bool listening_ = false;
};

}  // namespace Tarnok

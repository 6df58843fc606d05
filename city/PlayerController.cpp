/*
 * Turns one frame of input into motion in two passes. Walk builds a velocity in moveDir and hands
 * it to the capsule; Look adds the pad to two target angles and eases the body and camera toward
 * them. Walk runs first, so a step uses the facing that the last Look left behind. Both are gated
 * by `control`, which enabling, disabling and the pause notice set; while it is off the step sound
 * is silenced too.
 */
#include "city/PlayerController.h"

#include <algorithm>
#include <cmath>

#include "city/NewLookJoystick.h"
#include "city/Player.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "shell/GameMsg.h"
#include "shell/Msg.h"
#include "shell/NewDataMgr.h"

namespace Tarnok {
namespace {

glm::quat Nlerp(const glm::quat& from, const glm::quat& to, float t) {
    // Shortest way: flip the target into the same hemisphere before blending.
    const glm::quat target = glm::dot(from, to) < 0.0f ? -to : to;
    // The weighted sum of two unit quaternions is shorter than 1, so it is scaled back to a pure
    // rotation.
    return glm::normalize(from * (1.0f - t) + target * t);
}

}  // namespace

void PlayerController::OnCreated() {
    if (controller.IsEmpty()) controller = Get<engine::CharacterController>();
    GameMsg::Register(Msg::GAME_PAUSED, this, &PlayerController::GamePaused);
    listening_ = true;
}

void PlayerController::OnDestroyed() {
    if (listening_) GameMsg::Remove(Msg::GAME_PAUSED, this, &PlayerController::GamePaused);
    listening_ = false;
}

void PlayerController::OnEnabled() {
    if (engine::CharacterController* c = controller.Get()) c->SetEnabled(true);
    control = true;
}

void PlayerController::OnDisabled() {
    control = false;
    if (engine::CharacterController* c = controller.Get()) c->SetEnabled(false);
}

void PlayerController::GamePaused(bool paused) {
    // A death behind a panel keeps the controls off when the panel closes.
    const Player* player = Player::Instance();
    control = !paused && (player == nullptr || !player->death);
}

void PlayerController::SetViewAngle(float h, float v) {
    // std::clamp lets NaN through, and a stored NaN would spoil each later turn, as Look keeps
    // adding to these angles.
    if (!std::isfinite(h) || !std::isfinite(v)) return;
    angle_H = h;
    angle_V = std::clamp(v, kPitchMin, kPitchMax);
}

void PlayerController::StopSteps() {
    if (engine::AudioPlayerComponent* steps = stepSound.Get()) steps->SetEnabled(false);
}

void PlayerController::OnFrame() {
    if (!control) {
        StopSteps();
        return;
    }
    const float dt = OwnerEngine().Time().DeltaTime();
    Walk(dt);
    Look(dt);
}

void PlayerController::Walk(float dt) {
    const engine::Input& input = engine::Input::Of(OwnerEngine());
    float h = input.Axis("Horizontal");
    float v = input.Axis("Vertical");
    if (input.KeyPressed(engine::Key::Space)) jumped = true;
    if (h == 0.0f && v == 0.0f) {
        if (const engine::VirtualJoystick* stick = joy.Get()) {
            h = stick->Horizontal();
            v = stick->Vertical();
        }
    }
    if (!std::isfinite(h) || !std::isfinite(v)) h = v = 0.0f;
    temp_Horizontal = h;
    temp_Vertical = v;
    temp_Move = h != 0.0f || v != 0.0f;
    if (!temp_Move) StopSteps();

    engine::CharacterController* capsule = controller.Get();
    const glm::quat facing = Object().Rotation();
    if (capsule != nullptr && capsule->IsGrounded()) {
        engine::AudioPlayerComponent* steps = stepSound.Get();
        if (temp_Move && steps != nullptr && !steps->Enabled() && NewDataMgr::Instance().Sound()) {
            steps->SetEnabled(true);
            steps->Player().Play();
        }
        // On the ground the whole velocity is rebuilt, which also clears the fall speed; otherwise
        // gravity would pile up in moveDir.y while standing.
        moveDir = facing * glm::vec3(h, 0.0f, v) * moveSpeed;
        if (jumped) {
            moveDir.y += jumpSpeed;
            jumped = false;
        }
    } else {
        // In the air the input steers at full speed, but the vertical speed must survive the
        // rebuild or a jump would end after one frame.
        const float carried = moveDir.y;
        moveDir = facing * glm::vec3(h * moveSpeed, 0.0f, v * moveSpeed);
        moveDir.y = carried;
    }
    // With jumpSpeed 8, gravity 10 and a 0.1 s frame, a jump starts at 8 - 1 = 7 and rises 0.7 in
    // that frame.
    moveDir.y -= (jetted ? jetSpeed : gravity) * dt;
    if (capsule != nullptr) capsule->Move(moveDir * dt);
}

void PlayerController::Look(float dt) {
    const NewLookJoystick* pad = look.Get();
    if (pad != nullptr) {
        const float lh = pad->Horizontal();
        const float lv = pad->Vertical();
        if (std::isfinite(lh) && std::isfinite(lv)) {
            // fmod only keeps the number small: 350 + 20 becomes 10, and Nlerp's shorter way makes
            // that a 20 degree turn, not one of 340 back.
            angle_H = std::fmod(angle_H + lh * rotateSpeed, 360.0f);
            angle_V = std::clamp(angle_V + lv * rotateSpeed * -0.8f, kPitchMin, kPitchMax);
        }
    }
    rotation_H = glm::angleAxis(glm::radians(angle_H), glm::vec3(0, 1, 0));
    rotation_V = glm::angleAxis(glm::radians(angle_V), glm::vec3(1, 0, 0));
    const float t = std::clamp(10.0f * dt, 0.0f, 1.0f);
    Object().SetLocalRotation(Nlerp(Object().LocalRotation(), rotation_H, t));
    // Pitch goes to the camera alone, so the body stays upright and Walk's facing stays level.
    if (engine::GameObject* cam = camera.Get())
        cam->SetLocalRotation(Nlerp(cam->LocalRotation(), rotation_V, t));
}

}  // namespace Tarnok

/*
 * Turns look input into smoothed camera motion in two stages: input moves the target angles, and
 * the shown rotations then chase them. Pitch and yaw stay on separate objects. OnStart seeds both
 * stages from the placed pose, so the first frame has no gap to close.
 */
#include "classic/Camera_Rotation.h"

#include <algorithm>
#include <glm/gtc/quaternion.hpp>

#include "classic/Character.h"
#include "classic/DataMgr.h"
#include "classic/LookJoystick.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace Classic {

namespace {

constexpr float kPitchLimit = 89.0f;
constexpr float kPaperPitchMin = -20.0f;
constexpr float kPaperPitchMax = 60.0f;

/// Degrees in -180..180.
float Signed(float degrees) {
    // An Euler pitch of -10 may be read back as 350; without the wrap it would be clamped to 89.
    float value = std::fmod(degrees, 360.0f);
    if (value > 180.0f) value -= 360.0f;
    if (value < -180.0f) value += 360.0f;
    return value;
}

bool PaperPivot(const Camera_Rotation& rig) {
    const Character* self = Character::Instance();
    return rig.root_FP.Get() != nullptr && self != nullptr && self->mode == GAMEMODE::Battle &&
           DataMgr::BattleTeamIndex == 1;
}

}  // namespace

engine::GameObject* Camera_Rotation::Pivot() const {
    return PaperPivot(*this) ? root_FP.Get() : root.Get();
}

void Camera_Rotation::OnStart() {
    if (const engine::GameObject* pivot = Pivot()) angle_V = Signed(pivot->LocalEulerAngles().x);
    angle_H = Signed(Object().EulerAngles().y);
    rotation_V = angle_V;
    rotation_H = angle_H;
}

void Camera_Rotation::SetGuideAngle(float x, float y) {
    autoAngle = true;
    // Target and shown angles are set together, so releasing the guide starts no drift toward an
    // older angle.
    angle_V = rotation_V = x;
    angle_H = rotation_H = y;
    if (engine::GameObject* pivot = Pivot()) pivot->SetLocalEulerAngles({x, 0.0f, 0.0f});
    Object().SetEulerAngles({0.0f, y, 0.0f});
}

void Camera_Rotation::StopGuideAngle() {
    autoAngle = false;
}

void Camera_Rotation::OnAfterFrame() {
    if (DataMgr::paused || autoAngle) return;
    const LookJoystick* pad = joy.Get();
    if (pad == nullptr) pad = LookJoystick::Current();
    const glm::vec2 look = pad != nullptr ? pad->input : glm::vec2(0.0f);
    // A sensitivity of 0 (a corrupt store, a slider pushed past its end) would freeze the look.
    float s = static_cast<float>(std::max(1, DataMgr::Sensitivity())) / 10.0f;
    if (Character::Shooting()) s *= 0.5f;
    angle_H += look.x * speed_H * s;
    angle_V -= look.y * speed_V * s;
    const bool paper = PaperPivot(*this);
    angle_V = paper ? std::clamp(angle_V, kPaperPitchMin, kPaperPitchMax)
                    : std::clamp(angle_V, -kPitchLimit, kPitchLimit);
    // With damping 20, a frame of 1/60 s closes a third of the gap and one of 0.05 s closes all of
    // it; the cap prevents overshoot.
    const float t = std::min(1.0f, OwnerEngine().Time().FrameDeltaTime() * damping);
    rotation_V += (angle_V - rotation_V) * t;
    // Yaw is not wrapped, so passing 360 does not make the smoothing swing back through a full
    // turn.
    rotation_H += (angle_H - rotation_H) * t;
    if (engine::GameObject* pivot = Pivot()) pivot->SetLocalEulerAngles({rotation_V, 0.0f, 0.0f});
    Object().SetEulerAngles({0.0f, rotation_H, 0.0f});
}

}  // namespace Classic

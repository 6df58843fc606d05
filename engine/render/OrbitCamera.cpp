#include "engine/render/OrbitCamera.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Engine.h"

namespace engine {

namespace {

// Signed shortest turn from `from` to `to`, degrees in (-180, 180].
float DeltaAngle(float from, float to) {
    float d = std::fmod(to - from, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    if (d <= -180.0f) d += 360.0f;
    return d;
}

float MoveTowards(float current, float wanted, float step) {
    const float d = DeltaAngle(current, wanted);
    return std::abs(d) <= step ? current + d : current + std::copysign(step, d);
}

}  // namespace

void OrbitCamera::SetInput(float x, float y) {
    input_ = {std::clamp(x, -1.0f, 1.0f), std::clamp(y, -1.0f, 1.0f)};
}

glm::vec3 OrbitCamera::Pivot() const {
    if (const GameObject* followed = target.Get()) return followed->Position() + pivotOffset;
    return hasPivot_ ? lastPivot_ : Object().Position() + pivotOffset;
}

void OrbitCamera::Apply() {
    const glm::quat turn = glm::angleAxis(glm::radians(heading), glm::vec3(0, 1, 0)) *
                           glm::angleAxis(glm::radians(pitch), glm::vec3(1, 0, 0));
    const glm::vec3 forward = turn * glm::vec3(0, 0, 1);
    const glm::vec3 pivot = Pivot();
    lastPivot_ = pivot;
    hasPivot_ = true;
    Object().SetPositionAndRotation(pivot - forward * distance, turn);
}

void OrbitCamera::OnStart() {
    Apply();
}

void OrbitCamera::OnAfterFrame() {
    const float dt = OwnerEngine().Time().DeltaTime();
    heading += input_.x * maxHeadingSpeed * dt;
    pitch += (invertPitch ? -input_.y : input_.y) * maxPitchSpeed * dt;
    idleHeading_ = input_.x != 0.0f ? 0.0f : idleHeading_ + dt;
    idlePitch_ = input_.y != 0.0f ? 0.0f : idlePitch_ + dt;

    const GameObject* followed = target.Get();
    if (recenterHeading && followed != nullptr && idleHeading_ >= recenterWait) {
        const glm::vec3 f = followed->Forward();
        if (f.x != 0.0f || f.z != 0.0f) {
            const float behind = glm::degrees(std::atan2(f.x, f.z));
            heading = MoveTowards(heading, behind, recenterSpeed * dt);
        }
    }
    if (recenterVertical && idlePitch_ >= recenterWait)
        pitch = MoveTowards(pitch, recenterPitch, recenterSpeed * dt);
    heading = std::fmod(heading, 360.0f);
    if (heading < 0.0f) heading += 360.0f;
    pitch = std::clamp(pitch, minPitch, maxPitch);
    Apply();
}

}  // namespace engine

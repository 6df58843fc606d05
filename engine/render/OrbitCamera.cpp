/*
 * Turns two angles and a distance into the pose of a camera that circles a pivot. After the frame
 * the held input moves heading and pitch, idle axes may drift back, and Place then builds the
 * pose, shortening the distance where the wall cast reports a hit. Place also stores the pivot and
 * the distance it used: the pivot stands in once the target is gone, and the distance is where the
 * eased return continues from.
 */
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

// Goes the short way round: from 350 towards 10 with step 5 the turn is +20, giving 355. With step
// 30 it arrives as 370, not 10, so the caller wraps or clamps afterwards.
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
    Place(0.0f, true);
}

void OrbitCamera::Place(float dt, bool snap) {
    const glm::quat turn = glm::angleAxis(glm::radians(heading), glm::vec3(0, 1, 0)) *
                           glm::angleAxis(glm::radians(pitch), glm::vec3(1, 0, 0));
    const glm::vec3 forward = turn * glm::vec3(0, 0, 1);
    const glm::vec3 pivot = Pivot();
    lastPivot_ = pivot;
    hasPivot_ = true;

    const float wanted = std::max(distance, 0.0f);
    float allowed = wanted;
    if (wallCast && wanted > 0.0f) {
        // With distance 10 and a hit at 4, a margin of 0.1 leaves 3.9. The lower bound is never
        // above wanted, which keeps the clamp range valid when distance is smaller than
        // minDistance.
        if (const std::optional<float> hit =
                wallCast(OwnerEngine(), pivot, -forward, wanted, std::max(wallRadius, 0.0f)))
            allowed = std::clamp(*hit - wallMargin, std::min(minDistance, wanted), wanted);
    }
    // In at once, so no frame shows the inside of a wall; out gently, so a post the camera
    // passes does not make it jump back and forth.
    if (snap || !wallCast || current_ < 0.0f || allowed <= current_ || wallReturnSpeed <= 0.0f)
        current_ = allowed;
    else
        current_ = std::min(allowed, current_ + wallReturnSpeed * dt);
    Object().SetPositionAndRotation(pivot - forward * current_, turn);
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
        // A target facing straight up or down has no heading to follow, so the current one stays.
        if (f.x != 0.0f || f.z != 0.0f) {
            const float behind = glm::degrees(std::atan2(f.x, f.z));
            heading = MoveTowards(heading, behind, recenterSpeed * dt);
        }
    }
    if (recenterVertical && idlePitch_ >= recenterWait)
        pitch = MoveTowards(pitch, recenterPitch, recenterSpeed * dt);
    heading = std::fmod(heading, 360.0f);
    if (heading < 0.0f) heading += 360.0f;
    // Clamped after both input and re-centring, so a recenterPitch outside the limits stops at the
    // limit.
    pitch = std::clamp(pitch, minPitch, maxPitch);
    Place(dt, false);
}

}  // namespace engine

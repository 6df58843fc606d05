/*
 * Places a camera on a sphere around a target once per frame. DragDelta turns pointer positions
 * into movement that changes the stored yaw and pitch, the wheel changes the distance, and the
 * position is then worked out afresh from these, so shake offsets do not add up from frame to
 * frame. Shake only sets up the jolt; OnAfterFrame runs it down and applies it last.
 */
#include "voxel/demo/CameraOrbit.h"

#include <algorithm>
#include <cmath>
#include <glm/trigonometric.hpp>

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/UiSystem.h"
#include "voxel/demo/SphereHit.h"

namespace Frangor {

void CameraOrbit::SetAngles(float yaw, float pitch) {
    yaw_ = yaw;
    pitch_ = std::clamp(pitch, minVerticalAngle, maxVerticalAngle);
}

void CameraOrbit::Shake(float amplitude, float seconds) {
    // Written as negated comparisons so that NaN is refused along with zero and negative values.
    if (!(seconds > 0.0f) || !(amplitude > 0.0f)) return;
    // The strength left now decides, not the starting one: a shake of 1.0 over 2 seconds with 0.5
    // left counts as 0.25, so a new one of 0.3 replaces it.
    const float current =
        shakeSeconds_ > 0.0f ? shakeAmplitude_ * shakeLeft_ / shakeSeconds_ : 0.0f;
    if (amplitude < current) return;
    shakeAmplitude_ = amplitude;
    shakeSeconds_ = seconds;
    shakeLeft_ = seconds;
}

glm::vec2 CameraOrbit::DragDelta() {
    engine::Engine& e = OwnerEngine();
    const engine::Input& input = engine::Input::Of(e);
    const engine::UiSystem& ui = engine::UiSystem::Of(e);
    glm::vec2 delta{0.0f};

    // Right mouse button.
    const engine::PointerState* right = input.Pointer(engine::kMouseRightPointerId);
    if (right != nullptr && right->held) {
        // The first frame of a hold only records where it began and whether that is over the UI; a
        // delta taken here would reach back to the end of the previous drag.
        if (!rightActive_ || right->pressedThisFrame) {
            rightActive_ = true;
            rightBlocked_ = ui.HitTest(right->position) != nullptr;
        } else if (!rightBlocked_) {
            delta += right->position - rightLast_;
        }
        rightLast_ = right->position;
    } else {
        rightActive_ = false;
    }

    // Two fingers: the mean of the two lowest held touches. The pair restarts when a finger of
    // it lifts, so swapping fingers never makes a jump.
    const engine::PointerState* pair[2] = {nullptr, nullptr};
    for (const engine::PointerState& state : input.Pointers()) {
        if (!state.isTouch || !state.held) continue;
        if (pair[0] == nullptr) {
            pair[0] = &state;
        } else if (pair[1] == nullptr) {
            pair[1] = &state;
        }
    }
    if (pair[1] != nullptr) {
        const glm::vec2 mean = (pair[0]->position + pair[1]->position) * 0.5f;
        const glm::ivec2 ids{pair[0]->pointerId, pair[1]->pointerId};
        // A new pair gives no movement in its first frame: replacing a finger at x 300 by one at
        // 500 would shift the mean by 100 pixels. One finger over the UI blocks the whole gesture.
        if (!touchActive_ || ids != touchIds_ || pair[0]->pressedThisFrame ||
            pair[1]->pressedThisFrame) {
            touchActive_ = true;
            touchIds_ = ids;
            touchBlocked_ = ui.HitTest(pair[0]->position) != nullptr ||
                            ui.HitTest(pair[1]->position) != nullptr;
        } else if (!touchBlocked_) {
            delta += mean - touchLast_;
        }
        touchLast_ = mean;
    } else {
        touchActive_ = false;
    }
    return delta;
}

void CameraOrbit::OnAfterFrame() {
    const engine::GameObject* focus = target.Get();
    if (focus == nullptr) {
        if (!warnedNoTarget_) engine::Log::Warning("Target not set for CameraOrbit script!");
        warnedNoTarget_ = true;
        return;
    }
    warnedNoTarget_ = false;

    engine::Engine& e = OwnerEngine();
    // Read every frame so a gesture that spans item mode does not jump when it ends.
    const glm::vec2 drag = DragDelta();
    if (!SphereHit::AnyInItemMode(e)) {
        const float degreesPerPixel = rotationSpeed * 0.1f;
        // At rotationSpeed 5 a pixel is 0.5 degrees, so dragging 40 pixels to the right adds 20
        // degrees of yaw.
        yaw_ += drag.x * degreesPerPixel;
        pitch_ -= drag.y * degreesPerPixel;
    }
    // Outside the drag branch, so that changed limits also take hold without a gesture.
    pitch_ = std::clamp(pitch_, minVerticalAngle, maxVerticalAngle);

    const float wheel = engine::Input::Of(e).WheelThisFrame();
    if (wheel != 0.0f)
        distance = std::clamp(distance - wheel * zoomPerNotch, minDistance, maxDistance);

    const float yaw = glm::radians(yaw_);
    const float pitch = glm::radians(pitch_);
    const glm::vec3 centre = focus->Position() + targetOffset;
    // Unit vector from the target to the camera: yaw 0 and pitch 0 give (0, 0, -1), yaw 90 gives
    // (-1, 0, 0).
    const glm::vec3 away{-std::sin(yaw) * std::cos(pitch), std::sin(pitch),
                         -std::cos(yaw) * std::cos(pitch)};
    engine::GameObject& self = Object();
    self.SetPosition(centre + away * distance);
    self.FaceTowards(centre);

    // The shake moves the camera after it has been aimed, so the view jolts instead of turning.
    shakeOffset_ = glm::vec3(0.0f);
    if (shakeLeft_ > 0.0f) {
        shakeLeft_ = std::max(0.0f, shakeLeft_ - e.Time().DeltaTime());
        // Shake accepts only positive durations, so the divisor is not zero here. The strength
        // falls in a straight line and reaches zero in the last frame, leaving the camera exactly
        // in its orbit place.
        const float strength = shakeAmplitude_ * shakeLeft_ / shakeSeconds_;
        // Incommensurate frequencies on the three axes: a jitter without a visible pattern, the
        // same on every run.
        const float t = shakeLeft_ * 60.0f;
        shakeOffset_ = strength * glm::vec3(std::sin(t * 1.7f), std::sin(t * 2.3f + 1.0f),
                                            std::sin(t * 1.3f + 2.0f));
        self.SetPosition(self.Position() + shakeOffset_);
    }
}

}  // namespace Frangor

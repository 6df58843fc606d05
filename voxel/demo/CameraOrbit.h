#pragma once
// Orbits the camera it sits on around a target: right mouse button drags or two-finger drags
// turn it (rotationSpeed x 0.1 degrees per pixel), the wheel zooms, the vertical angle stays
// between the limits. Drags that begin over the UI, and drags while a SphereHit is in item
// mode, do nothing. Shake jolts the camera about its place for a moment (the demo's bombs).
// The demo scene puts it on the camera object.

#include <glm/ext/vector_int2.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace Frangor {

class CameraOrbit final : public engine::ComponentOf<CameraOrbit> {
public:
    engine::ObjectRef target;
    glm::vec3 targetOffset{0.0f};
    /// Degrees of turn per pixel of drag = rotationSpeed x 0.1.
    float rotationSpeed = 5.0f;
    float distance = 5.0f;
    /// Pitch limits, degrees (positive looks down at the target from above).
    float minVerticalAngle = -80.0f;
    float maxVerticalAngle = 80.0f;
    /// Wheel zoom: distance change per notch, and the range a zoom keeps the distance in (a
    /// distance set directly is used as it is until the wheel turns).
    float zoomPerNotch = 1.0f;
    float minDistance = 1.0f;
    float maxDistance = 200.0f;

    /// Degrees: yaw about world up (0 puts the camera on the -z side of the target, dragging
    /// right increases it), pitch above the horizontal (dragging down increases it).
    float Yaw() const { return yaw_; }
    float Pitch() const { return pitch_; }
    /// Sets the angles (pitch clamped to the limits); applied at the next after-frame.
    void SetAngles(float yaw, float pitch);

    /// Shakes the camera by up to `amplitude` world units, fading out over `seconds` of game
    /// time; a stronger shake replaces a weaker one in progress.
    void Shake(float amplitude, float seconds);
    /// The shake's offset this frame (zero when none).
    glm::vec3 ShakeOffset() const { return shakeOffset_; }

    /// Reads the drag and the wheel, then places the camera. After-frame, so the camera follows
    /// where the target's own frame step has put it this frame, without a frame of lag.
    void OnAfterFrame() override;

private:
    /// Screen movement of this frame's orbit gesture; zero when there is none.
    glm::vec2 DragDelta();

    float yaw_ = 0.0f;
    float pitch_ = 20.0f;
    bool warnedNoTarget_ = false;
    float shakeAmplitude_ = 0.0f;
    float shakeSeconds_ = 0.0f;
    float shakeLeft_ = 0.0f;
    glm::vec3 shakeOffset_{0.0f};
    // The gesture in progress: which pointers, where they were last frame, and whether it
    // began over the UI (then it is ignored until released).
    bool rightActive_ = false;
    bool rightBlocked_ = false;
    glm::vec2 rightLast_{0.0f};
    bool touchActive_ = false;
    bool touchBlocked_ = false;
    glm::vec2 touchLast_{0.0f};
    glm::ivec2 touchIds_{0};
};

}  // namespace Frangor

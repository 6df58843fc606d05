#pragma once
// A camera rig that orbits a target: it keeps `distance` from the target's pivot (position +
// `pivotOffset`), turned by a heading (about world up) and a pitch. Two axis inputs in -1..1
// turn it at up to `maxHeadingSpeed` / `maxPitchSpeed` degrees per second; after
// `recenterWait` seconds without input on an axis, that axis may drift back (heading behind the
// target, pitch to `recenterPitch`) at `recenterSpeed` degrees per second. It places its own
// object after the frame steps, so a CameraView on the same object sees the target where it
// ended the frame.
//
// Walls: with a wallCast set, a sphere of `wallRadius` is swept from the pivot towards where the
// camera would be; on a hit the camera stops `wallMargin` short of it (never nearer than
// `minDistance`) and, once clear, eases back out at `wallReturnSpeed`. The cast is a plain
// function, so the rig knows nothing of physics: game/camera/CameraWalls.h gives the one on the
// engine's physics world. Without a cast the rig passes through walls.

#include <functional>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {

class Engine;

/// Distance a sphere of `radius` travels from `origin` along the unit `direction` before it
/// touches something, within `maxDistance`; nothing when the way is clear.
using CameraWallCast = std::function<std::optional<float>(
    Engine& engine, glm::vec3 origin, glm::vec3 direction, float maxDistance, float radius)>;

class OrbitCamera final : public ComponentOf<OrbitCamera> {
public:
    ObjectRef target;
    glm::vec3 pivotOffset{0.0f, 1.5f, 0.0f};
    float distance = 10.0f;

    float heading = 0.0f;  ///< degrees about world up; 0 looks along +Z
    float pitch = 20.0f;   ///< degrees; positive looks down on the target
    float minPitch = -10.0f;
    float maxPitch = 80.0f;

    float maxHeadingSpeed = 300.0f;  ///< degrees per second at full input
    float maxPitchSpeed = 120.0f;
    bool invertPitch = false;

    bool recenterHeading = false;
    bool recenterVertical = false;
    float recenterPitch = 20.0f;
    float recenterWait = 1.0f;    ///< seconds without input before re-centring starts
    float recenterSpeed = 90.0f;  ///< degrees per second

    CameraWallCast wallCast;       ///< empty: no wall avoidance
    float wallRadius = 0.3f;       ///< of the swept sphere, about the camera's near-plane size
    float wallMargin = 0.1f;       ///< kept between the swept sphere and a hit
    float minDistance = 0.5f;      ///< the nearest a wall pulls the camera to the pivot
    float wallReturnSpeed = 6.0f;  ///< units per second back out once clear; 0 is at once

    /// Axis inputs, clamped to -1..1: positive x turns the heading clockwise seen from above,
    /// positive y raises the camera over the target (lowers it with invertPitch). They stay
    /// until set again, so an input source sets them every frame.
    void SetInput(float x, float y);
    glm::vec2 Input() const { return input_; }

    /// Places the object now, pulled in to a wall at once (also done after every frame while
    /// active and enabled, where the way back out is eased).
    void Apply();
    /// The distance the camera is at after walls: `distance`, or less behind a wall (below 0
    /// before the first placement).
    float CurrentDistance() const { return current_; }
    /// The point the camera looks at: the target's position + pivotOffset; once the target is
    /// gone, the last pivot it had (before any target: the object's own position + offset).
    glm::vec3 Pivot() const;

    void OnStart() override;
    void OnAfterFrame() override;

private:
    void Place(float dt, bool snap);

    glm::vec2 input_{0.0f};
    float current_ = -1.0f;  // below 0 until first placed
    float idleHeading_ = 0.0f;
    float idlePitch_ = 0.0f;
    glm::vec3 lastPivot_{0.0f};
    bool hasPivot_ = false;
};

}  // namespace engine

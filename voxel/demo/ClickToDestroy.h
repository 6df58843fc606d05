#pragma once
// Cuts spheres out of destructible voxel objects under the pointer: while the primary pointer is
// held, a ray from `cam` through it meets a collider and the DynamicVoxelObj on the hit object or
// its parents is cut. The demo scene wires it to the camera; ClickToDestroyDemo sets the radius.

#include <string>

#include "engine/core/Component.h"
#include "engine/render/CameraView.h"

namespace Frangor {

class ClickToDestroy final : public engine::ComponentOf<ClickToDestroy> {
public:
    /// Ray length of the pointer cast.
    static constexpr float kRayLength = 999.0f;

    engine::Ref<engine::CameraView> cam;
    /// Radius of each cut, in cells.
    float destructionRadius = 2.0f;
    /// Played (demo::PlaySound) with a cut, at most once per soundInterval game seconds while
    /// the pointer is held; none when empty.
    std::string cutSound;
    float soundInterval = 0.25f;

    /// Loads scene index 0 (at the end of the frame).
    void SwitchToMovement();

    /// Each frame while the primary pointer is held, and in the frame of a tap that lands and
    /// lifts at once (only in its press frame while left shift is held): one ray, one
    /// AddDestruction_Sphere(hit point, destructionRadius). Nothing while the
    /// press began over the UI, while a SphereHit of the scene is in item mode, or while two or
    /// more touches are held (the orbit gesture).
    void OnFrame() override;

private:
    bool pressOverUi_ = false;
    double lastSound_ = -1e9;
};

}  // namespace Frangor

/*
 * Sets the focus height and orbit distance from the size of the shown grid. Each frame compares
 * grid and screen with the pair last fitted and stops while both match, so a distance chosen by
 * hand survives. The camera itself is placed by CameraOrbit from the distance written here.
 */
#include "voxel/demo/CameraFit.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/render/CameraView.h"
#include "voxel/VoxelObjBase.h"
#include "voxel/demo/CameraOrbit.h"

namespace Frangor {

float CameraFit::FitDistance(glm::vec3 size, float verticalFovDegrees, float aspect, float margin) {
    const float radius = 0.5f * glm::length(size);
    const float halfVertical = glm::radians(std::clamp(verticalFovDegrees, 1.0f, 179.0f)) * 0.5f;
    const float halfHorizontal = std::atan(std::tan(halfVertical) * std::max(aspect, 0.01f));
    // The view's edge touches a sphere at radius / sin(half angle). For 60 degrees and aspect 0.5,
    // the half angles are 30 and about 16.1 degrees, so the width decides.
    return radius / std::sin(std::min(halfVertical, halfHorizontal)) * margin;
}

void CameraFit::OnFrame() {
    const VoxelObjBase* shown = model.Get();
    CameraOrbit* camera = orbit.Get();
    const engine::CameraView* view = cam.Get();
    if (shown == nullptr || camera == nullptr || view == nullptr || !shown->voxelData) return;
    const glm::ivec3 grid = shown->voxelData->length;
    const glm::vec2 screen = engine::Input::Of(OwnerEngine()).ScreenSize();
    if (grid == fittedGrid_ && screen == fittedScreen_) return;
    if (grid.x <= 0 || grid.y <= 0 || grid.z <= 0 || screen.x <= 0.0f || screen.y <= 0.0f) return;
    fittedGrid_ = grid;
    fittedScreen_ = screen;

    // The grid's z runs up in the world.
    const glm::vec3 size = glm::vec3(grid.x, grid.z, grid.y) * voxelSize;
    if (engine::GameObject* point = focus.Get())
        point->SetPosition(shown->Object().Position() + glm::vec3(0.0f, size.y * 0.5f, 0.0f));
    const float fit = FitDistance(size, view->fieldOfView, screen.x / screen.y, margin);
    // Raised before the clamp, or a large model's fit would be cut to the old maximum.
    camera->maxDistance = std::max(camera->maxDistance, fit * 1.5f);
    camera->distance = std::clamp(fit, camera->minDistance, camera->maxDistance);
}

}  // namespace Frangor

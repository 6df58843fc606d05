#include "engine/render/CameraView.h"

#include "engine/core/Engine.h"

namespace engine {

Camera CameraView::ToCamera() const {
    Camera camera;
    camera.position = Object().Position();
    camera.rotation = Object().Rotation();
    camera.fieldOfView = fieldOfView;
    camera.nearClip = nearClip;
    camera.farClip = farClip;
    return camera;
}

glm::vec3 CameraView::WorldToScreen(const glm::vec3& world, glm::vec2 viewport) const {
    return ToCamera().WorldToScreen(world, viewport);
}

Ray CameraView::ScreenPointToRay(glm::vec2 screen, glm::vec2 viewport) const {
    return ToCamera().ScreenPointToRay(screen, viewport);
}

CameraView* CameraView::Main(const Engine& engine) {
    CameraView* first = nullptr;
    for (CameraView* camera : engine.FindAll<CameraView>()) {
        if (!camera->IsActiveAndEnabled()) continue;
        if (camera->Object().CompareTag(kMainTag)) return camera;
        if (first == nullptr) first = camera;
    }
    return first;
}

}  // namespace engine

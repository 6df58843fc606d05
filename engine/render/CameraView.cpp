/*
 * Supplies the scene's cameras and decides which one is active. The conversions build a fresh
 * Camera on each call, so they follow the object's current transform and the fields' current
 * values.
 */
#include "engine/render/CameraView.h"

#include "engine/core/Engine.h"
#include "engine/render/CameraDirector.h"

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
    // Looks the director up without creating one; an engine that never used it goes straight to
    // the priority rule.
    if (const CameraDirector* director = engine.Service<CameraDirector>())
        if (CameraView* named = director->Named()) return named;
    return ByPriority(engine);
}

CameraView* CameraView::ByPriority(const Engine& engine) {
    CameraView* best = nullptr;
    bool bestTagged = false;
    // With equal priorities, untagged A, then tagged B, then tagged C: A is taken first, B
    // replaces it for its tag, and C only matches B, so B wins.
    for (CameraView* camera : engine.FindAll<CameraView>()) {
        if (!camera->IsActiveAndEnabled()) continue;
        const bool tagged = camera->Object().CompareTag(kMainTag);
        // Creation order breaks the last tie: a later camera must beat, not match, the best.
        if (best == nullptr || camera->priority > best->priority ||
            (camera->priority == best->priority && tagged && !bestTagged)) {
            best = camera;
            // Must change together with best, or the next tie would be judged against the wrong
            // camera's tag.
            bestTagged = tagged;
        }
    }
    return best;
}

}  // namespace engine

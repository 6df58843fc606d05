#pragma once
// A perspective camera on an object: it looks along the object's forward from the object's world
// position. The RenderService draws through the main camera (see Main); game code turns screen
// points into rays and world points into screen points through it. Disabling the component takes
// the camera out of the main-camera choice.

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/render/Camera.h"

namespace engine {

class Engine;

class CameraView final : public ComponentOf<CameraView> {
public:
    /// Tag that makes a camera the main one when several are active.
    static constexpr const char* kMainTag = "MainCamera";

    float fieldOfView = 60.0f;  ///< vertical, degrees
    float nearClip = 0.3f;
    float farClip = 1000.0f;

    /// The camera as the renderer takes it, from the object's current world transform.
    Camera ToCamera() const;
    glm::vec3 WorldToScreen(const glm::vec3& world, glm::vec2 viewport) const;
    Ray ScreenPointToRay(glm::vec2 screen, glm::vec2 viewport) const;

    /// The first active, enabled CameraView on an object tagged kMainTag, else the first active,
    /// enabled one (creation order); null when there is none.
    static CameraView* Main(const Engine& engine);
};

}  // namespace engine

#pragma once
// A perspective camera on an object: it looks along the object's forward from the object's world
// position. A scene may hold several (an intro fly-over, the follow camera, a console close-up, a
// boss intro); exactly one is the active camera (see Main), chosen by the scene's CameraDirector
// when it names one, else by priority. The RenderService draws through the active camera and
// turns screen points into rays through it. Disabling the component takes the camera out of the
// choice.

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
    /// Among cameras no director names, the highest priority is the active one.
    int priority = 0;

    /// The camera as the renderer takes it, from the object's current world transform.
    Camera ToCamera() const;
    glm::vec3 WorldToScreen(const glm::vec3& world, glm::vec2 viewport) const;
    Ray ScreenPointToRay(glm::vec2 screen, glm::vec2 viewport) const;

    /// The active camera: the one the engine's CameraDirector names (while it is active and
    /// enabled), else the active, enabled CameraView of the highest priority, ties going to an
    /// object tagged kMainTag, then to the first made; null when there is none.
    static CameraView* Main(const Engine& engine);
    /// The priority rule alone, without the director.
    static CameraView* ByPriority(const Engine& engine);
};

}  // namespace engine

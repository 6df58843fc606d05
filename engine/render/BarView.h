#pragma once
// A world-space bar (health, progress) that faces the camera, centred `offset` above its object
// (in world axes, so it does not tilt with the object). Fill 0..1 from the left as seen.

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/base/Color.h"
#include "engine/render/SceneView.h"

namespace engine {

class BarView final : public ComponentOf<BarView, SceneView> {
public:
    float fill = 1.0f;  ///< clamped to 0..1 when drawn
    glm::vec3 offset{0.0f, 2.0f, 0.0f};
    glm::vec2 size{1.0f, 0.12f};
    Color fillColor{0.2f, 0.85f, 0.25f, 1.0f};
    Color backColor{0.1f, 0.1f, 0.1f, 0.75f};

    void AppendTo(RenderFrame& frame, RenderService& service) override;
};

}  // namespace engine

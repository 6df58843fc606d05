#pragma once
// A line between two points (a laser, a gravity tool's beam, a placement guide). Points are in
// world space unless `worldSpace` is off, then in the object's local space. Hidden while
// `visible` is off (or the component inactive).

#include <glm/vec3.hpp>

#include "engine/base/Color.h"
#include "engine/render/SceneView.h"

namespace engine {

class LineView final : public ComponentOf<LineView, SceneView> {
public:
    glm::vec3 from{0.0f};
    glm::vec3 to{0.0f};
    Color color{1, 1, 1, 1};
    float width = 0.0f;  ///< 0: a one-pixel line; else a camera-facing ribbon, world units
    bool visible = true;
    bool worldSpace = true;

    void SetPoints(const glm::vec3& a, const glm::vec3& b) {
        from = a;
        to = b;
    }
    void AppendTo(RenderFrame& frame, RenderService& service) override;
};

}  // namespace engine

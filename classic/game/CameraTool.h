#pragma once
// CameraTool: a smooth follow for a camera. After every frame the camera moves toward the aim
// point (target position + target up x distanceUp - target forward x distanceAway) by the
// fraction frame time x smooth, held to 0..1; with lookAtTarget it then faces the target.

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace Classic {

class CameraTool final : public engine::ComponentOf<CameraTool> {
public:
    engine::ObjectRef target;
    float smooth = 2.0f;
    float distanceUp = 3.0f;
    float distanceAway = 8.0f;
    glm::vec3 disPos{0.0f};  ///< the last aim point
    /// Also turn to look at the target after each move (the vehicle camera).
    bool lookAtTarget = false;

    void OnAfterFrame() override;
};

}  // namespace Classic

#pragma once
// HealthTool: a unit's world-space health bar that faces the main camera the way a flat display
// should: every physics step it looks at its own position plus the camera's backward direction,
// with the camera's up.

#include "engine/core/Component.h"

namespace Classic {

class HealthTool final : public engine::ComponentOf<HealthTool> {
public:
    void OnPhysicsStep() override;
};

}  // namespace Classic

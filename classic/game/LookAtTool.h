#pragma once
// LookAtTool: a world-space label or sprite that faces the main camera the way a flat display
// should: every physics step it looks at its own position plus the camera's backward direction,
// with the camera's up.

#include "engine/core/Component.h"

namespace Classic {

class LookAtTool final : public engine::ComponentOf<LookAtTool> {
public:
    void OnPhysicsStep() override;
};

}  // namespace Classic

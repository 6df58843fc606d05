#pragma once
// CrosshairTool: the screen's crosshair. While it follows a ship (set by Ship::Enter, cleared on
// exit and loss), its line turns with the ship's roll every physics step.

#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace Classic {

class Ship;

class CrosshairTool final : public engine::ComponentOf<CrosshairTool> {
public:
    engine::ObjectRef line;
    engine::Ref<Ship> ship;
    glm::vec2 offset{0.0f};

    void OnPhysicsStep() override;
};

}  // namespace Classic

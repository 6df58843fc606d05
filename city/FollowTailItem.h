#pragma once
// FollowTailItem: a point that trails the player at `speed` units per second, stepped with the
// physics. The boss's laser eyes aim at it, so the beam lags a running player. While the player
// is hidden inside a vehicle (inactive, with the vehicle as parent) it follows the vehicle at
// twice the speed.

#include <glm/vec3.hpp>

#include "engine/core/Component.h"

namespace Tarnok {

class FollowTailItem final : public engine::ComponentOf<FollowTailItem> {
public:
    engine::ObjectRef target;
    glm::vec3 offset{0.0f};
    float speed = 1.0f;

    void OnStart() override;
    void OnPhysicsStep() override;
};

}  // namespace Tarnok

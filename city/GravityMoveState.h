#pragma once
// The payload of UPDATE_GRAVITYMOVE: whether the gravity tool is in hand and the colour of its
// crosshair (white when nothing is aimed, the tool's hit colour when a unit is).

#include "engine/base/Color.h"

namespace Tarnok {

struct GravityMoveState {
    bool active = false;
    engine::Color color{1.0f, 1.0f, 1.0f, 1.0f};
    bool operator==(const GravityMoveState&) const = default;
};

}  // namespace Tarnok

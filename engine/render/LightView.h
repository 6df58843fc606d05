#pragma once
// The scene's light and surroundings: one directional light, ambient, sky, fog and shadow
// settings (see Environment). The first active, enabled LightView of the scene sets the frame's
// environment; by default the light travels along the object's forward, so turning the object
// turns the sun. Without one the frame keeps the Environment defaults.

#include "engine/core/Component.h"
#include "engine/render/RenderFrame.h"

namespace engine {

class LightView final : public ComponentOf<LightView> {
public:
    Environment environment{};
    /// Light direction from the object's forward; off: environment.lightDirection as set.
    bool directionFromObject = true;

    /// The environment as drawn now (direction resolved).
    Environment Resolved() const;
};

}  // namespace engine

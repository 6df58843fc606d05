/*
 * Overrides the light direction on a copy, so the stored environment keeps its own value.
 */
#include "engine/render/LightView.h"

#include "engine/core/GameObject.h"

namespace engine {

Environment LightView::Resolved() const {
    Environment out = environment;
    if (directionFromObject) out.lightDirection = Object().Forward();
    return out;
}

}  // namespace engine

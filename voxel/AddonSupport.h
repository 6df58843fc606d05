#pragma once
// Small helpers shared by the destruction add-ons: the direction rule of the pushes, and the
// engine's random source (EngineRandom.h) that they draw from like the voxel objects.

#include <glm/geometric.hpp>
#include <glm/vec3.hpp>
#include <memory>

#include "voxel/EngineRandom.h"

namespace Frangor {

/// `v` scaled to length 1; zero when its length is 1e-5 or less.
inline glm::vec3 NormalisedOrZero(glm::vec3 v) {
    const float length = glm::length(v);
    return length > 1e-5f ? v / length : glm::vec3(0.0f);
}

}  // namespace Frangor

#pragma once
// Small helpers shared by the destruction add-ons: the direction rule of the pushes and the
// engine's random source (made on first use, as the voxel objects do).

#include <glm/geometric.hpp>
#include <glm/vec3.hpp>
#include <memory>

#include "engine/base/Random.h"
#include "engine/core/Engine.h"

namespace Frangor {

/// `v` scaled to length 1; zero when its length is 1e-5 or less.
inline glm::vec3 NormalisedOrZero(glm::vec3 v) {
    const float length = glm::length(v);
    return length > 1e-5f ? v / length : glm::vec3(0.0f);
}

inline engine::Random& EngineRandom(engine::Engine& e) {
    if (engine::Random* random = e.Service<engine::Random>()) return *random;
    return e.SetService(std::make_unique<engine::Random>());
}

}  // namespace Frangor

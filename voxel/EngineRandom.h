#pragma once
// The one way the voxel code reaches the engine's random source: the engine's Random service,
// made on first use. The voxel objects (palette draws, the fragmenters' seeds) and the
// destruction add-ons (delays, chances) all draw from it, so a test that installs a seeded
// Random service controls every draw.

#include <memory>

#include "engine/base/Random.h"
#include "engine/core/Engine.h"

namespace Frangor {

inline engine::Random& EngineRandom(engine::Engine& e) {
    if (engine::Random* random = e.Service<engine::Random>()) return *random;
    return e.SetService(std::make_unique<engine::Random>());
}

}  // namespace Frangor

#pragma once
// The ground step of the City scene: the sun and sky, the streets with their markings, the
// pavements and the park lawn as one mesh, the ground's colliders (tag "ground", layer 9) and
// the navigation mesh baked from the ground and the buildings' footprints, so that nothing
// inside a building is walkable.

#include "city/scenes/CityLayout.h"

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

namespace Tarnok {

/// Builds the light and the ground; false (with `error`) when the navigation mesh did not bake.
bool BuildCityGround(engine::Engine& engine, const CityTables& tables, const CityLayout& layout,
                     std::string& error);

}  // namespace Tarnok

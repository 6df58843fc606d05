#pragma once
// The cars step of the City scene: one pooled template per row of the car table and the parked
// cars of the car places table (content/tables/city/car_places.json), each a pool copy
// initialised as a parked, non-fighting unit. A table problem refuses the scene.

#include <map>
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

namespace Tarnok {

class VehicleCar;

struct CityCars {
    std::vector<engine::GameObject*> templates;
    /// The templates by the car table's names (what a vehicle stand's entry names).
    std::map<std::string, engine::ObjectRef, std::less<>> byName;
    std::vector<engine::Ref<VehicleCar>> parked;
    std::string error;
    explicit operator bool() const { return error.empty(); }
};

CityCars BuildCityCars(engine::Engine& e);

}  // namespace Tarnok

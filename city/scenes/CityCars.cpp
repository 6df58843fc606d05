/*
 * Turns two data tables into car templates and the cars standing in the city. The car table gives
 * one template per row; the places table then names a template, a position and a yaw for each car
 * to set down. Any table problem returns early with the error text set, so the result tests false
 * although it may already hold templates and cars made before the bad entry.
 */
#include "city/scenes/CityCars.h"

#include "city/VehicleCar.h"
#include "city/VehicleRig.h"
#include "engine/core/Engine.h"
#include "engine/resources/PackagedFiles.h"
#include "engine/tables/TableSchema.h"

namespace Tarnok {

namespace {

struct CarPlaceRow {
    std::string car;
    std::vector<float> position{0.0f, 1.0f, 0.0f};
    float yaw = 0.0f;
};

engine::TableSchema<CarPlaceRow> CarPlaceSchema() {
    engine::TableSchema<CarPlaceRow> s("car places");
    s.Required("car", &CarPlaceRow::car)
        .Required("position", &CarPlaceRow::position, -1000, 1000)
        .Optional("yaw", &CarPlaceRow::yaw, -360, 360);
    return s;
}

}  // namespace

CityCars BuildCityCars(engine::Engine& e) {
    CityCars built;
    const engine::PackagedFiles* files = e.Service<engine::PackagedFiles>();
    if (files == nullptr) {
        built.error = "City cars: no packaged files";
        return built;
    }
    const CarTables tables = LoadCarTables(*files, "tables/city");
    if (!tables) {
        built.error = tables.error;
        return built;
    }
    const std::string placesPath = "tables/city/car_places.json";
    auto places = CarPlaceSchema().Load(*files, placesPath);
    if (!places) {
        built.error = places.error;
        return built;
    }
    std::vector<std::pair<std::string, engine::GameObject*>> byName;
    for (const CarRow& row : tables.cars) {
        engine::GameObject* t = BuildCarTemplate(e, row);
        built.templates.push_back(t);
        byName.emplace_back(row.name, t);
        // Filled in step with the local list, so callers and the loop below resolve a name to the
        // same template; if two rows share a name, the later one wins in both.
        built.byName[row.name] = engine::ObjectRef(t);
    }
    for (std::size_t i = 0; i < places.rows.size(); ++i) {
        const CarPlaceRow& p = places.rows[i];
        engine::GameObject* t = nullptr;
        // The scan runs to the end on purpose of matching the map: a repeated name yields its last
        // template.
        for (const auto& [name, object] : byName)
            if (name == p.car) t = object;
        if (t == nullptr) {
            built.error = placesPath + ": entry " + std::to_string(i) + ": no car \"" + p.car +
                          "\" in tables/city/cars.json";
            return built;
        }
        // The placement below reads elements 0 to 2, so a list of another length must stop here.
        if (p.position.size() != 3) {
            built.error =
                placesPath + ": entry " + std::to_string(i) + ": position needs 3 numbers";
            return built;
        }
        // A null result leaves the entry out of the parked list without refusing the scene.
        if (VehicleCar* car = PlaceCar(e, *t, {p.position[0], p.position[1], p.position[2]}, p.yaw))
            built.parked.emplace_back(car);
    }
    return built;
}

}  // namespace Tarnok

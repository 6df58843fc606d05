#pragma once
// The car's table (content/tables/city/cars.json) and the builder of a car template from one of
// its rows: a rigid body on four wheel colliders with their wheel meshes, the body collider, the
// entry zone, the follow camera rig, the engine loop, the unit record and its health. The
// scene's stands and the box take copies of the template from the pool; tests build one.
//
// Each row is one car body; the driving numbers are the controller's (see VehicleCar.h) and
// default to its values. A `maxSpeed` or `handbrakeDriftMultiplier` at or below zero loads with a
// warning naming file, entry and field and falls back to 90 and 5. `explosion` names the
// "Explosion" row of the projectiles table (same folder) that the car's blast is made from; an
// unknown one warns, and that car breaks up without a blast.

#include <glm/vec3.hpp>
#include <optional>
#include <string>
#include <vector>

#include "city/CityTables.h"
#include "engine/tables/TableSchema.h"

namespace engine {
class Engine;
class GameObject;
class PackagedFiles;
}  // namespace engine

namespace Tarnok {

class VehicleCar;

struct CarRow {
    std::string name;
    /// Body box (x wide, y high, z long), metres, and the cabin on top of it.
    std::vector<float> body{1.9f, 0.8f, 4.2f};
    std::vector<float> cabin{1.7f, 0.7f, 2.0f};
    std::vector<float> color{0.85f, 0.2f, 0.15f, 1.0f};
    std::vector<float> cabinColor{0.2f, 0.3f, 0.4f, 1.0f};
    /// Voxel models under content/: `model` + ".vox" is the shell, `model` + "_door_l",
    /// "_door_r", "_bumper_f", "_bumper_r" its breakable parts (empty: boxes are drawn).
    std::string model;
    /// The car's picture on the HUD's car buttons (content path, made by tools/iconbake --cars).
    std::string icon;
    std::string wheelModel = "city/vehicles/car_wheel.vox";
    /// Metres per cell of the models, and how far the shell's bottom sits under the body box.
    float modelCell = 0.1f;
    float modelDrop = 0.2f;
    float partHealth = 40.0f;
    float mass = 1200.0f;
    float wheelRadius = 0.4f;
    float wheelMass = 20.0f;
    float suspension = 0.3f;
    float spring = 35000.0f;
    float damper = 4500.0f;
    float forwardGrip = 1.0f;
    /// Distance between axles and between left and right wheels, metres.
    float wheelbase = 2.7f;
    float track = 1.7f;
    int health = 300;
    int atkDamage = 50;
    int maxSpeed = 90;
    int maxReverseSpeed = 45;
    int accelerationMultiplier = 2;
    int maxSteeringAngle = 35;
    float steeringSpeed = 0.5f;
    int brakeForce = 350;
    int decelerationMultiplier = 2;
    int handbrakeDriftMultiplier = 5;
    float minCollisionRelative = 4.0f;
    float destructionRadius = 1.6f;
    bool useRelativeVelocity = true;
    /// destructionRadius is in metres (else in the struck object's cells).
    bool useObjScale = true;
    float headingDegreesPerAxis = 0.45f;
    float pitchDegreesPerAxis = 4.0f;
    float cameraDistance = 8.0f;
    /// Entry zone half-width beyond the body, metres.
    float zoneMargin = 1.5f;
    std::string engineSound = "Sounds/city/car_engine";
    /// The blast on the car's death: an "Explosion" row of projectiles.json.
    std::string explosion = "Effect_TNT";
    /// That row, filled by LoadCarTables (none: no blast).
    std::optional<ProjectileRow> blast;
};

engine::TableSchema<CarRow> CarSchema();

struct CarTables {
    std::vector<CarRow> cars;
    std::string error;
    explicit operator bool() const { return error.empty(); }
    const CarRow* Find(const std::string& name) const;
};

/// Reads `folder`/cars.json (relative to content/) and each car's blast from
/// `folder`/projectiles.json.
CarTables LoadCarTables(const engine::PackagedFiles& files, const std::string& folder);

/// Builds the template "Car_<name>" (inactive, for the pool); returns its root.
engine::GameObject* BuildCarTemplate(engine::Engine& e, const CarRow& row);

/// A live copy of `carTemplate` at `position`, yaw `yawDegrees`, initialised (parked).
VehicleCar* PlaceCar(engine::Engine& e, const engine::GameObject& carTemplate, glm::vec3 position,
                     float yawDegrees);

}  // namespace Tarnok

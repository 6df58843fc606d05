/*
 * Turns car rows from JSON into pooled, drivable cars. LoadCarTables reads and corrects the rows
 * and attaches each car's blast, BuildCarTemplate makes one object tree per row with body, wheels,
 * entry zone, camera, sound and health, and PlaceCar takes copies of that tree from the pool. The
 * tree is wired by references: the VehicleCar on the root is handed its wheels, zone and camera as
 * they are created, and the parts get their link back to it near the end. Voxel models are used
 * where they load, and plain box meshes stand in for a body or wheel without one.
 */
#include "city/VehicleRig.h"

#include <array>
#include <glm/gtc/quaternion.hpp>
#include <memory>

#include "city/CarPart.h"
#include "city/CityLayers.h"
#include "city/ExplosionItem.h"
#include "city/HealthItem.h"
#include "city/NewSandboxMgr.h"
#include "city/SandboxVehicle.h"
#include "city/VehicleCar.h"
#include "city/VehicleChecker.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioPlayerComponent.h"
#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Colliders.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/render/BoxMesh.h"
#include "engine/render/CameraView.h"
#include "engine/render/MeshView.h"
#include "engine/render/OrbitCamera.h"
#include "engine/resources/PackagedFiles.h"
#include "engine/resources/Resources.h"
#include "game/camera/CameraWalls.h"
#include "game/figure/FigureModels.h"
#include "shell/PoolMgr.h"

namespace Tarnok {

namespace {

// The list must hold at least three numbers, as they are read by index. A missing fourth means
// opaque, alpha 1.
engine::Color ColorOf(const std::vector<float>& v) {
    return {v[0], v[1], v[2], v.size() > 3 ? v[3] : 1.0f};
}

glm::vec3 Vec3(const std::vector<float>& v) {
    return {v[0], v[1], v[2]};
}

// The salt keeps meshes of one car apart: the body uses 1 and the wheel 2, so the same name gives
// two ids. std::hash is only sure to repeat within one run, so the ids must not be saved.
std::uint64_t MeshId(const std::string& name, std::uint64_t salt) {
    return std::hash<std::string>{}("car:" + name) ^ (salt * 0x9E3779B97F4A7C15ull);
}

/// Body, cabin, bumpers, lights and windows as boxes in the car's own axes (+z forward).
std::shared_ptr<const engine::MeshData> BodyMesh(const CarRow& row) {
    const glm::vec3 b = Vec3(row.body);
    const glm::vec3 c = Vec3(row.cabin);
    const engine::Color paint = ColorOf(row.color);
    const engine::Color glass = ColorOf(row.cabinColor);
    const engine::Color dark{0.12f, 0.12f, 0.14f, 1.0f};
    const engine::Color light{1.0f, 0.95f, 0.7f, 1.0f};
    const engine::Color rear{0.9f, 0.1f, 0.1f, 1.0f};
    // The body is centred on the origin, so a height of 1.2 runs from -0.6 to 0.6 and the cabin
    // stands on the upper face.
    const float bottom = -b.y * 0.5f;
    const float top = b.y * 0.5f;
    // The cabin sits slightly to the rear: one 2 long spans -1.1 to 0.9. The paint-coloured roof
    // slab is 0.02 wider on each side and rises 0.02 above the glass, so their faces do not
    // coincide. The lamps stand out 0.05 from the body ends for the same reason.
    std::vector<engine::Box> boxes = {
        {{-b.x * 0.5f, bottom, -b.z * 0.5f}, {b.x * 0.5f, top, b.z * 0.5f}, paint},
        {{-c.x * 0.5f, top, -c.z * 0.55f}, {c.x * 0.5f, top + c.y, c.z * 0.45f}, glass},
        {{-c.x * 0.5f - 0.02f, top + c.y - 0.08f, -c.z * 0.55f},
         {c.x * 0.5f + 0.02f, top + c.y + 0.02f, c.z * 0.45f},
         paint},
        // Bumpers stand proud of the body at both ends.
        {{-b.x * 0.5f, bottom, b.z * 0.5f}, {b.x * 0.5f, bottom + 0.3f, b.z * 0.5f + 0.15f}, dark},
        {{-b.x * 0.5f, bottom, -b.z * 0.5f - 0.15f},
         {b.x * 0.5f, bottom + 0.3f, -b.z * 0.5f},
         dark},
        {{-b.x * 0.45f, top - 0.3f, b.z * 0.5f},
         {-b.x * 0.25f, top - 0.1f, b.z * 0.5f + 0.05f},
         light},
        {{b.x * 0.25f, top - 0.3f, b.z * 0.5f},
         {b.x * 0.45f, top - 0.1f, b.z * 0.5f + 0.05f},
         light},
        {{-b.x * 0.45f, top - 0.3f, -b.z * 0.5f - 0.05f},
         {-b.x * 0.25f, top - 0.1f, -b.z * 0.5f},
         rear},
        {{b.x * 0.25f, top - 0.3f, -b.z * 0.5f - 0.05f},
         {b.x * 0.45f, top - 0.1f, -b.z * 0.5f},
         rear},
    };
    return std::make_shared<const engine::MeshData>(
        engine::MakeBoxMesh(boxes, MeshId(row.name, 1)));
}

std::shared_ptr<const engine::MeshData> WheelMesh(const CarRow& row) {
    const float r = row.wheelRadius;
    const engine::Color tyre{0.1f, 0.1f, 0.11f, 1.0f};
    const engine::Color hub{0.75f, 0.76f, 0.8f, 1.0f};
    // Two crossed boxes suggest a round tyre: one is full height and 0.7 of the length, the other
    // the reverse. The axle runs along x, and the hub is 0.02 wider on each side so that it shows
    // past the tyre.
    const std::array<engine::Box, 3> boxes = {
        engine::Box{{-0.15f, -r, -r * 0.7f}, {0.15f, r, r * 0.7f}, tyre},
        engine::Box{{-0.15f, -r * 0.7f, -r}, {0.15f, r * 0.7f, r}, tyre},
        engine::Box{{-0.17f, -r * 0.35f, -r * 0.35f}, {0.17f, r * 0.35f, r * 0.35f}, hub},
    };
    return std::make_shared<const engine::MeshData>(
        engine::MakeBoxMesh(boxes, MeshId(row.name, 2)));
}

}  // namespace

// A row needs no more than a name. steeringSpeed may go up to 10, but above 1 it only quickens the
// steering axis, because VehicleCar clamps the share by which the wheels follow.
engine::TableSchema<CarRow> CarSchema() {
    engine::TableSchema<CarRow> s("cars");
    s.Required("name", &CarRow::name)
        .Optional("body", &CarRow::body, 0.1, 20)
        .Optional("cabin", &CarRow::cabin, 0.0, 20)
        .Optional("color", &CarRow::color, 0, 1)
        .Optional("cabinColor", &CarRow::cabinColor, 0, 1)
        .Optional("model", &CarRow::model)
        .Optional("icon", &CarRow::icon)
        .Optional("wheelModel", &CarRow::wheelModel)
        .Optional("modelCell", &CarRow::modelCell, 0.01, 1)
        .Optional("modelDrop", &CarRow::modelDrop, -5, 5)
        .Optional("partHealth", &CarRow::partHealth, 1, 100000)
        .Optional("mass", &CarRow::mass, 1, 100000)
        .Optional("wheelRadius", &CarRow::wheelRadius, 0.05, 3)
        .Optional("wheelMass", &CarRow::wheelMass, 0.1, 1000)
        .Optional("suspension", &CarRow::suspension, 0.01, 3)
        .Optional("spring", &CarRow::spring, 1, 1e7)
        .Optional("damper", &CarRow::damper, 0, 1e7)
        .Optional("forwardGrip", &CarRow::forwardGrip, 0, 10)
        .Optional("wheelbase", &CarRow::wheelbase, 0.5, 20)
        .Optional("track", &CarRow::track, 0.5, 10)
        .Optional("health", &CarRow::health, 1, 100000)
        .Optional("atkDamage", &CarRow::atkDamage, 0, 100000)
        // Zero or below warns and falls back (LoadCarTables), as the controller would.
        .Optional("maxSpeed", &CarRow::maxSpeed, -1000000, 1000)
        .Optional("maxReverseSpeed", &CarRow::maxReverseSpeed, 1, 1000)
        .Optional("accelerationMultiplier", &CarRow::accelerationMultiplier, 0, 1000)
        .Optional("maxSteeringAngle", &CarRow::maxSteeringAngle, 0, 89)
        .Optional("steeringSpeed", &CarRow::steeringSpeed, 0, 10)
        .Optional("brakeForce", &CarRow::brakeForce, 0, 100000)
        .Optional("decelerationMultiplier", &CarRow::decelerationMultiplier, 0, 100)
        .Optional("handbrakeDriftMultiplier", &CarRow::handbrakeDriftMultiplier, -1000000, 100)
        .Optional("minCollisionRelative", &CarRow::minCollisionRelative, 0, 1000)
        .Optional("destructionRadius", &CarRow::destructionRadius, 0, 100)
        .Optional("useRelativeVelocity", &CarRow::useRelativeVelocity)
        .Optional("useObjScale", &CarRow::useObjScale)
        .Optional("headingDegreesPerAxis", &CarRow::headingDegreesPerAxis, 0, 10)
        .Optional("pitchDegreesPerAxis", &CarRow::pitchDegreesPerAxis, 0, 100)
        .Optional("cameraDistance", &CarRow::cameraDistance, 1, 100)
        .Optional("zoneMargin", &CarRow::zoneMargin, 0, 20)
        .Optional("engineSound", &CarRow::engineSound)
        .Optional("explosion", &CarRow::explosion);
    return s;
}

// The match is exact, and the first of two rows with the same name wins. The pointer leads into
// cars, so it lasts only as long as that vector is neither changed nor destroyed; an unknown name
// gives null.
const CarRow* CarTables::Find(const std::string& name) const {
    for (const CarRow& row : cars) {
        if (row.name == name) return &row;
    }
    return nullptr;
}

// A cars file that cannot be loaded or holds no row sets error and ends the load. Trouble with the
// effects is only a warning, since the cars can still drive without a blast.
CarTables LoadCarTables(const engine::PackagedFiles& files, const std::string& folder) {
    CarTables t;
    const std::string path = folder + "/cars.json";
    auto cars = CarSchema().Load(files, path);
    if (!cars) {
        t.error = cars.error;
        return t;
    }
    t.cars = std::move(cars.rows);
    if (t.cars.empty()) {
        t.error = path + ": holds no car";
        return t;
    }
    auto effects = ProjectileSchema().Load(files, folder + "/projectiles.json");
    if (!effects)
        engine::Log::Warning("cars: " + effects.error + "; the cars break up without a blast");
    for (std::size_t i = 0; i < t.cars.size(); ++i) {
        CarRow& row = t.cars[i];
        const std::string where = path + ": entry " + std::to_string(i) + " (" + row.name + ")";
        // Changes the row in place, so BuildCarTemplate sees the corrected value: a maxSpeed of -5
        // is logged and becomes 90.
        const auto fallBack = [&where](const char* field, int& value, int fallback) {
            if (value > 0) return;
            engine::Log::Warning(where + ": '" + field + "' " + std::to_string(value) +
                                 " is not above 0, using " + std::to_string(fallback));
            value = fallback;
        };
        fallBack("maxSpeed", row.maxSpeed, 90);
        fallBack("handbrakeDriftMultiplier", row.handbrakeDriftMultiplier, 5);
        // Comes after the fallbacks, so these apply even when the effects failed to load. The skip
        // also avoids a warning per car on top of the one already logged.
        if (!effects) continue;
        // Name and kind must both match. The loop does not stop at a match, so the last of several
        // fitting rows is kept, as a copy inside the car's row.
        for (const ProjectileRow& effect : effects.rows)
            if (effect.name == row.explosion && effect.kind == "Explosion") row.blast = effect;
        if (!row.blast)
            engine::Log::Warning(where + ": 'explosion' \"" + row.explosion +
                                 "\" is no Explosion of " + folder +
                                 "/projectiles.json; the car breaks up without a blast");
    }
    return t;
}

// Expects a row that LoadCarTables has already corrected; the template copies or shares what it
// needs from it. The root carries the physics body, the car and the health, and everything else
// hangs below it. The caller gets the template root, which PlaceCar takes as its source for
// copies.
engine::GameObject* BuildCarTemplate(engine::Engine& e, const CarRow& row) {
    engine::GameObject* root = e.CreateTemplate("Car_" + row.name);
    root->SetLayer(CityLayers::VehicleObj);
    const glm::vec3 body = Vec3(row.body);
    auto* rigid = root->Add<engine::RigidBody>();
    rigid->SetMass(row.mass);
    // Continuous detection keeps a fast car from passing through a thin wall between two physics
    // steps.
    rigid->SetContinuous(true);
    root->Add<engine::BoxCollider>()->SetSize(body);

    const engine::PackagedFiles* files = e.Service<engine::PackagedFiles>();
    game::FigureModels models(files != nullptr ? files->Root()
                                               : engine::PackagedFiles::FindContentRoot());
    engine::GameObject* model = e.CreateObject("Body", root);
    std::vector<engine::Ref<CarPart>> parts;
    std::shared_ptr<const engine::MeshData> shell;
    // shell stays null when no model is named or the file gives no mesh; the box body is then
    // used, and the car has no separate parts.
    if (!row.model.empty())
        shell = models.Mesh(row.model + ".vox", {0.5f, 0.5f, 0.0f}, row.modelCell);
    if (shell) {
        // The mesh origin is put at the body's underside, lowered by modelDrop: a body 1.2 high
        // with a drop of 0.1 puts it at -0.7.
        model->SetLocalPosition({0.0f, -body.y * 0.5f - row.modelDrop, 0.0f});
        model->Add<engine::MeshView>(shell);
        struct PartShape {
            const char* suffix;
            glm::vec3 box;  // centre, metres, in the car's axes
            glm::vec3 size;
            glm::vec3 away;
        };
        const float z = body.z * 0.5f;
        // Each suffix completes a file name, so a model "x" looks for "x_door_l.vox". Boxes scale
        // with the body: at 1.8 wide and 4 long, the left door box is centred at x -0.9 and is 1.2
        // long. The last vector points outward from the car and becomes the part's throw
        // direction.
        const PartShape shapes[] = {
            {"_door_l", {-body.x * 0.5f, 0.0f, 0.0f}, {0.12f, body.y, body.z * 0.3f}, {-1, 0, 0}},
            {"_door_r", {body.x * 0.5f, 0.0f, 0.0f}, {0.12f, body.y, body.z * 0.3f}, {1, 0, 0}},
            {"_bumper_f", {0.0f, -body.y * 0.3f, z}, {body.x, 0.4f, 0.2f}, {0, 0, 1}},
            {"_bumper_r", {0.0f, -body.y * 0.3f, -z}, {body.x, 0.4f, 0.2f}, {0, 0, -1}},
        };
        for (const PartShape& shape : shapes) {
            auto mesh =
                models.Mesh(row.model + shape.suffix + ".vox", {0.5f, 0.5f, 0.0f}, row.modelCell);
            // A model may come without some of the pieces; the ones found are still added.
            if (!mesh) continue;
            engine::GameObject* node = e.CreateObject(std::string("Part") + shape.suffix, model);
            node->SetLayer(CityLayers::VehicleObj);
            node->Add<engine::MeshView>(mesh);
            // The hit box sits where the piece is; the node keeps the shell's origin.
            const glm::vec3 centre =
                shape.box - glm::vec3(0.0f, -body.y * 0.5f - row.modelDrop, 0.0f);
            auto* hitBox = node->Add<engine::BoxCollider>();
            hitBox->SetCenterAndSize(centre, shape.size);
            auto* part = node->Add<CarPart>();
            part->mesh = mesh;
            part->boxCenter = centre;
            part->boxSize = shape.size;
            part->throwDirection = shape.away;
            part->health = row.partHealth;
            part->healthItem = node->Add<HealthItem>();
            parts.emplace_back(part);
        }
    } else {
        model->Add<engine::MeshView>(BodyMesh(row));
    }

    auto* car = root->Add<VehicleCar>();
    car->carRigidbody = rigid;
    car->collider = engine::ObjectRef(root);
    // The centre of mass lies 35% of the body height below the middle, -0.42 for a height of 1.2,
    // which makes the car harder to roll over. VehicleCar hands it to the rigid body during Setup.
    car->bodyMassCenter = {0.0f, -body.y * 0.35f, 0.0f};
    car->maxSpeed = row.maxSpeed;
    car->maxReverseSpeed = row.maxReverseSpeed;
    car->accelerationMultiplier = row.accelerationMultiplier;
    car->maxSteeringAngle = row.maxSteeringAngle;
    car->steeringSpeed = row.steeringSpeed;
    car->brakeForce = row.brakeForce;
    car->decelerationMultiplier = row.decelerationMultiplier;
    car->handbrakeDriftMultiplier = row.handbrakeDriftMultiplier;
    car->minCollisionRelative = row.minCollisionRelative;
    car->destructionRadius = row.destructionRadius;
    car->useRelativeVelocity = row.useRelativeVelocity;
    car->useObjScale = row.useObjScale;
    car->headingDegreesPerAxis = row.headingDegreesPerAxis;
    car->pitchDegreesPerAxis = row.pitchDegreesPerAxis;

    // Wheels mount at the body's underside; front is +z.
    std::shared_ptr<const engine::MeshData> wheelMesh;
    if (!row.wheelModel.empty())
        wheelMesh = models.Mesh(row.wheelModel, {0.5f, 0.5f, 0.5f}, row.wheelRadius / 4.5f);
    if (!wheelMesh) wheelMesh = WheelMesh(row);
    const float x = row.track * 0.5f;
    const float z = row.wheelbase * 0.5f;
    // The mounts sit half a radius above the underside: a height of 1.2 and a radius of 0.4 give
    // -0.6 + 0.2 = -0.4.
    const float y = -body.y * 0.5f + row.wheelRadius * 0.5f;
    // The order must follow VehicleCar's Wheel enum, front left, front right, rear left, rear
    // right, because steering turns the wheels at FL and FR and the speed is read from FL.
    const std::array<glm::vec3, 4> mounts = {glm::vec3(-x, y, z), glm::vec3(x, y, z),
                                             glm::vec3(-x, y, -z), glm::vec3(x, y, -z)};
    const std::array<const char*, 4> names = {"WheelFL", "WheelFR", "WheelRL", "WheelRR"};
    for (int w = 0; w < 4; ++w) {
        engine::GameObject* mount = e.CreateObject(names[w], root);
        mount->SetLocalPosition(mounts[w]);
        auto* wheel = mount->Add<engine::WheelCollider>();
        wheel->SetRadius(row.wheelRadius);
        wheel->mass = row.wheelMass;
        wheel->suspensionDistance = row.suspension;
        wheel->spring = row.spring;
        wheel->damper = row.damper;
        wheel->forwardGrip = row.forwardGrip;
        car->wheelColliders[w] = wheel;
        // The mesh hangs from the root and not from the mount, since PoseWheels gives it the
        // collider's world pose each frame. The four wheels share one mesh.
        engine::GameObject* mesh = e.CreateObject(std::string(names[w]) + "_Mesh", root);
        mesh->Add<engine::MeshView>(wheelMesh);
        car->wheelMeshes[w] = engine::ObjectRef(mesh);
    }

    engine::GameObject* zone = e.CreateObject("EntryZone", root);
    zone->SetLayer(CityLayers::VehicleObj);
    auto* zoneBox = zone->Add<engine::BoxCollider>();
    // The margin counts on both sides: a body 4 long with a margin of 1.5 makes a zone 7 long. The
    // extra height of 1.5 is split evenly above and below.
    zoneBox->SetSize(body + glm::vec3(row.zoneMargin * 2.0f, 1.5f, row.zoneMargin * 2.0f));
    // As a trigger the zone reports bodies without pushing them. The checker sits on the same
    // object, so switching checkHolder off silences both.
    zoneBox->SetTrigger(true);
    zone->Add<VehicleChecker>()->vehicle = car;
    car->checkHolder = engine::ObjectRef(zone);

    engine::GameObject* rig = e.CreateObject("CarCamera", root);
    auto* orbit = rig->Add<engine::OrbitCamera>();
    orbit->target = engine::ObjectRef(root);
    orbit->distance = row.cameraDistance;
    orbit->pivotOffset = {0.0f, body.y + 0.8f, 0.0f};
    orbit->pitch = 15.0f;
    // Equal to the starting pitch, so recentring brings back the view the camera began with.
    orbit->recenterPitch = 15.0f;
    orbit->recenterWait = 0.6f;
    orbit->recenterSpeed = 120.0f;
    // Buildings and scenery stop the camera; the car itself (Player layer while driven), props
    // and debris do not.
    game::KeepOutOfWalls(*orbit, CityLayers::Bits(CityLayers::Buildings) |
                                     CityLayers::Bits(CityLayers::Scenery) |
                                     CityLayers::Bits(CityLayers::Ground));
    auto* view = rig->Add<engine::CameraView>();
    view->priority = 20;
    view->fieldOfView = 65.0f;
    car->cameraHolder = engine::ObjectRef(rig);
    car->cameraFreeLook = orbit;
    // The rig starts switched off, so a parked car does not take over the view; VehicleCar::Enter
    // turns it on.
    rig->SetActive(false);

    auto* sound = root->Add<engine::AudioPlayerComponent>();
    if (const engine::Resources* resources = e.Service<engine::Resources>())
        if (auto clip = engine::AudioClip::Load(*resources, row.engineSound))
            sound->Player().SetClip(*clip);
    sound->SetEnabled(false);
    car->engineSound = sound;
    car->icon = row.icon;

    // The unit component ties the car, the root's health and the parts together. PlaceCar looks
    // for it on each copy to start the car.
    auto* health = root->Add<HealthItem>();
    auto* unit = root->Add<SandboxVehicle>();
    unit->vehicle = car;
    unit->healthItem = health;
    unit->health = row.health;
    unit->atkDamage = row.atkDamage;
    // The parts were made before the car existed, so they get their link here. This must stay
    // ahead of the move below, which takes the list away.
    for (const auto& part : parts)
        if (CarPart* p = part.Get()) p->vehicle = car;
    unit->bodys = std::move(parts);
    // A row without a blast leaves the reference empty. The car's name is part of the template's
    // name, so two cars using the same effect get differently named templates.
    if (row.blast)
        unit->explosin = engine::ObjectRef(
            BuildExplosionTemplate(e, *row.blast, "Car_" + row.name + "_" + row.blast->name));
    return root;
}

// Yaw turns the car about the vertical axis; at 0 it faces +z. Callers must expect null, which
// comes back when the pool gives no copy or the copy holds no VehicleCar.
VehicleCar* PlaceCar(engine::Engine& e, const engine::GameObject& carTemplate, glm::vec3 position,
                     float yawDegrees) {
    (void)e;
    const glm::quat rotation = glm::angleAxis(glm::radians(yawDegrees), glm::vec3(0, 1, 0));
    engine::GameObject* copy = PoolMgr::Instance().Get(carTemplate, position, rotation);
    if (copy == nullptr) {
        engine::Log::Warning("PlaceCar: no copy of " + carTemplate.Name());
        return nullptr;
    }
    // A pooled copy may carry state from earlier use, so it is initialised on each placement,
    // after the pool has set its position and rotation.
    if (auto* unit = copy->Get<SandboxVehicle>()) unit->Init(NewSandboxMgr::Fighting());
    return copy->Get<VehicleCar>();
}

}  // namespace Tarnok

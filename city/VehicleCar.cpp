/*
 * Drives a four-wheeled car from the input flags, frame by frame. OnFrame measures speed first,
 * runs the timed recovery and coasting steps, then turns pedals, steering and handbrake into
 * torque, steer angle and sideways slip, and poses the wheel meshes last; it does nothing until
 * inited is set. Enter and Leave swap the car between parked and player-held, while Take and Put
 * stop and restart the frame logic. The throttle, steering and drift axes carry state from one
 * frame to the next, and friction_ holds the grip curve last written to each wheel.
 */
#include "city/VehicleCar.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/norm.hpp>

#include "city/CityLayers.h"
#include "city/GameInput.h"
#include "city/GlobalTool.h"
#include "city/HealthItem.h"
#include "city/NewLookJoystick.h"
#include "engine/audio/AudioPlayerComponent.h"
#include "engine/base/Log.h"
#include "engine/core/Contact.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/render/OrbitCamera.h"
#include "shell/GameMsg.h"
#include "shell/Msg.h"
#include "shell/NewDataMgr.h"
#include "voxel/DynamicVoxelObj.h"

namespace Tarnok {

namespace {

constexpr float kCoastInterval = 0.1f;
// Timers run on frame times summed in floats: a step due "now" may read a hair early.
constexpr float kDueSlack = 1e-5f;

// Lands exactly on the target once it is within one step, so the value cannot overshoot and swing
// around it: from 0.05 towards 0 with a step of 0.16 the result is 0. OnFrame relies on this when
// it compares steeringAxis with exactly 0.
float MoveTowards(float from, float to, float step) {
    if (std::abs(to - from) <= step) return to;
    return from + (to > from ? step : -step);
}

void SetShown(const engine::ObjectRef& ref, bool shown) {
    if (engine::GameObject* object = ref.Get()) object->SetActive(shown);
}

}  // namespace

// The body runs once per component, so a recycled car keeps the corrected values. Init calls it
// first because Handbrake divides by handbrakeDriftMultiplier and clamps to a range starting at
// its inverse; a whole number above 0 keeps that lower bound within 0 to 1.
void VehicleCar::Setup() {
    if (setUp_) return;
    setUp_ = true;
    if (carRigidbody.Get() == nullptr) carRigidbody = Get<engine::RigidBody>();
    if (engine::RigidBody* body = carRigidbody.Get()) body->SetCenterOfMass(bodyMassCenter);
    if (handbrakeDriftMultiplier <= 0) {
        engine::Log::Warning("VehicleCar: handbrakeDriftMultiplier " +
                             std::to_string(handbrakeDriftMultiplier) + " is not above 0, using 5");
        handbrakeDriftMultiplier = 5;
    }
    if (maxSpeed <= 0) {
        engine::Log::Warning("VehicleCar: maxSpeed " + std::to_string(maxSpeed) +
                             " is not above 0, using 90");
        maxSpeed = 90;
    }
    const auto wheels = std::count_if(wheelColliders.begin(), wheelColliders.end(),
                                      [](const auto& w) { return w.Get() != nullptr; });
    if (wheels < 4)
        engine::Log::Warning("VehicleCar " + Object().Name() + ": " + std::to_string(wheels) +
                             " of 4 wheel colliders; it drives on those");
    // The camera speeds are worked out once: at 0.45 degrees per unit, an axis setting of 200
    // gives 90 degrees per second. Later Init calls do not read the setting again.
    if (engine::OrbitCamera* camera = cameraFreeLook.Get()) {
        camera->maxHeadingSpeed = GameInput::VehicleAxisX() * headingDegreesPerAxis;
        camera->maxPitchSpeed = GameInput::VehicleAxisY() * pitchDegreesPerAxis;
    }
}

void VehicleCar::Init() {
    Setup();
    Vehicle::Init();
    if (engine::GameObject* body = collider.Get()) {
        body->SetTag("Untagged");
        body->SetLayer(CityLayers::VehicleObj);
    }
    if (engine::AudioPlayerComponent* sound = engineSound.Get()) {
        sound->Player().Stop();
        sound->SetEnabled(false);
    }
    SetShown(checkHolder, true);
    SetShown(cameraHolder, false);
    // The base slip is the value the wheel had when the car was first set up: reading it again
    // here would take a recycled car's drift slip as its new base.
    for (int w = 0; w < 4; ++w) {
        const engine::WheelCollider* wheel = wheelColliders[w].Get();
        if (wheel == nullptr) continue;
        // friction_ takes the wheel's whole curve, so later steps can change extremumSlip alone
        // and write the other values back as they were.
        if (!baseRead_) {
            friction_[w] = wheel->SidewaysFriction();
            baseSlip_[w] = friction_[w].extremumSlip;
        }
    }
    baseRead_ = true;
    // Writes the base slip to the wheels even if the car went back to the pool in mid-drift. The
    // axes and timers below have to be cleared with it, or the next frame would carry on the old
    // drift or coast.
    RestoreSlip();
    throttleAxis = 0.0f;
    steeringAxis = 0.0f;
    driftingAxis = 0.0f;
    isDrifting = false;
    isTractionLocked = false;
    deceleratingCar = false;
    coasting_ = false;
    coastTimer_ = 0.0f;
    recoveryPending_ = false;
    recoveryDelay_ = 0.0f;
    logicOn_ = true;
    carSpeed = 0.0f;
    for (auto& ref : wheelColliders) {
        if (engine::WheelCollider* wheel = ref.Get()) {
            // Take switches the wheels off, so a car recycled while lifted needs them on again,
            // and torque or steer left from its last use must not move it.
            wheel->SetEnabled(true);
            wheel->SetMotorTorque(0.0f);
            wheel->SetBrakeTorque(0.0f);
            wheel->SetSteerAngle(0.0f);
        }
    }
}

// The entry zone goes off before the body takes the "Player" tag: VehicleChecker answers to that
// tag, and the zone must not react to its own car. The sound setting is read at this moment, so
// changing it during the drive does not start or stop the engine sound here.
void VehicleCar::Enter() {
    if (engine::AudioPlayerComponent* sound = engineSound.Get();
        sound != nullptr && NewDataMgr::Instance().Sound()) {
        sound->SetEnabled(true);
        sound->Player().SetLoop(true);
        sound->Player().Play();
    }
    SetShown(checkHolder, false);
    SetShown(cameraHolder, true);
    if (engine::GameObject* body = collider.Get()) {
        body->SetTag("Player");
        body->SetLayer(CityLayers::Player);
    }
    Vehicle::Enter();
}

// Mirrors Enter: the body gives up the "Player" tag before the entry zone comes back on. Motor
// torque is not cleared here; OnFrame does that through ThrottleOff once driving is false.
void VehicleCar::Leave() {
    if (engine::GameObject* body = collider.Get()) {
        body->SetLayer(CityLayers::VehicleObj);
        body->SetTag("Untagged");
    }
    if (engine::AudioPlayerComponent* sound = engineSound.Get()) {
        sound->Player().Stop();
        sound->SetEnabled(false);
    }
    SetShown(cameraHolder, false);
    SetShown(checkHolder, true);
    Vehicle::Leave();
}

// Withdraws the offer to enter, then switches off what would act on a lifted car. With logicOn_
// false OnFrame returns before it touches the timers, so a coast or traction recovery under way is
// frozen and goes on after Put. The cast gives the empty message the same pointer type that
// VehicleChecker sends.
void VehicleCar::Take() {
    GameMsg::Send(Msg::UPDATE_GETVEHICLE, static_cast<Vehicle*>(nullptr));
    for (auto& ref : wheelColliders) {
        if (engine::WheelCollider* wheel = ref.Get()) wheel->SetEnabled(false);
    }
    SetShown(checkHolder, false);
    logicOn_ = false;
    taking = true;
}

void VehicleCar::Put() {
    for (auto& ref : wheelColliders) {
        if (engine::WheelCollider* wheel = ref.Get()) wheel->SetEnabled(true);
    }
    SetShown(checkHolder, true);
    logicOn_ = true;
    taking = false;
}

void VehicleCar::Contact(const engine::Contact& contact) {
    engine::GameObject* other = contact.other.Get();
    if (other == nullptr) return;
    const float relative = glm::length(contact.relativeVelocity);
    // A lifted car deals no ramming damage, though it can still cut voxels below. Damage grows
    // with the impact speed up to the full atkDamage at 50: a relative speed of 25 deals half of
    // it.
    if (!taking) {
        if (HealthItem* health = other->Get<HealthItem>())
            health->Hurt(std::min(relative / 50.0f, 1.0f) * atkDamage);
    }
    Frangor::DynamicVoxelObj* target = GlobalTool::VoxelObjOf(*other);
    if (target == nullptr || contact.points.empty() || relative < minCollisionRelative) return;
    float radius = destructionRadius;
    // An impact speed of 10 leaves the radius as configured; 20 doubles it and 5 halves it. The
    // same radius then serves as the depth of the cut, measured from the first contact point.
    if (useRelativeVelocity) radius *= relative * 0.1f;
    // The normal points from the struck object toward the car: into the wall is -n.
    const glm::vec3 start = contact.points.front().point;
    GlobalTool::Cut(*target, destructionType, start, start - contact.normal * radius, radius,
                    useObjScale);
}

// --- driving ---------------------------------------------------------------------------------

void VehicleCar::SetMotorTorque(float torque) {
    for (auto& ref : wheelColliders) {
        if (engine::WheelCollider* wheel = ref.Get()) wheel->SetMotorTorque(torque);
    }
}

void VehicleCar::SetRecentre(bool on) {
    if (engine::OrbitCamera* camera = cameraFreeLook.Get()) {
        camera->recenterHeading = on;
        camera->recenterVertical = on;
    }
}

// The throttle builds up at 3 per second, so it goes from rest to full in a third of a second. The
// speed is rounded before the limit test: with maxSpeed 90, 89.4 counts as 89 and still pulls,
// while 89.5 rounds to 90 and cuts the torque.
void VehicleCar::GoForward(float dt) {
    throttleAxis = std::min(throttleAxis + 3.0f * dt, 1.0f);
    // nearbyint rounds halves to even in the default rounding mode.
    Drive(std::nearbyint(carSpeed) < static_cast<float>(maxSpeed));
}

// Reverse speed is negative, hence the absolute value. With a limit of 45, a speed of -44.5 rounds
// to the even 44 and still gets torque, while -44.6 rounds to 45 and does not.
void VehicleCar::GoReverse(float dt) {
    throttleAxis = std::max(throttleAxis - 3.0f * dt, -1.0f);
    Drive(std::abs(std::nearbyint(carSpeed)) < static_cast<float>(maxReverseSpeed));
}

void VehicleCar::Drive(bool underLimit) {
    isDrifting = std::abs(localVelocityX) > 2.5f;
    if (underLimit) {
        for (auto& ref : wheelColliders) {
            if (engine::WheelCollider* wheel = ref.Get()) {
                // The brake is released first so that it does not work against the motor. Full
                // throttle with a multiplier of 2 gives 1 * 2 * 50 = 100 on each wheel; a negative
                // throttle drives backwards.
                wheel->SetBrakeTorque(0.0f);
                wheel->SetMotorTorque(throttleAxis * static_cast<float>(accelerationMultiplier) *
                                      50.0f);
            }
        }
    } else {
        SetMotorTorque(0.0f);
    }
    // A missing look pad counts as idle, so the camera still swings back behind the car.
    const NewLookJoystick* look = GameInput::VehicleLook();
    SetRecentre(look == nullptr || !look->HaveInput());
}

void VehicleCar::ThrottleOff() {
    SetMotorTorque(0.0f);
    SetRecentre(false);
}

// Each call closes a share of the gap to the target instead of jumping there. With steeringSpeed
// 0.5 and a target of 35 degrees, wheels at 0 go to 17.5, then 26.25. The clamp keeps a
// steeringSpeed above 1 from overshooting the target.
void VehicleCar::SteerFrontWheels() {
    const float target = steeringAxis * static_cast<float>(maxSteeringAngle);
    const float share = std::clamp(steeringSpeed, 0.0f, 1.0f);
    for (int w : {FL, FR}) {
        if (engine::WheelCollider* wheel = wheelColliders[w].Get()) {
            const float angle = wheel->SteerAngle();
            wheel->SetSteerAngle(angle + (target - angle) * share);
        }
    }
}

// The axis moves at ten times steeringSpeed per second: at 0.5 it reaches full lock from the
// centre in 0.2 s.
void VehicleCar::TurnLeft(float dt) {
    steeringAxis = std::max(steeringAxis - 10.0f * steeringSpeed * dt, -1.0f);
    SteerFrontWheels();
}

void VehicleCar::TurnRight(float dt) {
    steeringAxis = std::min(steeringAxis + 10.0f * steeringSpeed * dt, 1.0f);
    SteerFrontWheels();
}

void VehicleCar::ResetSteeringAngle(float dt) {
    steeringAxis = MoveTowards(steeringAxis, 0.0f, 10.0f * steeringSpeed * dt);
    const engine::WheelCollider* fl = wheelColliders[FL].Get();
    // Near straight ahead the axis snaps to 0, which ends the calls from OnFrame. Without a
    // front-left wheel there is no angle to read, so the axis is cleared at once.
    if (fl == nullptr || std::abs(fl->SteerAngle()) < 1.0f) steeringAxis = 0.0f;
    SteerFrontWheels();
}

void VehicleCar::RestoreSlip() {
    for (int w = 0; w < 4; ++w) {
        engine::WheelCollider* wheel = wheelColliders[w].Get();
        if (wheel == nullptr) continue;
        friction_[w].extremumSlip = baseSlip_[w];
        wheel->SetSidewaysFriction(friction_[w]);
    }
}

// Raises the slip gradually so that the grip fades. With a multiplier of 5 the axis starts at 1 /
// 5 = 0.2, where the slip is base * 5 * 0.2, the base itself, and climbs by 1 per second to nearly
// five times the base after 0.8 s. Once the axis is at 1 the curve is left as last written.
// Clearing the pending recovery keeps it from undoing the drift on the next frame.
void VehicleCar::Handbrake(float dt) {
    recoveryPending_ = false;
    driftingAxis =
        std::clamp(driftingAxis + dt, 1.0f / static_cast<float>(handbrakeDriftMultiplier), 1.0f);
    isDrifting = std::abs(localVelocityX) > 2.5f;
    if (driftingAxis < 1.0f) {
        for (int w = 0; w < 4; ++w) {
            engine::WheelCollider* wheel = wheelColliders[w].Get();
            if (wheel == nullptr) continue;
            friction_[w].extremumSlip =
                baseSlip_[w] * static_cast<float>(handbrakeDriftMultiplier) * driftingAxis;
            wheel->SetSidewaysFriction(friction_[w]);
        }
    }
    isTractionLocked = true;
}

// Lowers the slip along the same formula until the front-left value falls below its base, then a
// later call restores the exact base on the wheels and clears the axis. The front-left wheel
// decides for all four. At the base value neither branch runs, so calling this on each frame
// without the handbrake costs little.
void VehicleCar::RecoverTraction(float dt) {
    isTractionLocked = false;
    driftingAxis = std::max(driftingAxis - dt / 1.5f, 0.0f);
    if (friction_[FL].extremumSlip > baseSlip_[FL]) {
        for (int w = 0; w < 4; ++w) {
            engine::WheelCollider* wheel = wheelColliders[w].Get();
            if (wheel == nullptr) continue;
            friction_[w].extremumSlip =
                baseSlip_[w] * static_cast<float>(handbrakeDriftMultiplier) * driftingAxis;
            wheel->SetSidewaysFriction(friction_[w]);
        }
        // One pending call at most: a new one every frame would pile up and make the recovery
        // time depend on the frame rate.
        if (!recoveryPending_) {
            recoveryPending_ = true;
            recoveryDelay_ = dt;
        }
    } else if (friction_[FL].extremumSlip < baseSlip_[FL]) {
        RestoreSlip();
        driftingAxis = 0.0f;
    }
}

// One step divides the velocity by 1.05 at a multiplier of 2, so 10 becomes about 9.52 and, after
// ten steps, about 6.14. Division alone would never reach zero, so below 0.25 the car is stopped
// outright and the repeat ends. Without a body there is nothing to slow, and the repeat ends too.
void VehicleCar::DecelerateCar(float dt) {
    isDrifting = std::abs(localVelocityX) > 2.5f;
    throttleAxis = MoveTowards(throttleAxis, 0.0f, 10.0f * dt);
    if (std::abs(throttleAxis) < 0.15f) throttleAxis = 0.0f;
    if (engine::RigidBody* body = carRigidbody.Get()) {
        const glm::vec3 v =
            body->Velocity() / (1.0f + 0.025f * static_cast<float>(decelerationMultiplier));
        body->SetVelocity(v);
        if (glm::length(v) < 0.25f) {
            body->SetVelocity(glm::vec3(0.0f));
            coasting_ = false;
        }
    } else {
        coasting_ = false;
    }
    SetMotorTorque(0.0f);
}

void VehicleCar::Brakes() {
    for (auto& ref : wheelColliders) {
        if (engine::WheelCollider* wheel = ref.Get())
            wheel->SetBrakeTorque(static_cast<float>(brakeForce));
    }
}

// --- frame -----------------------------------------------------------------------------------

void VehicleCar::UpdateSpeed() {
    // Wheel circumference times turns per minute gives metres per minute; 60 / 1000 makes that
    // km/h. A radius of 0.5 at 500 rpm gives about 94.2. Without the wheel the last speed stands.
    if (const engine::WheelCollider* fl = wheelColliders[FL].Get())
        carSpeed = 2.0f * glm::pi<float>() * fl->Radius() * fl->Rpm() * 60.0f / 1000.0f;
    if (const engine::RigidBody* body = carRigidbody.Get()) {
        // The inverse rotation brings the world velocity into the car's axes, so x is the sideways
        // slide that the drift tests compare with 2.5.
        const glm::vec3 local = glm::inverse(Object().Rotation()) * body->Velocity();
        localVelocityX = local.x;
        localVelocityZ = local.z;
    }
}

void VehicleCar::PoseWheels() {
    for (int w = 0; w < 4; ++w) {
        const engine::WheelCollider* wheel = wheelColliders[w].Get();
        engine::GameObject* mesh = wheelMeshes[w].Get();
        if (wheel == nullptr || mesh == nullptr) {
            // The flag is shared by the four wheels, so the car logs one warning in total and not
            // one per frame; the other wheels are still posed.
            if (!warnedMeshes_) {
                warnedMeshes_ = true;
                engine::Log::Warning("VehicleCar " + Object().Name() + ": wheel " +
                                     std::to_string(w) + " has no collider or mesh to pose");
            }
            continue;
        }
        const engine::WheelPose pose = wheel->WorldPose();
        mesh->SetPositionAndRotation(pose.position, pose.rotation);
    }
}

void VehicleCar::OnFrame() {
    if (!inited || !logicOn_) return;
    const float dt = OwnerEngine().Time().DeltaTime();
    UpdateSpeed();
    if (recoveryPending_) {
        recoveryDelay_ -= dt;
        if (recoveryDelay_ <= kDueSlack) {
            // Cleared before the call, because RecoverTraction schedules the next step only when
            // none is pending.
            recoveryPending_ = false;
            RecoverTraction(dt);
        }
    }
    // Stands outside the driving branch, so a coast begun by the driver goes on after leaving. A
    // frame of 0.25 s runs two steps and keeps 0.05 s for later; coasting_ is tested again each
    // time because DecelerateCar may end it.
    if (coasting_) {
        coastTimer_ += dt;
        while (coasting_ && coastTimer_ >= kCoastInterval - kDueSlack) {
            coastTimer_ -= kCoastInterval;
            DecelerateCar(dt);
        }
    }
    if (driving) {
        const bool accelerate = GameInput::Accelerate();
        const bool brake = GameInput::Brake();
        const bool handbrake = GameInput::Handbrake();
        if (accelerate) {
            deceleratingCar = false;
            coasting_ = false;
            GoForward(dt);
        }
        // With both pedals held this runs after GoForward, so its torque is the one that stands.
        if (brake) {
            deceleratingCar = false;
            coasting_ = false;
            GoReverse(dt);
        }
        const bool left = GameInput::TurnLeft();
        const bool right = GameInput::TurnRight();
        if (left) TurnLeft(dt);
        if (right) TurnRight(dt);
        if (handbrake) {
            deceleratingCar = false;
            coasting_ = false;
            Handbrake(dt);
        } else {
            RecoverTraction(dt);
        }
        if (!brake && !accelerate) ThrottleOff();
        // deceleratingCar stays true after the car has stopped, which keeps a coast from starting
        // anew each frame; a pedal or the handbrake clears it. The first step runs at once and the
        // timer spaces the rest.
        if (!brake && !accelerate && !handbrake && !deceleratingCar) {
            deceleratingCar = true;
            coasting_ = true;
            coastTimer_ = 0.0f;
            DecelerateCar(dt);
        }
        if (!left && !right && steeringAxis != 0.0f) ResetSteeringAngle(dt);
        if (engine::OrbitCamera* camera = cameraFreeLook.Get()) {
            const NewLookJoystick* look = GameInput::VehicleLook();
            camera->SetInput(look != nullptr ? look->Horizontal() : 0.0f,
                             look != nullptr ? look->Vertical() : 0.0f);
        }
    } else {
        ThrottleOff();
        if (steeringAxis != 0.0f) ResetSteeringAngle(dt);
    }
    PoseWheels();
}

}  // namespace Tarnok

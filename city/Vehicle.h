#pragma once
// Vehicle: the base of everything the player can drive. It sits on the vehicle's root next to
// its SandboxVehicle, which calls Init when the vehicle is placed; the player calls Enter and
// Leave (Player::InVehicle / OutVehicle), the gravity tool's grab calls Take and Put, the
// physics calls the contact hook. Only the car (VehicleCar) drives; this base keeps the three
// states and the ramming cut settings.
//
// Recycle gives the root back to the pool; a vehicle recycled while driven puts the player out
// first, so the player never ends up inside a parked pool copy.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "voxel/jobs/DestructionData.h"

namespace Tarnok {

enum class VehicleType { Car = 0, Tank = 1, Fighter = 2, Helicopet = 3 };

class Vehicle : public engine::ComponentOf<Vehicle> {
public:
    VehicleType type = VehicleType::Car;
    /// Ramming damage at full speed (the unit record's attack damage; SandboxVehicle sets it).
    float atkDamage = 50.0f;
    /// Minimum impact speed for a voxel cut, and the cut's radius and shape.
    float minCollisionRelative = 1.0f;
    float destructionRadius = 10.0f;
    bool useRelativeVelocity = false;
    bool useObjScale = false;
    Frangor::Destruction::DestructionType destructionType =
        Frangor::Destruction::DestructionType::Sphere;
    /// The object the pool hands out and takes back (null: this object).
    engine::ObjectRef root;
    /// Its picture on the enter and get-out buttons (content path; empty: none).
    std::string icon;

    bool inited = false;
    /// Lifted by the gravity tool.
    bool taking = false;
    /// Being driven.
    bool driving = false;

    virtual void Init();
    virtual void Enter();
    virtual void Leave();
    virtual void Take() {}
    virtual void Put() {}
    /// A contact of the vehicle's body (called by OnContactEnter while inited).
    virtual void Contact(const engine::Contact& contact) { (void)contact; }
    /// Back to the pool through the unit record beside it when there is one (once per Init).
    virtual void Recycle();
    /// Puts the player out when driven and switches the vehicle off; the unit record's Recycle
    /// calls it before the root goes to the pool.
    void Release();

    /// Runs Contact while inited, once per struck object and frame (the body box and a piece
    /// on it may both touch the same wall).
    void OnContactEnter(const engine::Contact& contact) override;

private:
    std::uint64_t contactFrame_ = 0;
    std::vector<engine::ObjectRef> struckThisFrame_;
};

}  // namespace Tarnok

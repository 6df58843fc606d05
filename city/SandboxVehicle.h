#pragma once
// SandboxVehicle: the unit record of a car placed in the city (by a stand, the box or the
// scene). Init readies the car (Vehicle::Init), its health and its body pieces; the gravity
// tool's grab lifts
// the car (Vehicle::Take, no gravity, rotation frozen) and its drop sets it down (Vehicle::Put).
// When its health runs out it dies once: the player is put out first if driving it, an
// explosion is taken from the pool at the car, every piece breaks off, and the car goes back to
// the pool.

#include <vector>

#include "city/NewSandboxItem.h"

namespace Tarnok {

class Vehicle;
class HealthItem;
class CarPart;

class SandboxVehicle final : public engine::ComponentOf<SandboxVehicle, NewSandboxItem> {
public:
    engine::Ref<Vehicle> vehicle;
    engine::Ref<HealthItem> healthItem;
    /// Explosion template taken from the pool on death.
    engine::ObjectRef explosin;
    /// The breakable pieces of the body (doors, bumpers).
    std::vector<engine::Ref<CarPart>> bodys;
    int health = 300;
    int atkDamage = 50;
    bool dead = false;

    SandboxVehicle() { type = SandboxType::Vehicle; }
    void Init();
    void Take() override;
    void Put() override;
    void StateDeath();
};

}  // namespace Tarnok

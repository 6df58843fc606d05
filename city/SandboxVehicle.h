#pragma once
// SandboxVehicle: the unit record of a car placed in the city (by a stand, the box or the
// scene). Init readies the car (Vehicle::Init), its health and its body pieces, then registers
// the unit like every other (NewSandboxItem::Init); the gravity tool's grab lifts the car
// (Vehicle::Take, no gravity, rotation frozen, still a dynamic body that meets what it is swung
// into), its drag carries it by velocity and its drop sets it down (Vehicle::Put).
// When its health runs out it dies once: the player is put out first if driving it, an
// explosion is taken from the pool at the car, every piece breaks off, and the car goes back to
// the pool. Recycle (death, erase, reset or Vehicle::Recycle) runs once per Init: the player is
// put out, the car switched off, then the base gives the root back to the pool.

#include <vector>

#include "city/NewSandboxItem.h"

namespace Tarnok {

class Vehicle;
class CarPart;

class SandboxVehicle final : public engine::ComponentOf<SandboxVehicle, NewSandboxItem> {
public:
    /// Metres per second: the fastest a carried car moves (about its top speed on the road).
    static constexpr float kCarrySpeed = 25.0f;

    engine::Ref<Vehicle> vehicle;
    /// Explosion template taken from the pool on death.
    engine::ObjectRef explosin;
    /// The breakable pieces of the body (doors, bumpers).
    std::vector<engine::Ref<CarPart>> bodys;

    SandboxVehicle() {
        type = SandboxType::Vehicle;
        health = 300;
    }
    void Init(bool fight) override;
    void Take() override;
    /// Carries the lifted car toward `pos` by its velocity (at most kCarrySpeed), so that a
    /// swing into a building meets it with the swing's speed and cuts it.
    void Move(glm::vec3 pos) override;
    void Put() override;
    void Recycle() override;
    void StateDeath() override;
};

}  // namespace Tarnok

#pragma once
// VehicleChecker: the entry zone of a vehicle, a trigger on its own child object. A body tagged
// "Player" entering offers the vehicle (UPDATE_GETVEHICLE with it); leaving withdraws it
// (UPDATE_GETVEHICLE empty). The player remembers the offer and its panel shows or hides the
// enter button.

#include "engine/core/Component.h"

namespace Tarnok {

class Vehicle;

class VehicleChecker final : public engine::ComponentOf<VehicleChecker> {
public:
    engine::Ref<Vehicle> vehicle;

    void OnTriggerEnter(const engine::Contact& contact) override;
    void OnTriggerExit(const engine::Contact& contact) override;
};

}  // namespace Tarnok

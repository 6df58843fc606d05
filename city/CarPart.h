#pragma once
// CarPart: a breakable piece of a car's body (a door, a bumper), on the piece's own node under
// the car. Its health takes the hits that land on it; when it runs out the piece disappears
// from the car and a loose copy (mesh and box) tumbles away from where it sat, gone after a few
// seconds. SandboxVehicle puts every piece back when the car is placed (BodyInit) and breaks
// every piece when the car dies (BodyDestroy).

#include <glm/vec3.hpp>
#include <memory>

#include "engine/base/MeshData.h"
#include "engine/core/Component.h"

namespace Tarnok {

class HealthItem;
class Vehicle;

class CarPart final : public engine::ComponentOf<CarPart> {
public:
    std::shared_ptr<const engine::MeshData> mesh;
    /// The piece's box (centre and size in its node's axes) for the loose copy.
    glm::vec3 boxCenter{0.0f};
    glm::vec3 boxSize{0.5f};
    /// Which way the piece flies off, in its node's axes.
    glm::vec3 throwDirection{0.0f, 1.0f, 0.0f};
    float health = 40.0f;
    float looseSeconds = 6.0f;
    engine::Ref<HealthItem> healthItem;
    /// The car the piece belongs to: its contacts are the car's (ramming with a bumper).
    engine::Ref<Vehicle> vehicle;

    void BodyInit();
    void BodyDestroy();
    /// The piece is on the car.
    bool Shown() const;

    void OnContactEnter(const engine::Contact& contact) override;
};

}  // namespace Tarnok

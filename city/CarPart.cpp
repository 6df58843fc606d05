/*
 * Swaps a car's piece for a free physics body when it breaks. BodyInit shows the piece and gives
 * its HealthItem a callback to BodyDestroy, which copies pose, mesh and box to a new object and
 * hides the original for a later BodyInit to show again.
 */
#include "city/CarPart.h"

#include <glm/gtc/quaternion.hpp>

#include "city/CityLayers.h"
#include "city/HealthItem.h"
#include "city/Vehicle.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Colliders.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/MeshView.h"

namespace Tarnok {

void CarPart::BodyInit() {
    Object().SetActive(true);
    if (HealthItem* h = healthItem.Get()) h->Init(health, [this] { BodyDestroy(); }, {});
}

bool CarPart::Shown() const {
    return Object().ActiveSelf();
}

void CarPart::BodyDestroy() {
    // Hiding the piece is the last step below, so a second call stops here and makes no second
    // loose copy.
    if (!Shown()) return;
    engine::Engine& e = OwnerEngine();
    engine::GameObject& self = Object();
    glm::vec3 carVelocity{0.0f};
    // The nearest body above the piece supplies the velocity; with none it stays zero.
    for (engine::GameObject* up = self.Parent(); up != nullptr; up = up->Parent()) {
        if (const engine::RigidBody* body = up->Get<engine::RigidBody>()) {
            carVelocity = body->Velocity();
            break;
        }
    }
    engine::GameObject* loose = e.CreateObject(self.Name() + "_Loose");
    loose->SetLayer(CityLayers::Debris);
    loose->SetPositionAndRotation(self.Position(), self.Rotation());
    if (mesh) loose->Add<engine::MeshView>(mesh);
    loose->Add<engine::BoxCollider>()->SetCenterAndSize(boxCenter, boxSize);
    auto* body = loose->Add<engine::RigidBody>();
    body->SetMass(15.0f);
    // With no rotation and the default throwDirection, a car moving at (10, 0, 0) gives (10, 4 +
    // 2.5, 0) = (10, 6.5, 0).
    body->SetVelocity(carVelocity + self.Rotation() * throwDirection * 4.0f +
                      glm::vec3(0.0f, 2.5f, 0.0f));
    body->SetAngularVelocity(self.Rotation() * glm::vec3(2.0f, 0.0f, 3.0f));
    e.Destroy(loose, looseSeconds);
    self.SetActive(false);
}

void CarPart::OnContactEnter(const engine::Contact& contact) {
    if (Vehicle* v = vehicle.Get()) v->OnContactEnter(contact);
}

}  // namespace Tarnok

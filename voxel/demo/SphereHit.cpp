/*
 * Turns pointer presses into copies of the chosen item. SelectItem stores an index, OnFrame
 * filters Escape, presses and the UI before passing the item to Use, and Use casts the camera ray
 * to place or throw a copy. The only state kept between frames is selected_, where -1 means no
 * item.
 */
#include "voxel/demo/SphereHit.h"

#include <cmath>
#include <glm/ext/scalar_constants.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsService.h"
#include "engine/physics/RigidBody.h"
#include "engine/ui/UiSystem.h"
#include "voxel/AddonSupport.h"
#include "voxel/demo/DemoSupport.h"

namespace Frangor {

namespace {

/// Uniform on the unit sphere from two draws (height, then angle).
glm::vec3 RandomUnitVector(engine::Random& random) {
    // Equal height bands of a sphere have equal area, so an even draw of z favours no direction.
    // For z = 0.6 the ring radius is sqrt(1 - 0.36) = 0.8.
    const float z = random.Range(-1.0f, 1.0f);
    const float angle = random.Range(0.0f, 2.0f * glm::pi<float>());
    const float ring = std::sqrt(std::max(0.0f, 1.0f - z * z));
    return {ring * std::cos(angle), ring * std::sin(angle), z};
}

}  // namespace

void SphereHit::SelectItem(int index) {
    // With three items, 0 to 2 are kept, while 3 and -5 both become -1.
    selected_ = index >= 0 && static_cast<std::size_t>(index) < items.size() ? index : -1;
}

bool SphereHit::AnyInItemMode(engine::Engine& engine) {
    for (const SphereHit* hit : engine.FindAll<SphereHit>()) {
        // A disabled SphereHit keeps its index but does not count here.
        if (hit->IsActiveAndEnabled() && hit->InItemMode()) return true;
    }
    return false;
}

void SphereHit::OnFrame() {
    engine::Engine& e = OwnerEngine();
    const engine::Input& input = engine::Input::Of(e);
    // Tested before the press, so a press in the same frame as Escape uses nothing.
    if (input.KeyPressed(engine::Key::Escape)) selected_ = -1;
    if (!InItemMode() || !input.PrimaryPressed()) return;
    if (engine::UiSystem::Of(e).IsPointerOverUi()) return;
    // The list may have shrunk since the item was chosen.
    if (static_cast<std::size_t>(selected_) >= items.size()) {
        selected_ = -1;
        return;
    }
    Use(items[static_cast<std::size_t>(selected_)]);
}

void SphereHit::Use(const Item& chosen) {
    const engine::GameObject* source = chosen.item.Get();
    const engine::CameraView* camera = cam.Get();
    // An unset item or camera makes the press do nothing, but item mode stays on.
    if (source == nullptr || camera == nullptr) return;
    engine::Engine& e = OwnerEngine();
    const engine::Input& input = engine::Input::Of(e);
    const engine::Ray ray = demo::PointerRay(*camera, input, input.PrimaryPosition());

    if (chosen.placeToHit) {
        engine::PhysicsService& physics = engine::PhysicsService::Of(e);
        const std::optional<engine::RayHit> hit =
            physics.Queries().RayCast(ray.origin, ray.direction, kRayLength);
        // A miss makes no copy and no sound, and the item stays chosen.
        if (!hit) return;
        engine::GameObject* copy = e.Instantiate(*source, physics.ObjectOf(hit->hit));
        copy->SetPosition(hit->point);
        copy->SetForward(hit->normal);
        // A copy of an inactive template is switched on only once its position and facing are set.
        copy->SetActive(true);
        if (!chosen.sound.empty()) demo::PlaySound(chosen.sound);
        return;
    }

    engine::GameObject* copy =
        e.Instantiate(*source, Object().Position(), source->Rotation(), itemParent.Get());
    // A spinning item keeps the source's rotation; others face along the throw.
    if (!chosen.randomTorque) copy->SetForward(ray.direction);
    copy->SetActive(true);
    if (!chosen.sound.empty()) demo::PlaySound(chosen.sound);
    // An item without a rigid body is still copied, but gets no push or spin.
    if (engine::RigidBody* body = copy->Get<engine::RigidBody>()) {
        body->AddForce(ray.direction * chosen.throwSpeed, engine::ForceMode::VelocityChange);
        if (chosen.randomTorque) {
            body->AddTorque(RandomUnitVector(EngineRandom(e)) * kTorque,
                            engine::ForceMode::VelocityChange);
        }
    }
}

}  // namespace Frangor

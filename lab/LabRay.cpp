/*
 * Casts a ray from a camera through a screen point and returns the object of the hit, or null when
 * nothing is hit or a needed service or camera is absent.
 */
#include "lab/LabRay.h"

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsService.h"
#include "engine/render/CameraView.h"

namespace Vesko {

engine::GameObject* RayTap(engine::Engine& e, const engine::CameraView* camera,
                           glm::vec2 screenPoint, float length, std::uint32_t mask) {
    engine::PhysicsService* physics = e.Service<engine::PhysicsService>();
    if (physics == nullptr || camera == nullptr) return nullptr;
    const engine::Input& input = engine::Input::Of(e);
    // Pointer samples are bottom-left based; the camera's rays take top-left pixels.
    const engine::Ray ray =
        camera->ScreenPointToRay(input.ToTopLeft(screenPoint), input.ScreenSize());
    // Trigger colliders are asked for as well, so an object can be tapped without having a solid
    // collider.
    const auto hit = physics->Queries().RayCast(
        ray.origin, ray.direction, length, engine::LayerMask{mask}, engine::QueryTriggers::Collide);
    return hit ? physics->ObjectOf(hit->hit) : nullptr;
}

}  // namespace Vesko

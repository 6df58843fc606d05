#include "voxel/demo/ClickToDestroy.h"

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsService.h"
#include "engine/ui/UiSystem.h"
#include "voxel/DynamicVoxelObj.h"
#include "voxel/demo/DemoSupport.h"
#include "voxel/demo/SphereHit.h"

namespace Frangor {

void ClickToDestroy::SwitchToMovement() {
    OwnerEngine().Scenes().Load(0);
}

void ClickToDestroy::OnFrame() {
    engine::Engine& e = OwnerEngine();
    const engine::Input& input = engine::Input::Of(e);
    // The UI has seen this frame's samples (it dispatches right after the input gathers), so a
    // press on a widget is known here, in its own frame; it is remembered for the whole hold.
    if (input.PrimaryPressed()) pressOverUi_ = engine::UiSystem::Of(e).IsPointerOverUi();
    // A tap that lands and lifts within one frame counts as held for that frame.
    if (!(input.PrimaryHeld() || input.PrimaryPressed()) || pressOverUi_) return;
    if (input.KeyHeld(engine::Key::LeftShift) && !input.PrimaryPressed()) return;
    if (input.TouchCount() >= 2) return;  // two fingers orbit the camera
    if (SphereHit::AnyInItemMode(e)) return;
    const engine::CameraView* camera = cam.Get();
    if (camera == nullptr) return;

    const engine::Ray ray = demo::PointerRay(*camera, input, input.PrimaryPosition());
    engine::PhysicsService& physics = engine::PhysicsService::Of(e);
    const std::optional<engine::RayHit> hit =
        physics.Queries().RayCast(ray.origin, ray.direction, kRayLength);
    if (!hit) return;
    if (DynamicVoxelObj* target = demo::VoxelObjAt(physics.ObjectOf(hit->hit))) {
        if (target->AddDestruction_Sphere(hit->point, destructionRadius) && !cutSound.empty() &&
            e.Time().GameTime() - lastSound_ >= soundInterval) {
            lastSound_ = e.Time().GameTime();
            demo::PlaySound(cutSound);
        }
    }
}

}  // namespace Frangor

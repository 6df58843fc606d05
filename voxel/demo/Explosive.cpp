#include "voxel/demo/Explosive.h"

#include <algorithm>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsService.h"
#include "voxel/DynamicVoxelObj.h"
#include "voxel/demo/DemoSupport.h"

namespace Frangor {

void Explosive::OnStart() {
    StartRoutine(Countdown());
}

engine::Routine Explosive::Countdown() {
    co_await engine::WaitSeconds{explosionDelay};
    Explode();
}

void Explosive::Explode() {
    engine::Engine& e = OwnerEngine();
    engine::PhysicsService& physics = engine::PhysicsService::Of(e);
    const glm::vec3 centre = Object().Position();
    // An object with several colliders in range is cut once.
    std::vector<const DynamicVoxelObj*> cut;
    for (const engine::ColliderHit& hit :
         physics.Queries().OverlapSphere(centre, explosionRadius)) {
        DynamicVoxelObj* target = demo::VoxelObjAt(physics.ObjectOf(hit));
        if (target == nullptr || std::find(cut.begin(), cut.end(), target) != cut.end()) continue;
        cut.push_back(target);
        if (destructionType != 0) {
            target->AddDestruction_Cube(centre, explosionForce);
        } else {
            target->AddDestruction_Sphere(centre, explosionForce);
        }
    }
    e.Destroy(&Object());
}

}  // namespace Frangor

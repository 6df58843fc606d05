/*
 * Takes a charge from its start to its blast. OnStart starts the Countdown routine, which waits
 * and then calls Explode. Explode looks up voxel objects through the colliders in range, cuts each
 * one, passes the same centre to ShowBlast and destroys its own object last.
 */
#include "voxel/demo/Explosive.h"

#include <algorithm>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsService.h"
#include "shell/SoundMgr.h"
#include "shell/Sounds.h"
#include "voxel/DynamicVoxelObj.h"
#include "voxel/demo/CameraOrbit.h"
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
        // Colliders that do not lead to a voxel object give null and are skipped.
        if (target == nullptr || std::find(cut.begin(), cut.end(), target) != cut.end()) continue;
        cut.push_back(target);
        if (destructionType != 0) {
            target->AddDestruction_Cube(centre, explosionForce);
        } else {
            target->AddDestruction_Sphere(centre, explosionForce);
        }
    }
    ShowBlast(centre);
    // Comes last because ShowBlast still reads this component's fields.
    e.Destroy(&Object());
}

void Explosive::ShowBlast(glm::vec3 centre) {
    engine::Engine& e = OwnerEngine();
    if (const engine::GameObject* effect = blastEffect.Get()) {
        if (engine::GameObject* blast = e.Instantiate(*effect, centre, glm::quat(1, 0, 0, 0))) {
            blast->SetActive(true);
            e.Destroy(blast, blastSeconds);
        }
    }
    // Several charges going off together make one bang, not a pile-up of the same clip.
    if (!Tarnok::SoundMgr::OncePlayed()) {
        // The flag is kept by SoundMgr, not by the charge, so the next charge finds it set.
        demo::PlaySound(Tarnok::Sounds::Explosion);
        Tarnok::SoundMgr::SetOncePlayed(true);
    }
    for (CameraOrbit* orbit : e.FindAll<CameraOrbit>()) {
        const float away = glm::length(orbit->Object().Position() - centre);
        // Without this the factor below would keep falling and turn negative past about 1.5
        // ranges. With the defaults, a camera 40 away shakes at 0.35 * 0.665, about 0.23.
        if (away > shakeRange) continue;
        // Nearer blasts shake harder, down to a third at the edge of the range.
        orbit->Shake(shakeAmplitude * (1.0f - 0.67f * away / shakeRange), shakeSeconds);
    }
}

}  // namespace Frangor

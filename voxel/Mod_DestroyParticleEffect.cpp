/*
 * Subscribes to the target's destroy event at start and, when it fires, spawns a timed copy of the
 * effect at this node, tinted on request. The target is looked up again at that moment for its
 * colour.
 */
#include "voxel/Mod_DestroyParticleEffect.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/BurstView.h"

namespace Frangor {

void Mod_DestroyParticleEffect::OnStart() {
    VoxelObjBase* target = targetObj.Get();
    if (target == nullptr) return;
    // The handler can outlive this component, so it captures a handle and does nothing once that
    // resolves to null.
    engine::Ref<Mod_DestroyParticleEffect> self(this);
    target->onVoxelDestroy.Add([self] {
        if (Mod_DestroyParticleEffect* mod = self.Get()) mod->OnVoxelDestroy();
    });
}

void Mod_DestroyParticleEffect::OnVoxelDestroy() {
    const engine::GameObject* effect = particleEffect.Get();
    if (effect == nullptr) return;
    engine::Engine& e = OwnerEngine();
    engine::GameObject* instance = e.Instantiate(*effect, Object().Position(), Object().Rotation());
    if (instance == nullptr) return;
    if (setParticleColor) {
        if (engine::BurstView* burst = instance->Get<engine::BurstView>()) {
            VoxelObjBase* target = targetObj.Get();
            if (target != nullptr) burst->SetStartColor(target->GetColorFromVoxelData());
        }
    }
    // Scheduled whether or not a colour was set, so a template without a BurstView is cleaned up
    // as well.
    e.Destroy(instance, destroyTime);
}

}  // namespace Frangor

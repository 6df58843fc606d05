/*
 * Free functions without state of their own that the demo controls call to get from a hit object
 * to its voxel object, from a pointer position to a camera ray, and from a sound name to the sound
 * service. ClearDebris does the most work: it sweeps the scene in four passes, and each object
 * found goes through one local check that spares the target and its ancestors.
 */
#include "voxel/demo/DemoSupport.h"

#include <unordered_set>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "shell/SoundMgr.h"
#include "voxel/DynamicVoxelObj.h"
#include "voxel/VoxCollider.h"
#include "voxel/VoxFileDataProvider.h"
#include "voxel/demo/Explosive.h"

namespace Frangor::demo {

DynamicVoxelObj* VoxelObjAt(const engine::GameObject* hitObject) {
    return hitObject != nullptr ? hitObject->GetInParents<DynamicVoxelObj>() : nullptr;
}

engine::Ray PointerRay(const engine::CameraView& camera, const engine::Input& input,
                       glm::vec2 point) {
    return camera.ScreenPointToRay(input.ToTopLeft(point), input.ScreenSize());
}

void PlaySound(std::string_view name) {
    Tarnok::SoundMgr::Instance().PlayOneShot(name);
}

void ClearDebris(engine::Engine& engine, const engine::GameObject& target, bool otherModels) {
    std::unordered_set<std::uint64_t> doomed;
    auto clear = [&](engine::GameObject& object) {
        // The target, and anything it hangs under, stay; a child of an object destroyed a
        // moment ago is already gone.
        if (&object == &target || target.IsChildOf(object) || !object.IsAlive()) return;
        // The passes can find one object twice, such as a voxel piece lying under the fragment
        // parent; its key lets only the first find call Destroy.
        if (doomed.insert(object.Handle().Key()).second) engine.Destroy(&object);
    };
    for (VoxelObjBase* voxels : engine.FindAll<VoxelObjBase>()) {
        if (otherModels || voxels->Get<VoxFileDataProvider>() == nullptr) clear(voxels->Object());
    }
    for (VoxCollider* collider : engine.FindAll<VoxCollider>())
        clear(collider->Object());
    for (Explosive* explosive : engine.FindAll<Explosive>())
        clear(explosive->Object());
    // This pass takes direct children whatever components they carry.
    if (const DynamicVoxelObj* obj = target.Get<DynamicVoxelObj>()) {
        if (const engine::GameObject* parent = obj->fragmentParent.Get()) {
            // A copy: a destroyed child leaves the list.
            const std::vector<engine::GameObject*> children = parent->Children();
            for (engine::GameObject* child : children)
                clear(*child);
        }
    }
}

}  // namespace Frangor::demo

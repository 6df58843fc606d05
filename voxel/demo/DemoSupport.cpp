#include "voxel/demo/DemoSupport.h"

#include "engine/core/GameObject.h"
#include "voxel/DynamicVoxelObj.h"
#include "voxel/VoxFileDataProvider.h"

namespace Frangor::demo {

DynamicVoxelObj* VoxelObjAt(const engine::GameObject* hitObject) {
    return hitObject != nullptr ? hitObject->GetInParents<DynamicVoxelObj>() : nullptr;
}

engine::Ray PointerRay(const engine::CameraView& camera, const engine::Input& input,
                       glm::vec2 point) {
    return camera.ScreenPointToRay(input.ToTopLeft(point), input.ScreenSize());
}

bool IsBusy(const VoxelObjBase& obj) {
    if (obj.meshRegenerationActive || obj.colliderBakeActive) return true;
    if (const auto* isolated = dynamic_cast<const IsolatedVoxelObj*>(&obj)) {
        if (isolated->isolatorActive || isolated->isolationProcessorActive) return true;
    }
    if (const auto* dynamic = dynamic_cast<const DynamicVoxelObj*>(&obj)) {
        if (dynamic->destructionActive || dynamic->fragmenterActive) return true;
    }
    return false;
}

engine::Routine ResetWhenIdle(engine::Ref<VoxFileDataProvider> provider) {
    auto idle = [provider] {
        const VoxFileDataProvider* p = provider.Get();
        const VoxelObjBase* target = p != nullptr ? p->Object().Get<VoxelObjBase>() : nullptr;
        return target == nullptr || !IsBusy(*target);
    };
    if (!idle()) co_await engine::WaitUntil{idle};
    if (VoxFileDataProvider* p = provider.Get()) p->ResetVoxelObject();
}

}  // namespace Frangor::demo

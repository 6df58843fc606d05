#include "voxel/demo/DemoSupport.h"

#include "engine/core/GameObject.h"
#include "voxel/DynamicVoxelObj.h"

namespace Frangor::demo {

DynamicVoxelObj* VoxelObjAt(const engine::GameObject* hitObject) {
    return hitObject != nullptr ? hitObject->GetInParents<DynamicVoxelObj>() : nullptr;
}

engine::Ray PointerRay(const engine::CameraView& camera, const engine::Input& input,
                       glm::vec2 point) {
    return camera.ScreenPointToRay(input.ToTopLeft(point), input.ScreenSize());
}

}  // namespace Frangor::demo

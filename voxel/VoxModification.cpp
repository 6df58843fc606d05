/*
 * Looks up the neighbouring voxel object once at creation, then casts that reference on each
 * request.
 */
#include "voxel/VoxModification.h"

#include "engine/core/GameObject.h"

namespace Frangor {

DynamicVoxelObj* VoxModification::dyn_targetObj() const {
    return dynamic_cast<DynamicVoxelObj*>(targetObj.Get());
}

void VoxModification::OnCreated() {
    targetObj = Object().Get<VoxelObjBase>();
}

}  // namespace Frangor

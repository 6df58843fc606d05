/*
 * Looks the voxel object up anew at each entry point, so clearing and loading act on the one
 * present at that moment.
 */
#include "voxel/VoxDataProvider.h"

#include "engine/core/GameObject.h"
#include "voxel/VoxelObjBase.h"

namespace Frangor {

VoxelObjBase* VoxDataProvider::FindTarget() {
    VoxelObjBase* target = Get<VoxelObjBase>();
    targetObj = target;
    return target;
}

void VoxDataProvider::Load(bool editorMode) {
    VoxelObjBase* target = FindTarget();
    if (editorMode && target != nullptr) target->Clear();
}

void VoxDataProvider::Clear() {
    if (VoxelObjBase* target = FindTarget()) target->Clear();
}

void VoxDataProvider::ResetVoxelObject() {
    // Needed as a separate step because the base Load(false) clears nothing.
    Clear();
    Load(false);
}

void VoxDataProvider::OnStart() {
    FindTarget();
    Load(false);
}

}  // namespace Frangor

#pragma once
// The base of the add-ons that sit next to a voxel object on the same node (Mod_ components):
// finds that object when the component is created, so the add-on can subscribe to its events.

#include "engine/core/Component.h"
#include "voxel/DynamicVoxelObj.h"
#include "voxel/VoxelObjBase.h"

namespace Frangor {

class VoxModification : public engine::ComponentOf<VoxModification> {
public:
    /// The voxel object on the same node (missing when there is none, or once it is gone).
    engine::Ref<VoxelObjBase> targetObj;

    /// `targetObj` when it is a DynamicVoxelObj, else null.
    DynamicVoxelObj* dyn_targetObj() const;

    void OnCreated() override;
};

}  // namespace Frangor

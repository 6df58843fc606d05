#pragma once
// The base of the data providers: small components beside a voxel object on the same scene
// object that make a grid and hand it to the object through AssignVoxelData. When the scene
// object starts (before its first frame) the provider finds its voxel object and loads once;
// the placed sandbox buildings call Load(false) again each time they are set up.

#include "engine/core/Component.h"

namespace Frangor {

class VoxelObjBase;

class VoxDataProvider : public engine::Component {
public:
    /// The voxel object on the same scene object.
    engine::Ref<VoxelObjBase> targetObj;

    /// Finds `targetObj`; in editor mode clears it. Every subclass does this first.
    virtual void Load(bool editorMode);
    /// Finds `targetObj` again and clears it.
    virtual void Clear();
    /// Clear(), then Load(false).
    virtual void ResetVoxelObject();

    void OnStart() override;

protected:
    VoxDataProvider() = default;
    VoxDataProvider(const VoxDataProvider&) = default;
    /// `targetObj`, found again on the same scene object (null when there is none).
    VoxelObjBase* FindTarget();
};

}  // namespace Frangor

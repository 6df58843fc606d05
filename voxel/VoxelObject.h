#pragma once
// Provider of a model read from the app resource "Voxels/" + `modelName`, model `modelIndex`.

#include <string>

#include "voxel/VoxDataProvider.h"

namespace Frangor {

class VoxelObject final : public engine::ComponentOf<VoxelObject, VoxDataProvider> {
public:
    std::string modelName;
    int modelIndex = 0;

    /// Warns "Model name is empty!" or "Model index can not be smaller than zero!" and assigns
    /// nothing for an unusable name or index; otherwise assigns what the read gave, also
    /// nothing (the voxel object reports it).
    void Load(bool editorMode) override;
};

}  // namespace Frangor

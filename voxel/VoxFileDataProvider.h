#pragma once
// Provider of a model read from a `.vox` file of the app package: model `modelIndex` of
// `modelPath` + ".vox", through the run's model cache (VoxelManager) unless caching is off or
// the load is in editor mode (then parsed anew, from the plain file system in editor mode).

#include <string>

#include "voxel/VoxDataProvider.h"

namespace Frangor {

class VoxFileDataProvider final : public engine::ComponentOf<VoxFileDataProvider, VoxDataProvider> {
public:
    std::string modelPath;
    int modelIndex = 0;
    bool useModelCaching = true;

    /// Warns "Model path is empty!" or "Model index can not be smaller than zero!" and assigns
    /// nothing for an unusable path or index. A cached load assigns even when it found nothing
    /// (the voxel object reports it); an uncached one assigns only what it parsed.
    void Load(bool editorMode) override;
};

}  // namespace Frangor

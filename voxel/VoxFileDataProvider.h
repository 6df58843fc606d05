#pragma once
// Provider of a model read from a `.vox` file of the app package: model `modelIndex` of
// `modelPath` + ".vox", through the run's model cache (VoxelManager) unless caching is off or
// the load is in editor mode (then parsed anew, from the plain file system in editor mode).
// LoadFileUsingWebRequest fetches the same file asynchronously instead.

#include <string>

#include "engine/core/Routine.h"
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

    /// Start with StartRoutine. Fetches `modelPath` + ".vox" from the run's packaged files on a
    /// worker (the main thread never waits for it), then imports model `modelIndex` and assigns
    /// it to the target. Logs the error "Error reading vox file" when there is no manager, the
    /// file cannot be read or parsed, or the model index is out of range; nothing is assigned
    /// then. Stopped early, it lets the read finish before its frame goes away.
    engine::Routine LoadFileUsingWebRequest();
};

}  // namespace Frangor

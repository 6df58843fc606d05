/*
 * Sets the flag before DisposeAll, so a nested Dispose returns at once.
 */
#include "voxel/jobs/VoxelJob.h"

namespace Frangor {

void VoxelJob::Dispose() {
    if (dataDisposed) return;
    dataDisposed = true;
    DisposeAll();
}

}  // namespace Frangor

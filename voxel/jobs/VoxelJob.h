#pragma once
// Base of every worker holder of the voxel engine (meshers, destructors, isolators, fragmenters):
// a holder owns native storage that its jobs write, and frees it exactly once. Dispose() waits
// for the holder's jobs before freeing anything.

namespace Frangor {

class VoxelJob {
public:
    VoxelJob() = default;
    VoxelJob(const VoxelJob&) = delete;
    VoxelJob& operator=(const VoxelJob&) = delete;
    /// A C++ base cannot reach the derived DisposeAll from its destructor, so every final holder
    /// calls Dispose() from its own destructor; disposing twice does nothing.
    virtual ~VoxelJob() = default;

    /// Once only (guarded by `dataDisposed`): DisposeAll().
    virtual void Dispose();
    /// Waits for every job of the holder and frees all its native storage.
    virtual void DisposeAll() = 0;

    bool dataDisposed = false;
};

}  // namespace Frangor

#pragma once
// Base of every worker holder of the voxel engine (meshers, destructor, isolator, processor,
// fragmenters): it owns long-lived native buffers and the jobs that fill them. Dispose() frees
// everything once; a holder that was never disposed disposes itself when it is destroyed
// (each final holder calls Dispose() from its own destructor, where its override still exists).

namespace Frangor {

class VoxelJob {
public:
    /// True once Dispose() ran: the holder's buffers are freed and it schedules nothing more.
    bool dataDisposed = false;

    VoxelJob() = default;
    VoxelJob(const VoxelJob&) = delete;
    VoxelJob& operator=(const VoxelJob&) = delete;
    virtual ~VoxelJob() = default;

    /// Once only: DisposeAll().
    virtual void Dispose() {
        if (dataDisposed) return;
        dataDisposed = true;
        DisposeAll();
    }
    /// Waits for every job of the holder and frees all its native storage.
    virtual void DisposeAll() = 0;
};

}  // namespace Frangor

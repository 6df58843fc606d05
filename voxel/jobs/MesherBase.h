#pragma once
// Common part of the two greedy meshers. A voxel object makes one mesher per grid it receives
// (MakeMesher, from its mesh settings), calls Prepare once per rebuild and takes the finished mesh
// on the main thread. The mesher owns every buffer its jobs touch, allocated once when it is made.
//
// Driving one rebuild (main thread, one step per frame):
//   mesher->Prepare(grid);                                  // copies the cells, schedules stage 1
//                                                           // (PrepareOnWorker: copied by it)
//   ... until mesher->IsGreedyJobFinished() ...
//   if (settings.meshConstructionJob) {
//       mesher->StartBuildMesh();                           // schedules stage 2
//       ... until mesher->IsMeshJobFinished() ...
//       mesher->CompleteMeshBuilding(mesh);
//   } else {
//       mesher->CreateMeshInstantly(mesh);                  // stage 2 on this thread
//   }
// A new Prepare is issued only after the previous rebuild delivered its mesh. Passing the same
// MeshData to every rebuild lets its buffers be recycled, so a rebuild allocates nothing.

#include <memory>

#include "engine/base/MeshData.h"
#include "engine/jobs/JobSystem.h"
#include "voxel/VoxelData.h"
#include "voxel/jobs/IVoxMesher.h"
#include "voxel/jobs/VoxelJob.h"
#include "voxel/settings/MeshSettingsObj.h"

namespace Frangor::Meshing {

class MesherBase : public VoxelJob, public IVoxMesher {
public:
    /// `jobs` must outlive the mesher.
    explicit MesherBase(engine::JobSystem& jobs) : jobs_(jobs) {}

    /// Sets `isEmpty` when `data.length` is (0, 0, 0) and does nothing more; otherwise clears it
    /// and calls PrepareMesher(data). `data` must be the grid the mesher was made for (same size);
    /// its palette must stay alive and unchanged until the rebuild delivered its mesh.
    virtual void Prepare(const VoxelData& data);
    /// Copies the cells and schedules the greedy stage.
    virtual void PrepareMesher(const VoxelData& data) = 0;
    /// As Prepare, but a mesher that can copies the cells on a worker, as the first step of its
    /// greedy job: the caller keeps `data` alive and its cells unchanged while ReadsGrid(). The
    /// base copies on this thread (Prepare).
    virtual void PrepareOnWorker(const VoxelData& data) { Prepare(data); }
    /// A worker still copies the cells given to PrepareOnWorker.
    virtual bool ReadsGrid() const { return false; }
    /// false (and `mesh` untouched) when `isEmpty`; else GetMeshFromJob(mesh) and true.
    virtual bool CompleteMeshBuilding(engine::MeshData& mesh);
    /// Waits for the mesh stage and moves its block into `mesh`, with the bounds the job
    /// computed; `mesh.id` changes. The base has no mesh to give: it logs the error
    /// "Get Mesh method not implemented!" and leaves `mesh` empty.
    virtual void GetMeshFromJob(engine::MeshData& mesh);

    bool isEmpty = false;

protected:
    /// Gives `mesh` no vertices, no indices and zero bounds (a new id as well).
    static void MakeEmptyMesh(engine::MeshData& mesh);
    /// Swaps `block` into `mesh` (so `block` keeps the old buffers for reuse) and sets bounds.
    static void ApplyBlock(engine::MeshData& block, engine::MeshData& mesh, glm::vec3 center,
                           glm::vec3 size);

    engine::JobSystem& jobs_;
};

/// The mesher `type` names, made for `data` with world size `objScale` of one voxel.
std::unique_ptr<MesherBase> MakeMesher(MeshCalculationType type, engine::JobSystem& jobs,
                                       float objScale, const VoxelData& data);

}  // namespace Frangor::Meshing

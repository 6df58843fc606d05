#pragma once
// What a voxel object asks of its mesher, once per rebuild:
//   Prepare(grid) -> poll IsGreedyJobFinished() -> either CreateMeshInstantly(mesh)
//   or StartBuildMesh() -> poll IsMeshJobFinished() -> CompleteMeshBuilding(mesh).
// Prepare lives on MesherBase; the interface holds the calls made while the jobs run.

#include "engine/base/MeshData.h"

namespace Frangor::Meshing {

class IVoxMesher {
public:
    virtual ~IVoxMesher() = default;
    /// Waits for the greedy stage, then schedules the mesh stage on a worker.
    virtual void StartBuildMesh() = 0;
    /// Waits for the greedy stage, runs the mesh stage on the calling thread and writes the
    /// mesh into `mesh`.
    virtual void CreateMeshInstantly(engine::MeshData& mesh) = 0;
    virtual bool IsGreedyJobFinished() const = 0;
    virtual bool IsMeshJobFinished() const = 0;
};

}  // namespace Frangor::Meshing

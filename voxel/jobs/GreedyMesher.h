#pragma once
// The single-job mesher: one greedy job sweeps all three axes of its own copy of the grid's
// cells, then one mesh job writes the mesh block. Made by a voxel object for one grid and one
// voxel size (MakeMesher); all its storage is allocated here and reused on every rebuild.

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/base/Color.h"
#include "engine/jobs/NativeArray.h"
#include "voxel/jobs/GreedyMesherJob.h"
#include "voxel/jobs/MeshJob.h"
#include "voxel/jobs/MesherBase.h"

namespace Frangor::Meshing {

class GreedyMesher final : public MesherBase {
public:
    /// Allocates every buffer for `data`'s size; `objScale` is the world size of one voxel.
    GreedyMesher(engine::JobSystem& jobs, float objScale, const VoxelData& data);
    ~GreedyMesher() override;

    /// Nothing after disposal. Copies the cells, takes the palette (shared, read only) and
    /// schedules the greedy job.
    void PrepareMesher(const VoxelData& data) override;
    /// Without vertices an empty mesh; else waits for the mesh job and hands its block over.
    void GetMeshFromJob(engine::MeshData& mesh) override;
    void DisposeAll() override;
    /// Nothing after disposal. Waits for the greedy job; schedules the mesh job only when the
    /// greedy job produced a vertex.
    void StartBuildMesh() override;
    void CreateMeshInstantly(engine::MeshData& mesh) override;
    bool IsGreedyJobFinished() const override;
    bool IsMeshJobFinished() const override;

    GreedyMesherJob greedyJob;
    engine::JobHandle greedyJobHandle;
    MeshJob meshJob;
    engine::JobHandle meshJobHandle;
    engine::NativeList<glm::vec3> vertices;
    engine::NativeList<int> triangles;
    engine::NativeList<glm::vec4> colors;
    engine::NativeList<glm::vec3> normals;
    engine::NativeArray<Voxel> inputVoxels;
    /// Bounds centre and size, written by the mesh job.
    engine::NativeArray<glm::vec3> boundValues;

private:
    GreedyBitRows bitRows_;
    /// Vertices of the last greedy run, taken before the mesh job trades the lists away.
    std::size_t vertexCount_ = 0;
    glm::ivec3 size_;
    engine::MeshData block_;  ///< the writable mesh block, reused
};

}  // namespace Frangor::Meshing

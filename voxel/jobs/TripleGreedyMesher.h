#pragma once
// The three-job mesher: one greedy job per axis, run in parallel over one shared read-only copy
// of the grid's cells, each writing lists of its own; one TripleMeshJob, scheduled to
// run after all three, joins them into a mesh identical to GreedyMesher's. Made by a voxel object
// for one grid and one voxel size (MakeMesher); all storage is allocated here once.

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/base/Color.h"
#include "engine/jobs/NativeArray.h"
#include "voxel/jobs/GreedyMesherJob.h"
#include "voxel/jobs/MesherBase.h"
#include "voxel/jobs/TripleMeshJob.h"

namespace Frangor::Meshing {

class TripleGreedyMesher final : public MesherBase {
public:
    TripleGreedyMesher(engine::JobSystem& jobs, float objScale, const VoxelData& data);
    ~TripleGreedyMesher() override;

    /// Nothing after disposal. Copies the cells once, gives the palette to all three jobs and
    /// schedules them with no order between them.
    void PrepareMesher(const VoxelData& data) override;
    /// Waits for the mesh job and hands its block over (an empty mesh when it has no vertex).
    void GetMeshFromJob(engine::MeshData& mesh) override;
    void DisposeAll() override;
    /// Nothing after disposal. Schedules the mesh job to run once all three greedy jobs are
    /// done, also when they produced no vertex; it does not block the calling thread.
    void StartBuildMesh() override;
    void CreateMeshInstantly(engine::MeshData& mesh) override;
    /// True once all three greedy jobs are done.
    bool IsGreedyJobFinished() const override;
    bool IsMeshJobFinished() const override;

    // The three jobs run at once and each writes its own job object and lists on every quad:
    // each of these sits on a cache line of its own, or the workers would fight over the lines.
    alignas(64) GreedyMesherJob greedyJobD0;
    alignas(64) GreedyMesherJob greedyJobD1;
    alignas(64) GreedyMesherJob greedyJobD2;
    engine::JobHandle handleD0;
    engine::JobHandle handleD1;
    engine::JobHandle handleD2;
    alignas(64) engine::NativeList<glm::vec3> vertices1;
    alignas(64) engine::NativeList<glm::vec3> vertices2;
    alignas(64) engine::NativeList<glm::vec3> vertices3;
    alignas(64) engine::NativeList<std::uint32_t> triangles1;
    alignas(64) engine::NativeList<std::uint32_t> triangles2;
    alignas(64) engine::NativeList<std::uint32_t> triangles3;
    alignas(64) engine::NativeList<glm::vec4> colors1;
    alignas(64) engine::NativeList<glm::vec4> colors2;
    alignas(64) engine::NativeList<glm::vec4> colors3;
    alignas(64) engine::NativeList<glm::vec3> normals1;
    alignas(64) engine::NativeList<glm::vec3> normals2;
    alignas(64) engine::NativeList<glm::vec3> normals3;
    /// The cell copy all three jobs read.
    engine::NativeArray<Voxel> voxels;
    TripleMeshJob meshJob;
    engine::JobHandle meshJobHandle;
    engine::NativeArray<glm::vec3> boundValues;

private:
    GreedyBitRows bitRows_[3];
    glm::ivec3 size_;
    engine::MeshData block_;
};

}  // namespace Frangor::Meshing

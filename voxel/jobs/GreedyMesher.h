#pragma once
// The single-job mesher: one greedy job sweeps all three axes of its own copy of the grid's
// cells, then one mesh job writes the mesh block. Made by a voxel object for one grid and one
// voxel size (MakeMesher); its storage is allocated by the first rebuild (on the worker when the
// cells are copied there) and reused on every later one.

#include <atomic>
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
    /// Sized for `data`'s grid; `objScale` is the world size of one voxel.
    GreedyMesher(engine::JobSystem& jobs, float objScale, const VoxelData& data);
    ~GreedyMesher() override;

    /// Nothing after disposal. Copies the cells, takes the palette (shared, read only) and
    /// schedules the greedy job.
    void PrepareMesher(const VoxelData& data) override;
    /// Nothing after disposal. Takes the palette and schedules one job that copies the cells
    /// (allocating the buffers on the first run) and then runs the greedy job.
    void PrepareOnWorker(const VoxelData& data) override;
    bool ReadsGrid() const override;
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
    engine::NativeList<std::uint32_t> triangles;
    engine::NativeList<glm::vec4> colors;
    engine::NativeList<glm::vec3> normals;
    engine::NativeArray<Voxel> inputVoxels;
    /// Bounds centre and size, written by the mesh job.
    engine::NativeArray<glm::vec3> boundValues;

private:
    /// The copy of the cells, then the greedy stage, in one run on a worker.
    struct CopyAndSweepJob final : engine::Job {
        GreedyMesher* mesher = nullptr;
        const engine::NativeArray<Voxel>* cells = nullptr;
        void Execute() override;
    };

    /// Allocates the buffers the first rebuild needs (on whichever thread runs it).
    void AllocateBuffers();
    /// false (and an empty result prepared) when `data` is not the grid this mesher was made for.
    bool Accepts(const VoxelData& data);

    GreedyBitRows bitRows_;
    CopyAndSweepJob copyAndSweep_;
    /// The copy of the last PrepareOnWorker is done; set by the job, read by ReadsGrid.
    std::atomic<bool> copied_{true};
    bool allocated_ = false;
    /// Vertices of the last greedy run, taken before the mesh job trades the lists away.
    std::size_t vertexCount_ = 0;
    glm::ivec3 size_;
    engine::MeshData block_;  ///< the writable mesh block, reused
};

}  // namespace Frangor::Meshing

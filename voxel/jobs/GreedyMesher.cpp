/*
 * Turns one grid into a mesh in two stages: a greedy job fills the vertex, triangle, colour and
 * normal lists from a private copy of the cells, and a mesh job turns those lists into a block
 * with bounds. A caller prepares first, then either calls StartBuildMesh and GetMeshFromJob, or
 * CreateMeshInstantly to do the rest in one blocking call. Both stages share the member buffers,
 * so the job handles are waited on before results are read or storage is freed.
 */
#include "voxel/jobs/GreedyMesher.h"

#include <algorithm>
#include <cassert>

namespace Frangor::Meshing {

GreedyMesher::GreedyMesher(engine::JobSystem& jobs, float objScale, const VoxelData& data)
    : MesherBase(jobs), size_(data.length) {
    boundValues.Allocate(2);
    copyAndSweep_.mesher = this;

    // The jobs keep pointers to this object's members, so it must stay at one address while they
    // are in use.
    greedyJob.vertIndex = 0;
    greedyJob.inputVoxels = &inputVoxels;
    greedyJob.inputSize = size_;
    greedyJob.inputTargetSize = objScale;
    greedyJob.vertices = &vertices;
    greedyJob.triangles = &triangles;
    greedyJob.normals = &normals;
    greedyJob.colors = &colors;
    greedyJob.bitRows = &bitRows_;
    greedyJob.startD = 0;
    greedyJob.endD = 3;

    meshJob.vert = &vertices;
    meshJob.tris = &triangles;
    meshJob.colors = &colors;
    meshJob.normals = &normals;
    meshJob.boundsMin = &greedyJob.boundsMin;
    meshJob.boundsMax = &greedyJob.boundsMax;
    meshJob.boundsValues = &boundValues;
}

GreedyMesher::~GreedyMesher() {
    // Done here because, once the base destructor runs, virtual calls no longer reach this class's
    // overrides.
    Dispose();
}

void GreedyMesher::AllocateBuffers() {
    if (allocated_) return;
    allocated_ = true;
    // Overwritten whole by every copy before the greedy job reads it.
    inputVoxels.AllocateUninitialized(static_cast<std::size_t>(size_.x) *
                                      static_cast<std::size_t>(size_.y) *
                                      static_cast<std::size_t>(size_.z));
    bitRows_.Allocate(size_);
}

// Debug builds stop at the assert; with asserts disabled a mismatch clears the lists, so both ways
// of fetching the mesh find zero vertices.
bool GreedyMesher::Accepts(const VoxelData& data) {
    const std::size_t cells = static_cast<std::size_t>(size_.x) *
                              static_cast<std::size_t>(size_.y) * static_cast<std::size_t>(size_.z);
    // Every buffer is sized for the grid this mesher was made for.
    assert(data.length == size_ && data.voxels.Length() == cells);
    if (data.length == size_ && data.voxels.Length() == cells) return true;
    // Never mesh out of bounds; deliver an empty mesh rather than the previous one.
    vertices.Clear();
    triangles.Clear();
    colors.Clear();
    normals.Clear();
    vertexCount_ = 0;
    return false;
}

void GreedyMesher::PrepareMesher(const VoxelData& data) {
    if (dataDisposed || !Accepts(data)) return;
    AllocateBuffers();
    greedyJob.inputSize = data.length;
    std::copy(data.voxels.begin(), data.voxels.end(), inputVoxels.begin());
    // Only the cells are copied: the palette is read through this pointer and must stay alive and
    // unchanged until the greedy job ends.
    greedyJob.inputPalette = &data.palette;
    vertexCount_ = 0;
    greedyJobHandle = jobs_.Schedule(greedyJob);
}

void GreedyMesher::PrepareOnWorker(const VoxelData& data) {
    if (data.length == glm::ivec3(0)) {
        isEmpty = true;
        return;
    }
    isEmpty = false;
    if (dataDisposed || !Accepts(data)) return;
    greedyJob.inputSize = data.length;
    greedyJob.inputPalette = &data.palette;
    copyAndSweep_.cells = &data.voxels;
    // Reset before scheduling, or it could overwrite the job's own store of true and leave
    // ReadsGrid true for good.
    copied_.store(false, std::memory_order_relaxed);
    vertexCount_ = 0;
    greedyJobHandle = jobs_.Schedule(copyAndSweep_);
}

void GreedyMesher::CopyAndSweepJob::Execute() {
    mesher->AllocateBuffers();
    std::copy(cells->begin(), cells->end(), mesher->inputVoxels.begin());
    // From here the caller may change its cells again.
    mesher->copied_.store(true, std::memory_order_release);
    mesher->greedyJob.Execute();
}

// The acquire pairs with the release in CopyAndSweepJob: once this returns false, the worker's
// reads of the caller's cells are over. The palette may still be in use by the sweep.
bool GreedyMesher::ReadsGrid() const {
    return !copied_.load(std::memory_order_acquire);
}

bool GreedyMesher::IsGreedyJobFinished() const {
    return greedyJobHandle.IsCompleted();
}

bool GreedyMesher::IsMeshJobFinished() const {
    return meshJobHandle.IsCompleted();
}

void GreedyMesher::StartBuildMesh() {
    if (dataDisposed) return;
    jobs_.Wait(greedyJobHandle);
    vertexCount_ = vertices.Length();
    // With no vertices no mesh job is scheduled; GetMeshFromJob sees the same zero count and
    // returns an empty mesh without waiting.
    if (vertexCount_ == 0) return;
    meshJob.dataArray = &block_;
    meshJobHandle = jobs_.Schedule(meshJob);
}

void GreedyMesher::GetMeshFromJob(engine::MeshData& mesh) {
    if (dataDisposed || vertexCount_ == 0) {
        MakeEmptyMesh(mesh);
        return;
    }
    jobs_.Wait(meshJobHandle);
    ApplyBlock(block_, mesh, boundValues[0], boundValues[1]);
}

void GreedyMesher::CreateMeshInstantly(engine::MeshData& mesh) {
    if (dataDisposed) {
        MakeEmptyMesh(mesh);
        return;
    }
    jobs_.Wait(greedyJobHandle);
    vertexCount_ = vertices.Length();
    if (vertexCount_ == 0) {
        MakeEmptyMesh(mesh);
        return;
    }
    // A mesh job scheduled earlier may still be using the lists and block_, so it has to end
    // before the same job object runs on this thread.
    jobs_.Wait(meshJobHandle);
    meshJob.dataArray = &block_;
    meshJob.Execute();
    ApplyBlock(block_, mesh, boundValues[0], boundValues[1]);
}

void GreedyMesher::DisposeAll() {
    // Both jobs work on the buffers released below, so neither may still be running.
    jobs_.Wait(greedyJobHandle);
    jobs_.Wait(meshJobHandle);
    vertices = {};
    triangles = {};
    colors = {};
    normals = {};
    inputVoxels.Dispose();
    boundValues.Dispose();
    bitRows_.Dispose();
    block_ = {};
}

}  // namespace Frangor::Meshing

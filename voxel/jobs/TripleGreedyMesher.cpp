/*
 * Builds a mesh in two stages: three greedy jobs read one shared copy of the cells and fill
 * separate vertex, triangle, colour and normal lists, then a mesh job combines these into block_.
 * PrepareMesher starts the first stage; StartBuildMesh with GetMeshFromJob, or CreateMeshInstantly
 * alone, does the second. The constructor connects jobs and buffers once, so a rebuild only has to
 * renew the cells and palette pointers and schedule again.
 */
#include "voxel/jobs/TripleGreedyMesher.h"

#include <algorithm>
#include <cassert>

namespace Frangor::Meshing {

TripleGreedyMesher::TripleGreedyMesher(engine::JobSystem& jobs, float objScale,
                                       const VoxelData& data)
    : MesherBase(jobs), size_(data.length) {
    // Overwritten whole by every Prepare before a job reads it.
    voxels.AllocateUninitialized(data.voxels.Length());
    // Entry 0 is the centre and entry 1 the size that ApplyBlock receives.
    boundValues.Allocate(2);

    GreedyMesherJob* jobsByAxis[3] = {&greedyJobD0, &greedyJobD1, &greedyJobD2};
    engine::NativeList<glm::vec3>* vertexLists[3] = {&vertices1, &vertices2, &vertices3};
    engine::NativeList<std::uint32_t>* triangleLists[3] = {&triangles1, &triangles2, &triangles3};
    engine::NativeList<glm::vec4>* colorLists[3] = {&colors1, &colors2, &colors3};
    engine::NativeList<glm::vec3>* normalLists[3] = {&normals1, &normals2, &normals3};
    for (int d = 0; d < 3; ++d) {
        GreedyMesherJob& job = *jobsByAxis[d];
        // Each job has its own rows and output lists because the three may run at the same time;
        // they share only their input.
        bitRows_[d].Allocate(size_);
        job.vertIndex = 0;
        job.inputVoxels = &voxels;
        job.inputSize = size_;
        job.inputTargetSize = objScale;
        job.vertices = vertexLists[d];
        job.triangles = triangleLists[d];
        job.normals = normalLists[d];
        job.colors = colorLists[d];
        job.bitRows = &bitRows_[d];
        job.startD = d;
        job.endD = d + 1;
    }

    meshJob.vert1 = &vertices1;
    meshJob.tris1 = &triangles1;
    meshJob.colors1 = &colors1;
    meshJob.normals1 = &normals1;
    meshJob.vert2 = &vertices2;
    meshJob.tris2 = &triangles2;
    meshJob.colors2 = &colors2;
    meshJob.normals2 = &normals2;
    meshJob.vert3 = &vertices3;
    meshJob.tris3 = &triangles3;
    meshJob.colors3 = &colors3;
    meshJob.normals3 = &normals3;
    // These are addresses, not values: the greedy jobs set their bounds later, and the mesh job
    // reads them when it runs.
    meshJob.min1 = &greedyJobD0.boundsMin;
    meshJob.max1 = &greedyJobD0.boundsMax;
    meshJob.min2 = &greedyJobD1.boundsMin;
    meshJob.max2 = &greedyJobD1.boundsMax;
    meshJob.min3 = &greedyJobD2.boundsMin;
    meshJob.max3 = &greedyJobD2.boundsMax;
    meshJob.boundsValues = &boundValues;
}

TripleGreedyMesher::~TripleGreedyMesher() {
    Dispose();
}

void TripleGreedyMesher::PrepareMesher(const VoxelData& data) {
    if (dataDisposed) return;
    assert(data.length == size_ && data.voxels.Length() == voxels.Length());
    // The assert vanishes when NDEBUG is defined, so the sizes are tested again; otherwise a
    // larger grid would be copied past the end of voxels.
    if (data.length != size_ || data.voxels.Length() != voxels.Length()) {
        // Never mesh out of bounds; deliver an empty mesh rather than the previous one.
        for (auto* list : {&vertices1, &vertices2, &vertices3, &normals1, &normals2, &normals3}) {
            list->Clear();
        }
        for (auto* list : {&colors1, &colors2, &colors3})
            list->Clear();
        for (auto* list : {&triangles1, &triangles2, &triangles3})
            list->Clear();
        return;
    }
    std::copy(data.voxels.begin(), data.voxels.end(), voxels.begin());
    // The palette is passed by address, so it has to outlive the jobs, while the caller may change
    // the cells once this method returns.
    greedyJobD0.inputPalette = &data.palette;
    greedyJobD1.inputPalette = &data.palette;
    greedyJobD2.inputPalette = &data.palette;
    handleD0 = jobs_.Schedule(greedyJobD0);
    handleD1 = jobs_.Schedule(greedyJobD1);
    handleD2 = jobs_.Schedule(greedyJobD2);
}

bool TripleGreedyMesher::IsGreedyJobFinished() const {
    return handleD0.IsCompleted() && handleD1.IsCompleted() && handleD2.IsCompleted();
}

bool TripleGreedyMesher::IsMeshJobFinished() const {
    return meshJobHandle.IsCompleted();
}

void TripleGreedyMesher::StartBuildMesh() {
    if (dataDisposed) return;
    meshJob.dataArray = &block_;
    // The three dependencies hold the mesh job back until the lists and bounds it reads are
    // complete.
    meshJobHandle = jobs_.Schedule(meshJob, {handleD0, handleD1, handleD2});
}

void TripleGreedyMesher::GetMeshFromJob(engine::MeshData& mesh) {
    if (dataDisposed) {
        MakeEmptyMesh(mesh);
        return;
    }
    jobs_.Wait(meshJobHandle);
    // This swaps buffers: block_ now holds what mesh had before, ready for reuse by the next
    // build.
    ApplyBlock(block_, mesh, boundValues[0], boundValues[1]);
}

void TripleGreedyMesher::CreateMeshInstantly(engine::MeshData& mesh) {
    if (dataDisposed) {
        MakeEmptyMesh(mesh);
        return;
    }
    jobs_.Wait(handleD0);
    jobs_.Wait(handleD1);
    jobs_.Wait(handleD2);
    // A mesh job still running would write the same block_ and boundValues that Execute fills on
    // this thread.
    jobs_.Wait(meshJobHandle);
    meshJob.dataArray = &block_;
    meshJob.Execute();
    ApplyBlock(block_, mesh, boundValues[0], boundValues[1]);
}

void TripleGreedyMesher::DisposeAll() {
    // All four jobs use the buffers released below, so each handle is waited for first.
    jobs_.Wait(handleD0);
    jobs_.Wait(handleD1);
    jobs_.Wait(handleD2);
    jobs_.Wait(meshJobHandle);
    for (engine::NativeList<glm::vec3>* list :
         {&vertices1, &vertices2, &vertices3, &normals1, &normals2, &normals3}) {
        *list = {};
    }
    triangles1 = {};
    triangles2 = {};
    triangles3 = {};
    colors1 = {};
    colors2 = {};
    colors3 = {};
    voxels.Dispose();
    boundValues.Dispose();
    for (GreedyBitRows& rows : bitRows_)
        rows.Dispose();
    block_ = {};
}

}  // namespace Frangor::Meshing

/*
 * Holds the steps shared by the meshers and picks which one to create. Prepare must run before
 * CompleteMeshBuilding, which relies on the empty flag it sets. The base GetMeshFromJob is only a
 * fallback that logs an error and yields an empty mesh.
 */
#include "voxel/jobs/MesherBase.h"

#include <utility>

#include "engine/base/Log.h"
#include "voxel/jobs/GreedyMesher.h"
#include "voxel/jobs/TripleGreedyMesher.h"

namespace Frangor::Meshing {

void MesherBase::Prepare(const VoxelData& data) {
    // Only all three lengths being zero counts as empty; (0, 4, 4) still reaches PrepareMesher.
    if (data.length == glm::ivec3(0)) {
        isEmpty = true;
        return;
    }
    isEmpty = false;
    PrepareMesher(data);
}

bool MesherBase::CompleteMeshBuilding(engine::MeshData& mesh) {
    // The caller's mesh is left untouched here, so false does not mean it was cleared.
    if (isEmpty) return false;
    GetMeshFromJob(mesh);
    return true;
}

void MesherBase::GetMeshFromJob(engine::MeshData& mesh) {
    engine::Log::Error("Get Mesh method not implemented!");
    MakeEmptyMesh(mesh);
}

void MesherBase::MakeEmptyMesh(engine::MeshData& mesh) {
    mesh.Clear();
    mesh.indexFormat = engine::IndexFormat::UInt16;
    mesh.id = engine::NewMeshId();
}

void MesherBase::ApplyBlock(engine::MeshData& block, engine::MeshData& mesh, glm::vec3 center,
                            glm::vec3 size) {
    // Swapping avoids a copy and leaves the mesh's previous buffers in the block.
    std::swap(block.positions, mesh.positions);
    std::swap(block.normals, mesh.normals);
    std::swap(block.colors, mesh.colors);
    std::swap(block.indices16, mesh.indices16);
    std::swap(block.indices32, mesh.indices32);
    mesh.indexFormat = block.indexFormat;
    mesh.bounds = {center, size};
    mesh.id = engine::NewMeshId();
}

std::unique_ptr<MesherBase> MakeMesher(MeshCalculationType type, engine::JobSystem& jobs,
                                       float objScale, const VoxelData& data) {
    if (type == MeshCalculationType::Parallel3) {
        return std::make_unique<TripleGreedyMesher>(jobs, objScale, data);
    }
    return std::make_unique<GreedyMesher>(jobs, objScale, data);
}

}  // namespace Frangor::Meshing

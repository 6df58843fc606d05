#pragma once
// The mesh stage of TripleGreedyMesher: joins the lists of its three per-axis greedy jobs in the
// order 1, 2, 3 into one mesh block (indices of list 2 raised by the vertex count of list 1, those
// of list 3 by the counts of lists 1 and 2), so the result equals the single-job mesher's.
// Scheduled after all three greedy jobs.

#include "voxel/jobs/MeshJob.h"

namespace Frangor::Meshing {

class TripleMeshJob final : public engine::Job {
public:
    const engine::NativeList<glm::vec3>* vert1 = nullptr;
    const engine::NativeList<std::uint32_t>* tris1 = nullptr;
    const engine::NativeList<glm::vec4>* colors1 = nullptr;
    const engine::NativeList<glm::vec3>* normals1 = nullptr;
    const engine::NativeList<glm::vec3>* vert2 = nullptr;
    const engine::NativeList<std::uint32_t>* tris2 = nullptr;
    const engine::NativeList<glm::vec4>* colors2 = nullptr;
    const engine::NativeList<glm::vec3>* normals2 = nullptr;
    const engine::NativeList<glm::vec3>* vert3 = nullptr;
    const engine::NativeList<std::uint32_t>* tris3 = nullptr;
    const engine::NativeList<glm::vec4>* colors3 = nullptr;
    const engine::NativeList<glm::vec3>* normals3 = nullptr;
    /// Bounds of the positions of each greedy job (its boundsMin / boundsMax).
    const glm::vec3* min1 = nullptr;
    const glm::vec3* max1 = nullptr;
    const glm::vec3* min2 = nullptr;
    const glm::vec3* max2 = nullptr;
    const glm::vec3* min3 = nullptr;
    const glm::vec3* max3 = nullptr;
    engine::MeshData* dataArray = nullptr;
    engine::NativeArray<glm::vec3>* boundsValues = nullptr;

    void Execute() override;
};

}  // namespace Frangor::Meshing

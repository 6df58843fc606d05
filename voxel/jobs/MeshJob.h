#pragma once
// The mesh stage: writes the four lists of a greedy job into one mesh block as three streams
// (position, normal, colour), with 16-bit indices below 65000 vertices and 32-bit ones from
// there, and the bounds (from those the greedy job kept) so that nobody has to recalculate them.
// Owned and scheduled by GreedyMesher; TripleMeshJob does the same for three lists joined in order.

#include <cstddef>
#include <cstdint>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <span>

#include "engine/base/Color.h"
#include "engine/base/MeshData.h"
#include "engine/jobs/JobSystem.h"
#include "engine/jobs/NativeArray.h"

namespace Frangor::Meshing {

/// Vertex counts from this one on take 32-bit indices.
inline constexpr std::size_t kMaxVerticesFor16BitIndices = 65000;

/// The four lists one greedy job fills, read by a mesh stage, with the bounds of the job's
/// positions (GreedyMesherJob::boundsMin / boundsMax).
struct GreedyListsView {
    const engine::NativeList<glm::vec3>* vert = nullptr;
    const engine::NativeList<std::uint32_t>* tris = nullptr;
    const engine::NativeList<glm::vec4>* colors = nullptr;
    const engine::NativeList<glm::vec3>* normals = nullptr;
    const glm::vec3* boundsMin = nullptr;
    const glm::vec3* boundsMax = nullptr;
};

/// Writes `parts` one after the other into `block` (indices of each part raised by the vertex
/// count of the parts before it) and stores centre and size of the bounds over all positions in
/// `boundsValues[0]` and `[1]`; both are zero when there is no vertex. Reuses the capacity of
/// `block`'s buffers.
void WriteMeshBlock(std::span<const GreedyListsView> parts, engine::MeshData& block,
                    engine::NativeArray<glm::vec3>& boundsValues);

class MeshJob final : public engine::Job {
public:
    /// Positions, normals and colours are handed to the block by trading storage: after a run
    /// these three lists hold the block's previous buffers, not the greedy output. So are the
    /// indices when the mesh takes 32-bit ones; 16-bit ones are written from them.
    engine::NativeList<glm::vec3>* vert = nullptr;
    engine::NativeList<std::uint32_t>* tris = nullptr;
    engine::NativeList<glm::vec4>* colors = nullptr;
    engine::NativeList<glm::vec3>* normals = nullptr;
    /// Bounds of the greedy job's positions, kept by that job while it wrote them.
    const glm::vec3* boundsMin = nullptr;
    const glm::vec3* boundsMax = nullptr;
    /// The writable mesh block, set by the mesher before each run.
    engine::MeshData* dataArray = nullptr;
    /// Two entries: bounds centre, bounds size.
    engine::NativeArray<glm::vec3>* boundsValues = nullptr;

    void Execute() override;
};

}  // namespace Frangor::Meshing

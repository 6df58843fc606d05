#include "voxel/jobs/MeshJob.h"

#include <algorithm>
#include <cfloat>
#include <cstdint>
#include <cstring>
#include <glm/common.hpp>
#include <type_traits>

namespace Frangor::Meshing {
namespace {

void CopyColors(const engine::NativeList<glm::vec4>& from, glm::vec4* to) {
    std::copy(from.begin(), from.end(), to);
}

// The bounds of parts written one after the other: per axis, a later part's bound wins only
// when strictly beyond, as in one pass over all positions in order (so of +0 and −0 the first
// seen stays).
void JoinBounds(std::span<const GreedyListsView> parts, glm::vec3& min, glm::vec3& max) {
    min = glm::vec3(FLT_MAX);
    max = glm::vec3(-FLT_MAX);
    for (const GreedyListsView& part : parts) {
        for (int a = 0; a < 3; ++a) {
            if ((*part.boundsMin)[a] < min[a]) min[a] = (*part.boundsMin)[a];
            if ((*part.boundsMax)[a] > max[a]) max[a] = (*part.boundsMax)[a];
        }
    }
}

// Index format, indices and bounds; the three streams are already in `block`, and with
// `indicesInPlace` the 32-bit indices as well (when the vertex count takes them).
void FinishBlock(std::span<const GreedyListsView> parts, engine::MeshData& block,
                 engine::NativeArray<glm::vec3>& boundsValues, bool indicesInPlace = false) {
    const std::size_t vertexCount = block.positions.size();
    std::size_t indexCount = 0;
    for (const GreedyListsView& part : parts)
        indexCount += part.tris->Length();

    const auto writeIndices = [&parts](auto* out) {
        using Index = std::remove_pointer_t<decltype(out)>;
        std::uint32_t offset = 0;
        for (const GreedyListsView& part : parts) {
            const std::uint32_t* in = part.tris->Data();
            const std::size_t n = part.tris->Length();
            for (std::size_t i = 0; i < n; ++i)
                out[i] = static_cast<Index>(in[i] + offset);
            out += n;
            offset += static_cast<std::uint32_t>(part.vert->Length());
        }
    };
    if (vertexCount < kMaxVerticesFor16BitIndices) {
        block.indexFormat = engine::IndexFormat::UInt16;
        block.indices32.clear();
        block.indices16.resize(indexCount);
        writeIndices(block.indices16.data());
    } else {
        block.indexFormat = engine::IndexFormat::UInt32;
        block.indices16.clear();
        if (!indicesInPlace) {
            block.indices32.resize(indexCount);
            writeIndices(block.indices32.data());
        }
    }

    if (vertexCount == 0) {
        // No position to bound: zero bounds, as an empty mesh has, instead of an inverted box.
        boundsValues[0] = glm::vec3(0.0f);
        boundsValues[1] = glm::vec3(0.0f);
        return;
    }
    glm::vec3 min, max;
    JoinBounds(parts, min, max);
    boundsValues[0] = min + (max - min) * 0.5f;
    boundsValues[1] = max - min;
}

}  // namespace

void WriteMeshBlock(std::span<const GreedyListsView> parts, engine::MeshData& block,
                    engine::NativeArray<glm::vec3>& boundsValues) {
    std::size_t vertexCount = 0;
    for (const GreedyListsView& part : parts)
        vertexCount += part.vert->Length();
    block.positions.resize(vertexCount);
    block.normals.resize(vertexCount);
    block.colors.resize(vertexCount);
    std::size_t at = 0;
    for (const GreedyListsView& part : parts) {
        const auto offset = static_cast<std::ptrdiff_t>(at);
        std::copy(part.vert->begin(), part.vert->end(), block.positions.begin() + offset);
        std::copy(part.normals->begin(), part.normals->end(), block.normals.begin() + offset);
        CopyColors(*part.colors, block.colors.data() + at);
        at += part.vert->Length();
    }
    FinishBlock(parts, block, boundsValues);
}

void MeshJob::Execute() {
    engine::MeshData& block = *dataArray;
    // The lists already have the stream layout: trade storage instead of copying.
    vert->Swap(block.positions);
    normals->Swap(block.normals);
    colors->Swap(block.colors);
    // One part: no index is raised, so the traded vertex list is never counted.
    const GreedyListsView part{vert, tris, colors, normals, boundsMin, boundsMax};
    const bool wide = block.positions.size() >= kMaxVerticesFor16BitIndices;
    // The list holds the 32-bit indices as they are to be: trade it as well.
    if (wide) tris->Swap(block.indices32);
    FinishBlock(std::span<const GreedyListsView>(&part, 1), block, *boundsValues, wide);
}

}  // namespace Frangor::Meshing

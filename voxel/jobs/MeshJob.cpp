#include "voxel/jobs/MeshJob.h"

#include <algorithm>
#include <cfloat>
#include <cstdint>
#include <type_traits>

namespace Frangor::Meshing {

void WriteMeshBlock(std::span<const GreedyListsView> parts, engine::MeshData& block,
                    engine::NativeArray<glm::vec3>& boundsValues) {
    std::size_t vertexCount = 0;
    std::size_t indexCount = 0;
    for (const GreedyListsView& part : parts) {
        vertexCount += part.vert->Length();
        indexCount += part.tris->Length();
    }
    block.positions.resize(vertexCount);
    block.normals.resize(vertexCount);
    block.colors.resize(vertexCount);
    std::size_t at = 0;
    for (const GreedyListsView& part : parts) {
        std::copy(part.vert->begin(), part.vert->end(),
                  block.positions.begin() + static_cast<std::ptrdiff_t>(at));
        std::copy(part.normals->begin(), part.normals->end(),
                  block.normals.begin() + static_cast<std::ptrdiff_t>(at));
        glm::vec4* out = block.colors.data() + at;
        for (const engine::Color& c : *part.colors)
            *out++ = glm::vec4(c.r, c.g, c.b, c.a);
        at += part.vert->Length();
    }

    const auto writeIndices = [&parts](auto* out) {
        using Index = std::remove_pointer_t<decltype(out)>;
        int offset = 0;
        for (const GreedyListsView& part : parts) {
            for (int index : *part.tris)
                *out++ = static_cast<Index>(index + offset);
            offset += static_cast<int>(part.vert->Length());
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
        block.indices32.resize(indexCount);
        writeIndices(block.indices32.data());
    }

    if (vertexCount == 0) {
        // No position to bound: zero bounds, as an empty mesh has, instead of an inverted box.
        boundsValues[0] = glm::vec3(0.0f);
        boundsValues[1] = glm::vec3(0.0f);
        return;
    }
    glm::vec3 min(FLT_MAX);
    glm::vec3 max(-FLT_MAX);
    for (const glm::vec3& p : block.positions) {
        for (int a = 0; a < 3; ++a) {
            if (p[a] < min[a]) min[a] = p[a];
            if (p[a] > max[a]) max[a] = p[a];
        }
    }
    boundsValues[0] = min + (max - min) * 0.5f;
    boundsValues[1] = max - min;
}

void MeshJob::Execute() {
    const GreedyListsView part{vert, tris, colors, normals};
    WriteMeshBlock(std::span<const GreedyListsView>(&part, 1), *dataArray, *boundsValues);
}

}  // namespace Frangor::Meshing

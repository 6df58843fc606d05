#include "voxel/jobs/MeshJob.h"

#include <algorithm>
#include <cfloat>
#include <cstdint>
#include <cstring>
#include <glm/common.hpp>
#include <type_traits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Frangor::Meshing {
namespace {

void CopyColors(const engine::NativeList<glm::vec4>& from, glm::vec4* to) {
    std::copy(from.begin(), from.end(), to);
}

// Per axis, the first strictly smaller (larger) value wins, one position after the other.
void SequentialBounds(const std::vector<glm::vec3>& positions, glm::vec3& min, glm::vec3& max) {
    min = glm::vec3(FLT_MAX);
    max = glm::vec3(-FLT_MAX);
    for (const glm::vec3& p : positions) {
        for (int a = 0; a < 3; ++a) {
            if (p[a] < min[a]) min[a] = p[a];
            if (p[a] > max[a]) max[a] = p[a];
        }
    }
}

void Bounds(const std::vector<glm::vec3>& positions, glm::vec3& min, glm::vec3& max) {
#if defined(__SSE2__)
    // Four positions are three registers of x y z x | y z x y | z x y z. Minimum and maximum do
    // not depend on the order of the values, except that +0 and -0 compare equal: a bound of zero
    // is recomputed the sequential way.
    const std::size_t count = positions.size();
    const float* f = &positions[0].x;
    __m128 min0 = _mm_set1_ps(FLT_MAX), min1 = min0, min2 = min0;
    __m128 max0 = _mm_set1_ps(-FLT_MAX), max1 = max0, max2 = max0;
    std::size_t i = 0;
    for (; i + 4 <= count; i += 4, f += 12) {
        const __m128 a = _mm_loadu_ps(f), b = _mm_loadu_ps(f + 4), c = _mm_loadu_ps(f + 8);
        min0 = _mm_min_ps(min0, a);
        min1 = _mm_min_ps(min1, b);
        min2 = _mm_min_ps(min2, c);
        max0 = _mm_max_ps(max0, a);
        max1 = _mm_max_ps(max1, b);
        max2 = _mm_max_ps(max2, c);
    }
    float lo[12], hi[12];
    _mm_storeu_ps(lo, min0);
    _mm_storeu_ps(lo + 4, min1);
    _mm_storeu_ps(lo + 8, min2);
    _mm_storeu_ps(hi, max0);
    _mm_storeu_ps(hi + 4, max1);
    _mm_storeu_ps(hi + 8, max2);
    for (int a = 0; a < 3; ++a) {
        min[a] = std::min({lo[a], lo[a + 3], lo[a + 6], lo[a + 9]});
        max[a] = std::max({hi[a], hi[a + 3], hi[a + 6], hi[a + 9]});
    }
    for (; i < count; ++i) {
        min = glm::min(min, positions[i]);
        max = glm::max(max, positions[i]);
    }
    for (int a = 0; a < 3; ++a) {
        if (min[a] == 0.0f || max[a] == 0.0f) {
            SequentialBounds(positions, min, max);
            return;
        }
    }
#else
    SequentialBounds(positions, min, max);
#endif
}

// Index format, indices and bounds; the three streams are already in `block`.
void FinishBlock(std::span<const GreedyListsView> parts, engine::MeshData& block,
                 engine::NativeArray<glm::vec3>& boundsValues) {
    const std::size_t vertexCount = block.positions.size();
    std::size_t indexCount = 0;
    for (const GreedyListsView& part : parts)
        indexCount += part.tris->Length();

    const auto writeIndices = [&parts](auto* out) {
        using Index = std::remove_pointer_t<decltype(out)>;
        int offset = 0;
        for (const GreedyListsView& part : parts) {
            const int* in = part.tris->Data();
            const std::size_t n = part.tris->Length();
            for (std::size_t i = 0; i < n; ++i)
                out[i] = static_cast<Index>(in[i] + offset);
            out += n;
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
    glm::vec3 min, max;
    Bounds(block.positions, min, max);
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
    const GreedyListsView part{vert, tris, colors, normals};
    FinishBlock(std::span<const GreedyListsView>(&part, 1), block, *boundsValues);
}

}  // namespace Frangor::Meshing

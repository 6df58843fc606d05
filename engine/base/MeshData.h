#pragma once
// A writable mesh block: three vertex streams (position and normal as float3, colour as float4),
// one index list of 16- or 32-bit indices forming triangles, one sub-mesh, and explicit bounds.
// Voxel meshers write it on a worker; the renderer uploads it and the physics layer bakes
// colliders from it. `id` changes whenever the content is replaced, so a cached upload or a baked
// shape can tell it is stale. Code that fills a block gives it NewMeshId(): ids are keys of the
// renderer's uploads and of baked collision shapes, so two live meshes must never share one.

#include <atomic>
#include <cstdint>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <vector>

namespace engine {

enum class IndexFormat : std::uint8_t { UInt16, UInt32 };

struct Bounds {
    glm::vec3 center{0.0f};
    glm::vec3 size{0.0f};  ///< full extent (not half)

    bool operator==(const Bounds&) const = default;
};

/// A run-wide unique mesh id, from any thread. Starts above 2^32 so that it never meets the small
/// ids hand-made meshes are given.
inline std::uint64_t NewMeshId() {
    static std::atomic<std::uint64_t> next{std::uint64_t{1} << 32};
    return next.fetch_add(1, std::memory_order_relaxed);
}

struct MeshData {
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;
    std::vector<glm::vec4> colors;
    IndexFormat indexFormat = IndexFormat::UInt16;
    std::vector<std::uint16_t> indices16;  ///< used when indexFormat is UInt16
    std::vector<std::uint32_t> indices32;  ///< used when indexFormat is UInt32
    Bounds bounds;
    std::uint64_t id = 0;

    std::size_t VertexCount() const { return positions.size(); }
    std::size_t IndexCount() const {
        return indexFormat == IndexFormat::UInt16 ? indices16.size() : indices32.size();
    }
    std::uint32_t Index(std::size_t i) const {
        return indexFormat == IndexFormat::UInt16 ? indices16[i] : indices32[i];
    }
    void Clear() {
        positions.clear();
        normals.clear();
        colors.clear();
        indices16.clear();
        indices32.clear();
        bounds = {};
    }
};

}  // namespace engine

/*
 * Expands each box into six separate quads and tracks the box around them all for the mesh bounds.
 * No vertices are shared, since each face needs its own normal.
 */
#include "engine/render/BoxMesh.h"

#include <glm/common.hpp>

namespace engine {

MeshData MakeBoxMesh(std::span<const Box> boxes, std::uint64_t id) {
    struct Face {
        glm::vec3 n, u, v;  // u x v == n
    };
    // Every component is 0 or ±1, so multiplying by the half extents picks one axis. For a box
    // from 0 to (2, 4, 6), the +X face has centre (2, 2, 3), u (0, 2, 0) and v (0, 0, 3), so its
    // first corner is (2, 0, 0).
    static const Face kFaces[6] = {
        {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}}, {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
        {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}}, {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}},
        {{0, 0, -1}, {0, 1, 0}, {1, 0, 0}}, {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},
    };
    MeshData mesh;
    mesh.id = id;
    const std::size_t vertexCount = boxes.size() * 24;
    // 2730 boxes give 65520 vertices and stay 16-bit; 2731 give 65544 and need 32-bit.
    mesh.indexFormat = vertexCount > 65535 ? IndexFormat::UInt32 : IndexFormat::UInt16;
    mesh.positions.reserve(vertexCount);
    mesh.normals.reserve(vertexCount);
    mesh.colors.reserve(vertexCount);
    glm::vec3 lo(0.0f), hi(0.0f);
    for (const Box& box : boxes) {
        const glm::vec3 c = (box.min + box.max) * 0.5f;
        const glm::vec3 h = (box.max - box.min) * 0.5f;
        for (const Face& f : kFaces) {
            const auto base = static_cast<std::uint32_t>(mesh.positions.size());
            const glm::vec3 fc = c + f.n * h;
            const glm::vec3 u = f.u * h, v = f.v * h;
            for (const glm::vec3& p : {fc - u - v, fc + u - v, fc + u + v, fc - u + v}) {
                mesh.positions.push_back(p);
                mesh.normals.push_back(f.n);
                mesh.colors.emplace_back(box.color.r, box.color.g, box.color.b, box.color.a);
            }
            for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) {
                if (mesh.indexFormat == IndexFormat::UInt16)
                    mesh.indices16.push_back(static_cast<std::uint16_t>(base + i));
                else
                    mesh.indices32.push_back(base + i);
            }
        }
        // The first box replaces the zero start, which would otherwise pull the origin into the
        // bounds. An empty span leaves zero-size bounds at the origin.
        lo = &box == boxes.data() ? box.min : glm::min(lo, box.min);
        hi = &box == boxes.data() ? box.max : glm::max(hi, box.max);
    }
    mesh.bounds = {(lo + hi) * 0.5f, hi - lo};
    return mesh;
}

}  // namespace engine

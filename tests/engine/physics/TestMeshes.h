#pragma once
// Meshes for physics tests and benchmarks: flat quads and boxes written into MeshData the way
// the voxel meshers write them (quads of two triangles, 32-bit indices).

#include <algorithm>
#include <cstdint>
#include <glm/vec3.hpp>

#include "engine/base/MeshData.h"

namespace engine::testing {

/// Appends the quad a, b, c, d (counter-clockwise seen from the front).
inline void AddQuad(MeshData& mesh, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d) {
    const auto base = static_cast<std::uint32_t>(mesh.positions.size());
    for (glm::vec3 p : {a, b, c, d})
        mesh.positions.push_back(p);
    for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u})
        mesh.indices32.push_back(base + i);
}

/// A square floor of side `size` centred on (cx, height, cz), facing up.
inline MeshData FloorMesh(float height, float size, std::uint64_t id, float cx = 0.0f,
                          float cz = 0.0f) {
    MeshData mesh;
    mesh.indexFormat = IndexFormat::UInt32;
    const float h = size * 0.5f;
    AddQuad(mesh, {cx - h, height, cz - h}, {cx - h, height, cz + h}, {cx + h, height, cz + h},
            {cx + h, height, cz - h});
    mesh.id = id;
    return mesh;
}

/// The six faces of an axis-aligned box from lo to hi.
inline void AddBox(MeshData& m, glm::vec3 lo, glm::vec3 hi) {
    AddQuad(m, {lo.x, hi.y, lo.z}, {lo.x, hi.y, hi.z}, {hi.x, hi.y, hi.z},
            {hi.x, hi.y, lo.z});  // top
    AddQuad(m, {lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {hi.x, lo.y, hi.z},
            {lo.x, lo.y, hi.z});  // bottom
    AddQuad(m, {lo.x, lo.y, hi.z}, {hi.x, lo.y, hi.z}, {hi.x, hi.y, hi.z},
            {lo.x, hi.y, hi.z});  // +z
    AddQuad(m, {lo.x, lo.y, lo.z}, {lo.x, hi.y, lo.z}, {hi.x, hi.y, lo.z},
            {hi.x, lo.y, lo.z});  // -z
    AddQuad(m, {hi.x, lo.y, lo.z}, {hi.x, hi.y, lo.z}, {hi.x, hi.y, hi.z},
            {hi.x, lo.y, hi.z});  // +x
    AddQuad(m, {lo.x, lo.y, lo.z}, {lo.x, lo.y, hi.z}, {lo.x, hi.y, hi.z},
            {lo.x, hi.y, lo.z});  // -x
}

/// A stepped, many-quad block like a greedy voxel mesh of a `nx` × `ny` × `nz` building: one box
/// per column of `column` × `column` cells, with heights that vary from column to column.
inline MeshData BuildingMesh(int nx, int ny, int nz, int column, std::uint64_t id) {
    MeshData mesh;
    mesh.indexFormat = IndexFormat::UInt32;
    for (int x = 0; x < nx; x += column) {
        for (int z = 0; z < nz; z += column) {
            const int h = ny - ((x * 7 + z * 13) / column) % (ny / 4 + 1);
            AddBox(mesh, glm::vec3(float(x), 0.0f, float(z)),
                   glm::vec3(float(std::min(x + column, nx)), float(h),
                             float(std::min(z + column, nz))));
        }
    }
    mesh.id = id;
    return mesh;
}

}  // namespace engine::testing

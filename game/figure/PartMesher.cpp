/*
 * Copies the voxels into a dense grid, then walks its cells and emits a quad wherever the
 * neighbouring cell is empty or outside the model. All grid work stays in file axes; toFigure
 * alone applies the anchor, the scale and the swap of y and z to positions. Quads share no
 * vertices, which lets each keep a flat normal and its own cell's colour. Index width and bounds
 * are settled last, once the vertices are known.
 */
#include "game/figure/PartMesher.h"

#include <glm/common.hpp>
#include <vector>

namespace game {

engine::MeshData MeshPart(const Frangor::VoxModel& model, glm::vec3 anchor, float cell,
                          std::uint64_t id) {
    engine::MeshData mesh;
    mesh.id = id;
    const int sx = static_cast<int>(model.Size.x), sy = static_cast<int>(model.Size.y),
              sz = static_cast<int>(model.Size.z);
    // The early return still carries the id, with no vertices or indices.
    if (sx <= 0 || sy <= 0 || sz <= 0) return mesh;
    // Colour index + 1 per cell; 0 is empty.
    std::vector<int> grid(static_cast<std::size_t>(sx) * sy * sz, 0);
    const auto at = [&](int x, int y, int z) -> int& {
        // x runs fastest, then y, then z. In a 7x7x7 model cell (2, 1, 3) is at (3 * 7 + 1) * 7 +
        // 2 = 156.
        return grid[(static_cast<std::size_t>(z) * sy + y) * sx + x];
    };
    const auto solid = [&](int x, int y, int z) {
        // The range tests must come before at(), which does not check. Cells outside count as
        // empty, so the model's border faces are drawn.
        return x >= 0 && y >= 0 && z >= 0 && x < sx && y < sy && z < sz && at(x, y, z) != 0;
    };
    for (std::size_t i = 0; i < model.Voxels.size(); ++i) {
        const glm::vec3 p = model.Voxels[i].Position;
        const int x = static_cast<int>(p.x), y = static_cast<int>(p.y), z = static_cast<int>(p.z);
        // Voxels outside the stated size are dropped; of two in the same cell the later one wins.
        if (x >= 0 && y >= 0 && z >= 0 && x < sx && y < sy && z < sz)
            at(x, y, z) = static_cast<int>(i) + 1;
    }

    // Faces in file axes: the step to the neighbour, and two edges whose cross product points
    // inwards there; the mirror onto the figure's axes turns it outwards, the winding the
    // renderer takes as the front (as BoxMesh makes it).
    struct Face {
        glm::ivec3 step;
        glm::vec3 corner, u, v;
    };
    // Example, the +x face: u (0, 0, 1) cross v (0, 1, 0) is (-1, 0, 0), inwards. With y and z
    // swapped the edges become (0, 1, 0) and (0, 0, 1), whose product is (1, 0, 0), outwards.
    static const Face kFaces[6] = {
        {{-1, 0, 0}, {0, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {{1, 0, 0}, {1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
        {{0, -1, 0}, {0, 0, 0}, {0, 0, 1}, {1, 0, 0}}, {{0, 1, 0}, {0, 1, 0}, {1, 0, 0}, {0, 0, 1}},
        {{0, 0, -1}, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 0, 1}, {0, 0, 1}, {0, 1, 0}, {1, 0, 0}},
    };
    // Anchor (0.5, 0.5, 0) on an 8x4x8 part gives (4, 2, 0). With cell 0.08 the file corner (8, 4,
    // 8) then lands at figure (0.32, 0.64, 0.16).
    const glm::vec3 origin = anchor * glm::vec3(sx, sy, sz);
    // File (x, y, z) to figure (x, z, y).
    const auto toFigure = [&](glm::vec3 f) {
        const glm::vec3 d = (f - origin) * cell;
        return glm::vec3(d.x, d.z, d.y);
    };
    // Starts inverted so that the first corner replaces both.
    glm::vec3 lo(1e30f), hi(-1e30f);
    std::vector<std::uint32_t> indices;
    for (int z = 0; z < sz; ++z) {
        for (int y = 0; y < sy; ++y) {
            for (int x = 0; x < sx; ++x) {
                const int c = at(x, y, z);
                if (c == 0) continue;
                const Frangor::VoxColor col = model.Voxels[static_cast<std::size_t>(c - 1)].Color;
                const glm::vec4 colour(col.r / 255.0f, col.g / 255.0f, col.b / 255.0f, 1.0f);
                for (const Face& f : kFaces) {
                    if (solid(x + f.step.x, y + f.step.y, z + f.step.z)) continue;
                    const glm::vec3 base = glm::vec3(x, y, z) + f.corner;
                    // The same axis swap as toFigure, without offset or scale, so the normal keeps
                    // length 1.
                    const glm::vec3 n(f.step.x, f.step.z, f.step.y);
                    const auto first = static_cast<std::uint32_t>(mesh.positions.size());
                    for (const glm::vec3 corner :
                         {base, base + f.u, base + f.u + f.v, base + f.v}) {
                        const glm::vec3 p = toFigure(corner);
                        mesh.positions.push_back(p);
                        mesh.normals.push_back(n);
                        mesh.colors.push_back(colour);
                        lo = glm::min(lo, p);
                        hi = glm::max(hi, p);
                    }
                    // Two triangles across the diagonal 0-2, both in the winding of the corner
                    // loop.
                    for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u})
                        indices.push_back(first + i);
                }
            }
        }
    }
    // With 65535 vertices the highest index is 65534, which still fits 16 bits.
    if (mesh.positions.size() > 65535) {
        mesh.indexFormat = engine::IndexFormat::UInt32;
        mesh.indices32 = std::move(indices);
    } else {
        mesh.indices16.assign(indices.begin(), indices.end());
    }
    // Centre and full size, not half extents. Without vertices lo and hi still hold their start
    // values, hence the test.
    if (!mesh.positions.empty()) mesh.bounds = {(lo + hi) * 0.5f, hi - lo};
    return mesh;
}

}  // namespace game

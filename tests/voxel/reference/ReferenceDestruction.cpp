/*
 * Picks the cells of a voxel grid that lie within a sphere, an axis-aligned cube or a thick line
 * segment. Each walk turns the flat index into a cell position and measures it against the shape
 * in cell units; a cell exactly on the boundary counts as inside.
 */
#include "tests/voxel/reference/ReferenceDestruction.h"

#include <cmath>

namespace Frangor::Reference {

namespace {

// x runs fastest, then y, then z: with l = (4, 3), index 17 is cell (1, 1, 1). No z length is
// needed, since the caller's cellCount bounds it.
glm::vec3 To3D(int i, glm::ivec2 l) {
    return glm::vec3(static_cast<float>(i % l.x), static_cast<float>((i % (l.x * l.y)) / l.x),
                     static_cast<float>(i / (l.x * l.y)));
}

float Dot(glm::vec3 a, glm::vec3 b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

}  // namespace

std::vector<int> SphereCells(int cellCount, glm::ivec2 indexLength, glm::vec3 t, float radiusSqr) {
    std::vector<int> out;
    for (int i = 0; i < cellCount; ++i) {
        const glm::vec3 p = To3D(i, indexLength);
        if ((p.x - t.x) * (p.x - t.x) + (p.y - t.y) * (p.y - t.y) + (p.z - t.z) * (p.z - t.z) <=
            radiusSqr) {
            out.push_back(i);
        }
    }
    return out;
}

std::vector<int> CubeCells(int cellCount, glm::ivec2 indexLength, glm::vec3 t, float halfExtend) {
    std::vector<int> out;
    for (int i = 0; i < cellCount; ++i) {
        const glm::vec3 p = To3D(i, indexLength);
        if (std::fabs(p.x - t.x) <= halfExtend && std::fabs(p.y - t.y) <= halfExtend &&
            std::fabs(p.z - t.z) <= halfExtend) {
            out.push_back(i);
        }
    }
    return out;
}

std::vector<int> LineCells(int cellCount, glm::ivec2 indexLength, glm::vec3 start, glm::vec3 end,
                           float radiusSqr) {
    std::vector<int> out;
    for (int i = 0; i < cellCount; ++i) {
        const glm::vec3 point = To3D(i, indexLength);
        const glm::vec3 d = end - start;
        // d · d of 0: the quotient is undefined and s becomes 1.
        float s = 1.0f;
        if (Dot(d, d) != 0.0f) {
            // Projects the point onto the segment as a fraction of its length. From (0,0,0) to
            // (4,0,0), point (6,0,0) gives 1.5, is clamped to 1 and lies 2 from the end, so the
            // ends are round.
            s = Dot(point - start, d) / Dot(d, d);
            if (s < 0.0f) s = 0.0f;
            if (s > 1.0f) s = 1.0f;
        }
        const glm::vec3 closest = start + d * s;
        if (Dot(point - closest, point - closest) <= radiusSqr) out.push_back(i);
    }
    return out;
}

}  // namespace Frangor::Reference

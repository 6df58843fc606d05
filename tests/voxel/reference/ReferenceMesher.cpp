/*
 * Turns a voxel grid into mesh data in two stages. Sweep walks the grid axis by axis and plane by
 * plane, notes the visible faces of a plane in a mask, merges equal neighbours into rectangles and
 * appends each rectangle to the shared lists as four vertices and six indices. The mesh stage then
 * copies those lists into streams, picks the index width and measures the bounds. ReferenceMesh
 * joins the two and stops early when the sweep found no face.
 */
#include "tests/voxel/reference/ReferenceMesher.h"

#include <algorithm>
#include <cfloat>
#include <cstdint>

#include "voxel/Voxel.h"

namespace Frangor::Reference {
namespace {

// The state of one sweep. vertIndex runs on across planes and axes and must stay equal to the
// number of vertices pushed, since the indices are built from it. data and out are references and
// must outlive the sweep.
struct Sweep {
    const VoxelData& data;
    float targetSize;
    GreedyLists& out;
    int vertIndex = 0;

    Voxel Vox(glm::ivec3 p) const {
        const glm::ivec3 size = data.length;
        return data.voxels[static_cast<std::size_t>(p.x + size.x * (p.y + size.y * p.z))];
    }

    // m.normal picks the facing: 2 gives s = -1 and a normal along +q, 1 gives s = 1 and a normal
    // along -q. The same s turns the winding to match: s = 1 yields v, v+1, v+3, v+3, v+2, v, and
    // s = -1 yields v, v+3, v+1, v+3, v, v+2.
    void EmitQuad(glm::vec3 bl, glm::vec3 br, glm::vec3 tl, glm::vec3 tr, Voxel m, glm::ivec3 q) {
        const int s = m.normal == 2 ? -1 : m.normal;
        const int v = vertIndex;
        out.triangles.push_back(v);
        out.triangles.push_back(v - s + 2);
        out.triangles.push_back(v + s + 2);
        out.triangles.push_back(v + 3);
        out.triangles.push_back(v + s + 1);
        out.triangles.push_back(v - s + 1);
        out.vertices.push_back(bl * targetSize);
        out.vertices.push_back(br * targetSize);
        out.vertices.push_back(tl * targetSize);
        out.vertices.push_back(tr * targetSize);
        vertIndex += 4;
        for (int k = 0; k < 4; ++k)
            out.colors.push_back(data.palette[m.color]);
        const glm::vec3 normal(q * (-s));
        for (int k = 0; k < 4; ++k)
            out.normals.push_back(normal);
    }

    void Run(int startD, int endD) {
        const glm::ivec3 size = data.length;
        const int maxSide = std::max({size.x, size.y, size.z});
        std::vector<Voxel> mask(static_cast<std::size_t>(maxSide) *
                                static_cast<std::size_t>(maxSide));
        for (int d = startD; d < endD; ++d) {
            // u and v follow d cyclically (d = 1 gives u = 2, v = 0), so u cross v points along
            // +d, which the winding in EmitQuad relies on.
            const int u = (d + 1) % 3;
            const int v = (d + 2) % 3;
            glm::ivec3 q(0);
            q[d] = 1;
            glm::ivec3 x(0);
            // Starting one layer before the grid compares layer 0 with emptyVoxel, so the near
            // boundary gets its faces; the last pass does the same for the far boundary.
            x[d] = -1;
            while (x[d] < size[d]) {
                int n = 0;
                for (x[v] = 0; x[v] < size[v]; ++x[v]) {
                    for (x[u] = 0; x[u] < size[u]; ++x[u]) {
                        const Voxel a = x[d] >= 0 ? Vox(x) : emptyVoxel;
                        const Voxel b = x[d] < size[d] - 1 ? Vox(x + q) : emptyVoxel;
                        Voxel entry;
                        // A face exists only between a solid and an empty cell. Mask entries stay
                        // inactive and carry the face in normal: 0 for none, 2 when the solid cell
                        // is on the low side, 1 when it is on the high side.
                        if (a.active == b.active) {
                            entry = Voxel(0, false);
                        } else if (a.active) {
                            entry = Voxel(a.color, false);
                            entry.normal = 2;
                        } else {
                            entry = Voxel(b.color, false);
                            entry.normal = 1;
                        }
                        mask[static_cast<std::size_t>(n)] = entry;
                        n += 1;
                    }
                }
                // Step before emitting, because the corners below are taken at x[d] - 0.5. A
                // single cell at 0 then gets its two planes at -0.5 and 0.5, with the cell centre
                // on the integer coordinate.
                x[d] += 1;
                n = 0;
                for (int j = 0; j < size[v]; ++j) {
                    for (int i = 0; i < size[u];) {
                        const Voxel m = mask[static_cast<std::size_t>(n)];
                        if (m.active || m.normal != 0) {
                            int w = 1;
                            while (i + w < size[u] &&
                                   mask[static_cast<std::size_t>(n + w)].Equals(m)) {
                                w += 1;
                            }
                            int h = 1;
                            bool done = false;
                            // Growth goes by whole rows of w cells, and one mismatch ends it, as
                            // the quad must stay a rectangle. With size[u] = 4, n = 1 and w = 2,
                            // the row at h = 1 is read at indices 5 and 6.
                            while (j + h < size[v]) {
                                for (int k = 0; k < w; ++k) {
                                    const Voxel other =
                                        mask[static_cast<std::size_t>(n + k + h * size[u])];
                                    if (other.active || !other.Equals(m)) {
                                        done = true;
                                        break;
                                    }
                                }
                                if (done) break;
                                h += 1;
                            }
                            x[u] = i;
                            x[v] = j;
                            glm::ivec3 du(0);
                            du[u] = w;
                            glm::ivec3 dv(0);
                            dv[v] = h;
                            const glm::vec3 bl = glm::vec3(x) - glm::vec3(0.5f);
                            const glm::vec3 br = bl + glm::vec3(dv);
                            const glm::vec3 tl = bl + glm::vec3(du);
                            const glm::vec3 tr = bl + glm::vec3(du) + glm::vec3(dv);
                            EmitQuad(bl, br, tl, tr, m, q);
                            // Wipe the merged cells, or the later rows of this mask would emit
                            // them again.
                            for (int l = 0; l < h; ++l) {
                                for (int k = 0; k < w; ++k) {
                                    mask[static_cast<std::size_t>(n + k + l * size[u])] =
                                        Voxel(0, false);
                                }
                            }
                            i += w;
                            n += w;
                        } else {
                            i += 1;
                            n += 1;
                        }
                    }
                }
            }
        }
    }
};

}  // namespace

// Indices start at 0 in every call, so lists swept for separate axis ranges can't be joined
// without shifting the triangles.
GreedyLists ReferenceGreedySweep(const VoxelData& data, float targetSize, int startD, int endD) {
    GreedyLists lists;
    Sweep sweep{data, targetSize, lists};
    sweep.Run(startD, endD);
    return lists;
}

engine::MeshData ReferenceMeshStage(const GreedyLists& lists) {
    engine::MeshData mesh;
    for (const glm::vec3& p : lists.vertices)
        mesh.positions.push_back(p);
    for (const glm::vec3& n : lists.normals)
        mesh.normals.push_back(n);
    for (const engine::Color& c : lists.colors)
        mesh.colors.push_back({c.r, c.g, c.b, c.a});
    const std::size_t vertexCount = mesh.positions.size();
    // Below the limit the highest index is 64999, so the narrowing cast loses nothing. 16249 quads
    // (64996 vertices) stay 16-bit; one more makes 65000 and switches to 32-bit.
    if (vertexCount < 65000) {
        mesh.indexFormat = engine::IndexFormat::UInt16;
        for (int index : lists.triangles)
            mesh.indices16.push_back(static_cast<std::uint16_t>(index));
    } else {
        mesh.indexFormat = engine::IndexFormat::UInt32;
        for (int index : lists.triangles)
            mesh.indices32.push_back(static_cast<std::uint32_t>(index));
    }
    // The inverted start values make the first position set both corners, so the bounds need at
    // least one vertex.
    glm::vec3 min(FLT_MAX);
    glm::vec3 max(-FLT_MAX);
    for (const glm::vec3& p : mesh.positions) {
        for (int a = 0; a < 3; ++a) {
            if (p[a] < min[a]) min[a] = p[a];
            if (p[a] > max[a]) max[a] = p[a];
        }
    }
    mesh.bounds.center = min + (max - min) * 0.5f;
    mesh.bounds.size = max - min;
    return mesh;
}

engine::MeshData ReferenceMesh(const VoxelData& data, float targetSize) {
    const GreedyLists lists = ReferenceGreedySweep(data, targetSize);
    // Without vertices the bounds loop would leave its start values in place, so the mesh stage is
    // skipped.
    if (lists.vertices.empty()) return engine::MeshData{};
    return ReferenceMeshStage(lists);
}

}  // namespace Frangor::Reference

#pragma once
// A plain bit-column greedy mesher for 64-cell chunks, kept in the bench as the yardstick for the
// production mesher: one 64-bit word per column of solid bits along each axis, the faces of a
// column found with one shift and one AND-NOT, the faces sorted into one 64 × 64 bit plane per
// direction, layer and colour, and the planes merged into rectangles by bit runs. It writes one
// packed 64-bit quad per rectangle (position, size, colour) and nothing else: no vertex stream,
// no normals, no indices. The column build reads the grid's 3-byte cells, as a mesher fed by our
// grids must.

#include <cstdint>
#include <vector>

#include "voxel/VoxelData.h"

namespace Frangor::BenchSupport {

class BitColumnMesher {
public:
    static constexpr int kSide = 64;

    /// Sized for grids of at most 64 cells a side and `colors` palette entries.
    explicit BitColumnMesher(int colors);

    /// Meshes `grid` (each side at most 64); the quads of face direction f (0 −x, 1 +x, 2 −y,
    /// 3 +y, 4 −z, 5 +z) are in Quads(f) afterwards. Allocates nothing once warm.
    void Mesh(const VoxelData& grid);
    const std::vector<std::uint64_t>& Quads(int direction) const { return quads_[direction]; }
    std::size_t QuadCount() const;

private:
    int colors_;
    // columns_[a][q * 64 + p]: bit t = cell at coordinate t along axis a, (p, q) the other two.
    std::vector<std::uint64_t> columns_[3];
    // planes_[(colour * 64 + layer) * 64 + row] of one direction at a time.
    std::vector<std::uint64_t> planes_;
    std::vector<std::uint8_t> used_;  ///< per (colour, layer): the plane has a bit set
    std::vector<std::uint64_t> quads_[6];
};

}  // namespace Frangor::BenchSupport

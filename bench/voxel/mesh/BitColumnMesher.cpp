/*
 * Turns a voxel grid into packed rectangles, one list per face direction. Mesh first records solid
 * cells as bits in three sets of 64-bit columns, then handles each axis and side in turn: shifts
 * expose the faces, which are spread over planes by colour and layer and merged into quads. The
 * planes and their used flags are shared scratch for all six directions, so each direction must be
 * merged before the next one is filled.
 */
#include "bench/voxel/mesh/BitColumnMesher.h"

#include <algorithm>
#include <bit>

namespace Frangor::BenchSupport {

namespace {

constexpr int kSide = BitColumnMesher::kSide;

// Six bits hold a coordinate of 0 to 63, but w and h reach 64 and take seven each, which puts h at
// bit 25 and the colour at bit 32.
std::uint64_t Packed(int layer, int p, int q, int w, int h, int color) {
    return static_cast<std::uint64_t>(layer) | static_cast<std::uint64_t>(p) << 6 |
           static_cast<std::uint64_t>(q) << 12 | static_cast<std::uint64_t>(w) << 18 |
           static_cast<std::uint64_t>(h) << 25 | static_cast<std::uint64_t>(color) << 32;
}

}  // namespace

// At least one colour is kept, so the clamp to colors_ - 1 in Mesh cannot go negative.
BitColumnMesher::BitColumnMesher(int colors) : colors_(std::max(colors, 1)) {
    for (auto& columns : columns_)
        columns.assign(kSide * kSide, 0);
    planes_.assign(static_cast<std::size_t>(colors_) * kSide * kSide, 0);
    used_.assign(static_cast<std::size_t>(colors_) * kSide, 0);
    // A 64-cell column shows at most 32 faces towards one side, so half the cell count bounds a
    // direction's quads.
    for (auto& quads : quads_)
        quads.reserve(kSide * kSide * kSide / 2);
}

std::size_t BitColumnMesher::QuadCount() const {
    std::size_t n = 0;
    for (const auto& quads : quads_)
        n += quads.size();
    return n;
}

void BitColumnMesher::Mesh(const VoxelData& grid) {
    const glm::ivec3 size = grid.length;
    const Voxel* cells = grid.voxels.Data();
    for (auto& columns : columns_)
        std::fill(columns.begin(), columns.end(), 0);
    for (auto& quads : quads_)
        quads.clear();

    // Column build: every solid cell sets its bit in the three columns through it.
    std::uint64_t* colX = columns_[0].data();
    std::uint64_t* colY = columns_[1].data();
    std::uint64_t* colZ = columns_[2].data();
    for (int z = 0; z < size.z; ++z) {
        for (int y = 0; y < size.y; ++y) {
            const Voxel* row = cells + static_cast<std::size_t>(size.x) * (y + size.y * z);
            for (int x = 0; x < size.x; ++x) {
                if (!row[x].active) continue;
                colX[z * kSide + y] |= std::uint64_t{1} << x;
                colY[z * kSide + x] |= std::uint64_t{1} << y;
                colZ[y * kSide + x] |= std::uint64_t{1} << z;
            }
        }
    }

    const std::size_t stride[3] = {1, static_cast<std::size_t>(size.x),
                                   static_cast<std::size_t>(size.x) * size.y};
    for (int a = 0; a < 3; ++a) {
        // (p, q) are the other two axes in ascending order.
        const int pa = a == 0 ? 1 : 0;
        const int qa = a == 2 ? 1 : 2;
        const std::uint64_t* columns = columns_[a].data();
        for (int side = 0; side < 2; ++side) {
            // The merge empties the planes but leaves these flags set.
            std::fill(used_.begin(), used_.end(), 0);
            // Face masks of every column, sorted into the planes of their colour and layer.
            for (int q = 0; q < size[qa]; ++q) {
                for (int p = 0; p < size[pa]; ++p) {
                    const std::uint64_t c = columns[q * kSide + p];
                    // For c = 0110, side 0 gives 0010 and side 1 gives 0100. The shifts bring in
                    // zeros, so solid cells at the grid border keep their outer face.
                    std::uint64_t faces = side == 0 ? c & ~(c << 1) : c & ~(c >> 1);
                    const std::size_t base = p * stride[pa] + q * stride[qa];
                    while (faces != 0) {
                        const int t = std::countr_zero(faces);
                        faces &= faces - 1;
                        // Colours past the last plane share it, which keeps the plane index in
                        // range.
                        const int color =
                            std::min<int>(cells[base + t * stride[a]].color, colors_ - 1);
                        const std::size_t plane = static_cast<std::size_t>(color) * kSide + t;
                        planes_[plane * kSide + q] |= std::uint64_t{1} << p;
                        used_[plane] = 1;
                    }
                }
            }
            // Greedy merge by bit runs; it clears every bit it covers, so the planes are empty
            // again for the next direction.
            std::vector<std::uint64_t>& out = quads_[2 * a + side];
            for (std::size_t plane = 0; plane < used_.size(); ++plane) {
                if (used_[plane] == 0) continue;
                std::uint64_t* rows = planes_.data() + plane * kSide;
                const int color = static_cast<int>(plane / kSide);
                const int layer = static_cast<int>(plane % kSide);
                for (int q = 0; q < kSide; ++q) {
                    while (rows[q] != 0) {
                        const int p = std::countr_zero(rows[q]);
                        // Length of the run of ones from p: row 11100 has p = 2 and w = 3. A full
                        // row gives 64.
                        const int w = std::countr_zero(~(rows[q] >> p));
                        // Shifting a 64-bit value by 64 is undefined, hence the separate full-row
                        // case.
                        const std::uint64_t run =
                            (w == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << w) - 1) << p;
                        rows[q] &= ~run;
                        int h = 1;
                        // A row joins only if it holds the whole run; its other bits stay for
                        // later quads. The bound is tested first, so growth stops at this plane's
                        // last row.
                        while (q + h < kSide && (rows[q + h] & run) == run) {
                            rows[q + h] &= ~run;
                            ++h;
                        }
                        out.push_back(Packed(layer, p, q, w, h, color));
                    }
                }
            }
        }
    }
}

}  // namespace Frangor::BenchSupport

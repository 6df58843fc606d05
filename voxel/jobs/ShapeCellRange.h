#pragma once
// Shared by the three shape jobs: the box of cells a shape can possibly contain, so a job tests
// only those instead of the whole grid. The box is widened by a margin so that float rounding
// in a cell test can never accept a cell outside it; the test itself still decides every cell.

#include <algorithm>
#include <cmath>
#include <glm/vec3.hpp>

namespace Frangor::Destruction::detail {

struct CellBox {
    glm::ivec3 first{0};
    glm::ivec3 last{-1};  ///< inclusive; `last < first` on an axis means the box is empty
    bool wholeGrid = false;
};

/// Cells of a grid with `size` cells (lx, ly, lz) that lie within `extent` of the axis-aligned
/// box [lo, hi]. Non-finite input gives the whole grid, so the cell test sees every cell.
inline CellBox CellsNear(glm::vec3 lo, glm::vec3 hi, double extent, glm::ivec3 size) {
    CellBox box;
    box.last = size - 1;
    if (!std::isfinite(extent) || !std::isfinite(lo.x) || !std::isfinite(lo.y) ||
        !std::isfinite(lo.z) || !std::isfinite(hi.x) || !std::isfinite(hi.y) ||
        !std::isfinite(hi.z)) {
        box.wholeGrid = true;
        return box;
    }
    for (int a = 0; a < 3; ++a) {
        const double from = static_cast<double>(lo[a]) - extent;
        const double to = static_cast<double>(hi[a]) + extent;
        const double margin = 2.0 + 1e-6 * (std::fabs(from) + std::fabs(to));
        const double f = std::max(0.0, std::floor(from - margin));
        const double l = std::min(static_cast<double>(size[a] - 1), std::ceil(to + margin));
        if (!(f <= l)) {
            box.last = box.first - 1;
            return box;
        }
        box.first[a] = static_cast<int>(f);
        box.last[a] = static_cast<int>(l);
    }
    return box;
}

}  // namespace Frangor::Destruction::detail

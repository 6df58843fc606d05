/*
 * Appends to outputIndex each cell whose centre lies in the ball, testing only the box that
 * CellsNear finds around it.
 */
#include "voxel/jobs/SphereDestructorJob.h"

#include <cmath>

#include "voxel/jobs/ShapeCellRange.h"

namespace Frangor::Destruction {

void SphereDestructorJob::Execute() {
    const int lx = indexLength.x;
    const int ly = indexLength.y;
    if (lx <= 0 || ly <= 0 || length <= 0) return;
    const int plane = lx * ly;
    // Rounds up so that a partly filled last layer is visited: length 10 with a plane of 4 gives 3
    // layers.
    const int lz = (length + plane - 1) / plane;
    // A negative getRadiusSqr makes the root NaN, which selects the whole grid, yet IsInside then
    // accepts no cell.
    const detail::CellBox box = detail::CellsNear(
        targetPoint, targetPoint, std::sqrt(static_cast<double>(getRadiusSqr)), {lx, ly, lz});
    const glm::ivec3 first = box.wholeGrid ? glm::ivec3(0) : box.first;
    const glm::ivec3 last = box.wholeGrid ? glm::ivec3(lx - 1, ly - 1, lz - 1) : box.last;
    // Only the box is visited; z, y, x ascending keeps the list in cell order.
    for (int z = first.z; z <= last.z; ++z) {
        for (int y = first.y; y <= last.y; ++y) {
            const int row = lx * (y + ly * z);
            for (int x = first.x; x <= last.x; ++x) {
                const int i = row + x;
                // Indices only rise, so no later cell can be in range.
                if (i >= length) return;
                const glm::vec3 p(static_cast<float>(x), static_cast<float>(y),
                                  static_cast<float>(z));
                if (IsInside(p, targetPoint, getRadiusSqr)) outputIndex->Add(i);
            }
        }
    }
}

}  // namespace Frangor::Destruction

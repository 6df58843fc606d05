#pragma once
// The common body of the three shape jobs (SphereDestructorJob, CubeDestructorJob,
// LineDestructorJob): list the indices of a grid's cells whose centres the shape contains, in
// ascending cell order, solid or not, visiting only the box of cells the shape can reach. A
// shape supplies Reach() (the box [lo, hi] and how far beyond it the shape extends) and
// Contains(cell centre), which decides every listed cell. Scheduled by VoxelDestructor.

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/jobs/JobSystem.h"
#include "engine/jobs/NativeArray.h"
#include "voxel/jobs/ShapeCellRange.h"

namespace Frangor::Destruction {

/// What a shape can reach: every point within `extent` of the box [lo, hi].
struct ShapeReach {
    glm::vec3 lo{0.0f};
    glm::vec3 hi{0.0f};
    double extent = 0.0;
};

template <typename Shape>
class ShapeJob : public engine::Job {
public:
    engine::NativeList<int>* outputIndex = nullptr;  ///< appended to, never cleared here
    glm::ivec2 indexLength{0};                       ///< length.x, length.y of the grid
    int length = 0;                                  ///< cell indices 0 … length − 1 are tested

    void Execute() final {
        const int lx = indexLength.x;
        const int ly = indexLength.y;
        if (lx <= 0 || ly <= 0 || length <= 0) return;
        const Shape& shape = static_cast<const Shape&>(*this);
        const int plane = lx * ly;
        const int lz = (length + plane - 1) / plane;
        const ShapeReach reach = shape.Reach();
        const detail::CellBox box =
            detail::CellsNear(reach.lo, reach.hi, reach.extent, {lx, ly, lz});
        const glm::ivec3 first = box.wholeGrid ? glm::ivec3(0) : box.first;
        const glm::ivec3 last = box.wholeGrid ? glm::ivec3(lx - 1, ly - 1, lz - 1) : box.last;
        // Only the box is visited; z, y, x ascending keeps the list in cell order.
        for (int z = first.z; z <= last.z; ++z) {
            for (int y = first.y; y <= last.y; ++y) {
                const int row = lx * (y + ly * z);
                for (int x = first.x; x <= last.x; ++x) {
                    const int i = row + x;
                    if (i >= length) return;
                    const glm::vec3 p(static_cast<float>(x), static_cast<float>(y),
                                      static_cast<float>(z));
                    if (shape.Contains(p)) outputIndex->Add(i);
                }
            }
        }
    }
};

}  // namespace Frangor::Destruction

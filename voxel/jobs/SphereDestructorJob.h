#pragma once
// Lists the cells of a grid whose centres lie in a ball (boundary included), in ascending cell
// order, solid or not (ShapeJob). Scheduled by VoxelDestructor; reads nothing of the grid but
// its size.

#include <cmath>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/jobs/JobSystem.h"
#include "engine/jobs/NativeArray.h"
#include "voxel/jobs/ShapeJob.h"

namespace Frangor::Destruction {

class SphereDestructorJob final : public ShapeJob<SphereDestructorJob> {
public:
    glm::vec3 targetPoint{0.0f};
    float getRadiusSqr = 0.0f;

    /// The cell test: squared distance of the cell centre `p` from `t` at most `radiusSqr`.
    static bool IsInside(glm::vec3 p, glm::vec3 t, float radiusSqr) {
        const float dx = p.x - t.x;
        const float dy = p.y - t.y;
        const float dz = p.z - t.z;
        return dx * dx + dy * dy + dz * dz <= radiusSqr;
    }

    ShapeReach Reach() const {
        return {targetPoint, targetPoint, std::sqrt(static_cast<double>(getRadiusSqr))};
    }
    bool Contains(glm::vec3 p) const { return IsInside(p, targetPoint, getRadiusSqr); }
};

}  // namespace Frangor::Destruction

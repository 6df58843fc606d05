#pragma once
// Lists the cells of a grid whose centres lie in an axis-aligned cube (boundary included), in
// ascending cell order, solid or not (ShapeJob). Scheduled by VoxelDestructor.

#include <cmath>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/jobs/JobSystem.h"
#include "engine/jobs/NativeArray.h"
#include "voxel/jobs/ShapeJob.h"

namespace Frangor::Destruction {

class CubeDestructorJob final : public ShapeJob<CubeDestructorJob> {
public:
    glm::vec3 targetPoint{0.0f};
    float cubeHalfExtend = 0.0f;

    static bool IsInside(glm::vec3 p, glm::vec3 t, float halfExtend) {
        return std::fabs(p.x - t.x) <= halfExtend && std::fabs(p.y - t.y) <= halfExtend &&
               std::fabs(p.z - t.z) <= halfExtend;
    }

    ShapeReach Reach() const {
        return {targetPoint, targetPoint, static_cast<double>(cubeHalfExtend)};
    }
    bool Contains(glm::vec3 p) const { return IsInside(p, targetPoint, cubeHalfExtend); }
};

}  // namespace Frangor::Destruction

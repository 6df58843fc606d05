#pragma once
// Lists the cells of a grid whose centres lie within a radius of a segment (a capsule; a
// zero-length segment is a ball), in ascending cell order, solid or not (ShapeJob). Scheduled
// by VoxelDestructor.

#include <cmath>
#include <glm/common.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/jobs/JobSystem.h"
#include "engine/jobs/NativeArray.h"
#include "voxel/jobs/ShapeJob.h"

namespace Frangor::Destruction {

class LineDestructorJob final : public ShapeJob<LineDestructorJob> {
public:
    glm::vec3 startPoint{0.0f};
    glm::vec3 endPoint{0.0f};
    float radiusSqr = 0.0f;

    /// Squared distance of `point` from the closest point of the segment at most `radiusSq`.
    /// The segment parameter is clamped to [0, 1]; a zero-length segment uses its end.
    static bool IsPointWithinRadius(glm::vec3 point, glm::vec3 start, glm::vec3 end,
                                    float radiusSq) {
        const glm::vec3 d = end - start;
        const glm::vec3 w = point - start;
        const float dd = d.x * d.x + d.y * d.y + d.z * d.z;
        float s = 1.0f;
        if (dd != 0.0f) {
            s = (w.x * d.x + w.y * d.y + w.z * d.z) / dd;
            s = s < 0.0f ? 0.0f : (s > 1.0f ? 1.0f : s);
        }
        const glm::vec3 closest = start + d * s;
        const glm::vec3 off = point - closest;
        return off.x * off.x + off.y * off.y + off.z * off.z <= radiusSq;
    }

    ShapeReach Reach() const {
        return {glm::min(startPoint, endPoint), glm::max(startPoint, endPoint),
                std::sqrt(static_cast<double>(radiusSqr))};
    }
    bool Contains(glm::vec3 p) const {
        return IsPointWithinRadius(p, startPoint, endPoint, radiusSqr);
    }
};

}  // namespace Frangor::Destruction

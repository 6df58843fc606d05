#pragma once
// Lists the cells of a grid whose centres lie in a ball (boundary included), in ascending cell
// order, solid or not. Scheduled by VoxelDestructor; reads nothing of the grid but its size.

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/jobs/JobSystem.h"
#include "engine/jobs/NativeArray.h"

namespace Frangor::Destruction {

class SphereDestructorJob final : public engine::Job {
public:
    engine::NativeList<int>* outputIndex = nullptr;  ///< appended to, never cleared here
    glm::vec3 targetPoint{0.0f};
    float getRadiusSqr = 0.0f;
    glm::ivec2 indexLength{0};  ///< length.x, length.y of the grid
    int length = 0;             ///< cell indices 0 … length − 1 are tested

    /// The cell test: squared distance of the cell centre `p` from `t` at most `radiusSqr`.
    static bool IsInside(glm::vec3 p, glm::vec3 t, float radiusSqr) {
        const float dx = p.x - t.x;
        const float dy = p.y - t.y;
        const float dz = p.z - t.z;
        return dx * dx + dy * dy + dz * dz <= radiusSqr;
    }

    void Execute() override;
};

}  // namespace Frangor::Destruction

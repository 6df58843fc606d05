#pragma once
// Lists the cells of a grid whose centres lie in an axis-aligned cube (boundary included), in
// ascending cell order, solid or not. Scheduled by VoxelDestructor.

#include <cmath>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/jobs/JobSystem.h"
#include "engine/jobs/NativeArray.h"

namespace Frangor::Destruction {

class CubeDestructorJob final : public engine::Job {
public:
    engine::NativeList<int>* outputIndex = nullptr;  ///< appended to, never cleared here
    glm::vec3 targetPoint{0.0f};
    float cubeHalfExtend = 0.0f;
    glm::ivec2 indexLength{0};  ///< length.x, length.y of the grid
    int length = 0;             ///< cell indices 0 … length − 1 are tested

    static bool IsInside(glm::vec3 p, glm::vec3 t, float halfExtend) {
        return std::fabs(p.x - t.x) <= halfExtend && std::fabs(p.y - t.y) <= halfExtend &&
               std::fabs(p.z - t.z) <= halfExtend;
    }

    void Execute() override;
};

}  // namespace Frangor::Destruction

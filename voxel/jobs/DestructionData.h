#pragma once
// A cut request: a sphere, line (capsule) or cube with its position and size. Weapons and the
// car build one with world positions; the voxel object converts the positions into its voxel
// coordinates (VoxelSize.h) and hands it to its VoxelDestructor.

#include <glm/vec3.hpp>

namespace Frangor::Destruction {

enum class DestructionType : int { Sphere = 0, Line = 1, Cube = 2 };

class DestructionData {
public:
    /// Sphere or cube centre, or line start: world position when handed in, voxel coordinates
    /// after conversion.
    glm::vec3 start{0.0f};
    /// Line end, same convention; sphere and cube ignore it.
    glm::vec3 end{0.0f};
    /// Sphere radius, cube half edge or line radius, always in voxel units (cells).
    float range = 0.0f;
    DestructionType destructionType = DestructionType::Sphere;

    DestructionData() = default;
    DestructionData(DestructionType type, glm::vec3 startPoint, glm::vec3 endPoint, float radius)
        : start(startPoint), end(endPoint), range(radius), destructionType(type) {}

    /// A destruction with a range below one cell is refused.
    bool IsValidData() const { return range >= 1.0f; }
};

}  // namespace Frangor::Destruction

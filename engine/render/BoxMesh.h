#pragma once
// Builds MeshData out of axis-aligned boxes: 4 vertices and 2 triangles per face, outward
// normals, one colour per box, the face layout and winding the voxel meshers use. For
// placeholder scenes, tools and benchmarks that need voxel-like geometry without a voxel grid.

#include <cstdint>
#include <glm/vec3.hpp>
#include <span>

#include "engine/base/Color.h"
#include "engine/base/MeshData.h"

namespace engine {

struct Box {
    glm::vec3 min{0.0f};
    glm::vec3 max{1.0f};
    Color color{1, 1, 1, 1};
};

/// A mesh of the boxes, 16-bit indices while the vertices fit, else 32-bit; bounds filled in.
MeshData MakeBoxMesh(std::span<const Box> boxes, std::uint64_t id);

}  // namespace engine

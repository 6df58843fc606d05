#pragma once
// Small scenes shared by the navigation tests: flat ground made of quads, with optional solid
// boxes and per-quad areas.

#include <cstdint>

#include "engine/nav/NavTypes.h"

namespace engine::navtest {

/// Adds an axis-aligned ground quad at height y covering [x0,x1] x [z0,z1].
inline void AddQuad(NavBuildInput& in, float x0, float z0, float x1, float z1, float y = 0.0f,
                    std::uint8_t area = 0) {
    const auto base = static_cast<std::uint32_t>(in.vertices.size());
    for (const glm::vec3& v :
         {glm::vec3(x0, y, z0), glm::vec3(x1, y, z0), glm::vec3(x1, y, z1), glm::vec3(x0, y, z1)}) {
        in.vertices.push_back(v);
    }
    for (const std::uint32_t i : {0u, 2u, 1u, 0u, 3u, 2u})
        in.indices.push_back(base + i);
    in.triangleAreas.push_back(area);
    in.triangleAreas.push_back(area);
}

/// Ground 100 x 100 centred on the origin.
inline NavBuildInput FlatGround() {
    NavBuildInput in;
    AddQuad(in, -50.0f, -50.0f, 50.0f, 50.0f);
    return in;
}

}  // namespace engine::navtest

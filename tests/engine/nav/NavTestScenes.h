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
    in.vertices.insert(in.vertices.end(), {{x0, y, z0}, {x1, y, z0}, {x1, y, z1}, {x0, y, z1}});
    in.indices.insert(in.indices.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
    in.triangleAreas.insert(in.triangleAreas.end(), {area, area});
}

/// Ground 100 x 100 centred on the origin.
inline NavBuildInput FlatGround() {
    NavBuildInput in;
    AddQuad(in, -50.0f, -50.0f, 50.0f, 50.0f);
    return in;
}

}  // namespace engine::navtest

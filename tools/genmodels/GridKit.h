#pragma once
// The painting kit the model generators share: a cell grid that paints boxes, rings and face
// cells with materials (colour rules by cell position), a per-cell hash and a fixed random
// sequence, so every model is derived from its seeds alone and comes out byte for byte the same.

#include <algorithm>
#include <cstdint>
#include <functional>
#include <glm/vec3.hpp>
#include <optional>
#include <utility>
#include <vector>

#include "voxel/VoxReader.h"

namespace genmodels::kit {

using Frangor::VoxColor;
using Frangor::VoxModel;

constexpr VoxColor Rgb(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    return {r, g, b, 255};
}

// A cell hash, so texture and jitter depend on the position and the model's seed only.
inline std::uint32_t Hash(int x, int y, int z, std::uint32_t seed) {
    std::uint32_t h = seed * 0x9e3779b9u;
    h ^= static_cast<std::uint32_t>(x) * 0x8da6b343u;
    h ^= static_cast<std::uint32_t>(y) * 0xd8163841u;
    h ^= static_cast<std::uint32_t>(z) * 0xcb1ab31fu;
    h ^= h >> 16;
    h *= 0x7feb352du;
    h ^= h >> 15;
    h *= 0x846ca68bu;
    h ^= h >> 16;
    return h;
}

// Uniform in [0, 1) from the cell hash.
inline double Unit(int x, int y, int z, std::uint32_t seed) {
    return static_cast<double>(Hash(x, y, z, seed) % 10000u) / 10000.0;
}

// A fixed random sequence (xorshift32) for the few placements that are not tied to a cell.
class Rng {
public:
    explicit Rng(std::uint32_t seed) : state_(seed ? seed : 1u) {}
    double Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<double>(state_ % 100000u) / 100000.0;
    }
    double Range(double lo, double hi) { return lo + (hi - lo) * Next(); }

private:
    std::uint32_t state_;
};

// The colour a cell gets from where it is.
using Material = std::function<VoxColor(int x, int y, int z)>;

inline Material Solid(VoxColor color) {
    return [color](int, int, int) { return color; };
}

// One of a few close shades per cell: weathered stone, render, bark.
inline Material Mottled(std::vector<VoxColor> shades, std::uint32_t seed) {
    return [shades = std::move(shades), seed](int x, int y, int z) {
        return shades[Hash(x, y, z, seed) % shades.size()];
    };
}

// Two-cell bricks in running bond: the shade changes every two cells along a course and the
// joints shift by one cell from course to course, on faces along x as on faces along y.
inline Material Brick(std::vector<VoxColor> shades, std::uint32_t seed) {
    return [shades = std::move(shades), seed](int x, int y, int z) {
        const int brick = (x + y + (z & 1)) >> 1;
        return shades[Hash(brick, 0, z, seed) % shades.size()];
    };
}

// A cell of a rectangle's outline as seen from outside: `u` runs left to right along the face
// (0 .. length - 1, corners included on both faces), (nx, ny) points out of the face.
struct FaceCell {
    int x = 0;
    int y = 0;
    int u = 0;
    int length = 0;
    int nx = 0;
    int ny = 0;
    int face = 0;  ///< 0 south (-y), 1 east (+x), 2 north (+y), 3 west (-x)
};

inline void ForEachFaceCell(int x0, int y0, int x1, int y1,
                            const std::function<void(const FaceCell&)>& fn) {
    const int lenX = x1 - x0 + 1;
    const int lenY = y1 - y0 + 1;
    for (int u = 0; u < lenX; ++u)
        fn({x0 + u, y0, u, lenX, 0, -1, 0});
    for (int u = 0; u < lenY; ++u)
        fn({x1, y0 + u, u, lenY, 1, 0, 1});
    for (int u = 0; u < lenX; ++u)
        fn({x1 - u, y1, u, lenX, 0, 1, 2});
    for (int u = 0; u < lenY; ++u)
        fn({x0, y1 - u, u, lenY, -1, 0, 3});
}

class Grid {
public:
    Grid(int sx, int sy, int sz)
        : size_(sx, sy, sz), cells_(static_cast<std::size_t>(sx) * sy * sz) {}

    bool Inside(int x, int y, int z) const {
        return x >= 0 && y >= 0 && z >= 0 && x < size_.x && y < size_.y && z < size_.z;
    }
    bool Filled(int x, int y, int z) const { return Inside(x, y, z) && cells_[Index(x, y, z)]; }
    // Cells outside the grid are ignored, so shapes may be clipped by its edges.
    void Paint(int x, int y, int z, const Material& m) {
        if (Inside(x, y, z)) cells_[Index(x, y, z)] = m(x, y, z);
    }
    void Clear(int x, int y, int z) {
        if (Inside(x, y, z)) cells_[Index(x, y, z)].reset();
    }
    /// Fills [x0, x1] × [y0, y1] × [z0, z1], bounds included.
    void Box(int x0, int y0, int z0, int x1, int y1, int z1, const Material& m) {
        for (int z = z0; z <= z1; ++z)
            for (int y = y0; y <= y1; ++y)
                for (int x = x0; x <= x1; ++x)
                    Paint(x, y, z, m);
    }
    void ClearBox(int x0, int y0, int z0, int x1, int y1, int z1) {
        for (int z = z0; z <= z1; ++z)
            for (int y = y0; y <= y1; ++y)
                for (int x = x0; x <= x1; ++x)
                    Clear(x, y, z);
    }
    /// The walls of that box, `thickness` cells deep, open at top and bottom.
    void Ring(int x0, int y0, int z0, int x1, int y1, int z1, int thickness, const Material& m) {
        for (int z = z0; z <= z1; ++z)
            for (int y = y0; y <= y1; ++y)
                for (int x = x0; x <= x1; ++x) {
                    const int edge = std::min({x - x0, x1 - x, y - y0, y1 - y});
                    if (edge < thickness) Paint(x, y, z, m);
                }
    }
    /// Removes every cell that no chain of face neighbours joins to the bottom layer, so a
    /// shape made of overlapping noisy blobs never carries a loose cell.
    void DropFloating() {
        std::vector<char> grounded(cells_.size(), 0);
        std::vector<glm::ivec3> open;
        for (int y = 0; y < size_.y; ++y)
            for (int x = 0; x < size_.x; ++x)
                if (Filled(x, y, 0)) {
                    grounded[Index(x, y, 0)] = 1;
                    open.emplace_back(x, y, 0);
                }
        const glm::ivec3 steps[6] = {{1, 0, 0},  {-1, 0, 0}, {0, 1, 0},
                                     {0, -1, 0}, {0, 0, 1},  {0, 0, -1}};
        while (!open.empty()) {
            const glm::ivec3 c = open.back();
            open.pop_back();
            for (const glm::ivec3& s : steps) {
                const glm::ivec3 n = c + s;
                if (!Filled(n.x, n.y, n.z) || grounded[Index(n.x, n.y, n.z)]) continue;
                grounded[Index(n.x, n.y, n.z)] = 1;
                open.push_back(n);
            }
        }
        for (std::size_t i = 0; i < cells_.size(); ++i)
            if (!grounded[i]) cells_[i].reset();
    }
    /// The filled cells bottom layer first, each layer row by row.
    VoxModel ToModel() const {
        VoxModel model;
        model.Size = glm::vec3(size_);
        for (int z = 0; z < size_.z; ++z)
            for (int y = 0; y < size_.y; ++y)
                for (int x = 0; x < size_.x; ++x)
                    if (const auto& cell = cells_[Index(x, y, z)])
                        model.Voxels.push_back({glm::vec3(x, y, z), *cell});
        return model;
    }

private:
    std::size_t Index(int x, int y, int z) const {
        return static_cast<std::size_t>(x) +
               static_cast<std::size_t>(size_.x) *
                   (static_cast<std::size_t>(y) + static_cast<std::size_t>(size_.y) * z);
    }

    glm::ivec3 size_;
    std::vector<std::optional<VoxColor>> cells_;
};

}  // namespace genmodels::kit

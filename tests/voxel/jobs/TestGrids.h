#pragma once
// Grids for the voxel job tests: seeded random fills and small hand-made fixtures.

#include <cstdint>
#include <glm/vec3.hpp>
#include <random>
#include <string>
#include <vector>

#include "voxel/Voxel.h"
#include "voxel/VoxelData.h"

namespace Frangor::Testing {

inline int Cell(glm::ivec3 l, int x, int y, int z) {
    return x + l.x * (y + l.y * z);
}

/// `fill` in [0, 1]: the chance of a cell being solid; colours 0 … colours − 1.
inline std::vector<Voxel> RandomCells(std::mt19937& rng, glm::ivec3 l, double fill, int colours) {
    std::bernoulli_distribution solid(fill);
    std::uniform_int_distribution<int> colour(0, colours - 1);
    std::vector<Voxel> cells(static_cast<std::size_t>(l.x * l.y * l.z));
    for (Voxel& v : cells) {
        if (solid(rng)) v = Voxel(static_cast<std::uint8_t>(colour(rng)), true);
    }
    return cells;
}

inline glm::ivec3 RandomSize(std::mt19937& rng, int max = 40) {
    std::uniform_int_distribution<int> axis(1, max);
    return {axis(rng), axis(rng), axis(rng)};
}

/// Cells from rows of text, one string per (y, z) row listed z-major then y: '#' solid, '.'
/// empty. `rows[z * ly + y]` is row y of plane z.
inline std::vector<Voxel> CellsFromRows(glm::ivec3 l, const std::vector<std::string>& rows) {
    std::vector<Voxel> cells(static_cast<std::size_t>(l.x * l.y * l.z));
    for (int z = 0; z < l.z; ++z) {
        for (int y = 0; y < l.y; ++y) {
            const std::string& row = rows[static_cast<std::size_t>(z * l.y + y)];
            for (int x = 0; x < l.x; ++x) {
                if (row[static_cast<std::size_t>(x)] == '#') {
                    cells[static_cast<std::size_t>(Cell(l, x, y, z))] = Voxel(1, true);
                }
            }
        }
    }
    return cells;
}

inline VoxelData MakeGrid(const std::vector<Voxel>& cells, glm::ivec3 l) {
    const engine::Color colours[2] = {engine::Color{1, 0, 0, 1}, engine::Color{0, 0, 1, 1}};
    return VoxelData(std::span<const Voxel>(cells), std::span<const engine::Color>(colours), l);
}

}  // namespace Frangor::Testing

#pragma once
// Grids and comparisons shared by the mesher tests: small hand-made fixtures, seeded random
// grids, and a byte-for-byte comparison of two meshes that names the first buffer that differs.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/MeshData.h"
#include "engine/jobs/JobSystem.h"
#include "voxel/VoxReader.h"
#include "voxel/VoxelData.h"
#include "voxel/settings/MeshSettingsObj.h"

namespace Frangor::MesherTesting {

struct Cell {
    int x, y, z;
    std::uint8_t color;
};

/// A grid of `size` with the listed solid cells and a palette of `colors` distinct entries.
VoxelData MakeGrid(glm::ivec3 size, const std::vector<Cell>& cells, int colors = 6);

/// A grid of `size` in which each cell is solid with probability `fill`, its colour drawn from
/// `colors` entries; the same seed gives the same grid.
VoxelData RandomGrid(std::uint32_t seed, glm::ivec3 size, int colors, double fill);

/// Every `.vox` file in the shared data folder, sorted by name; empty when the folder is missing.
std::vector<std::filesystem::path> RealVoxFiles();

/// Empty string when both meshes are equal byte for byte (streams, index format and indices,
/// bounds); else a description of the first difference.
std::string CompareMeshes(const engine::MeshData& expected, const engine::MeshData& actual);

/// Runs one rebuild of the production mesher of `type` in `mode` and returns its mesh; the mesh
/// stage runs as a job or on the calling thread as `meshConstructionJob` says.
engine::MeshData BuildMesh(MeshCalculationType type, const VoxelData& grid, float voxelSize,
                           bool meshConstructionJob = true,
                           engine::JobMode mode = engine::JobMode::Inline);

}  // namespace Frangor::MesherTesting

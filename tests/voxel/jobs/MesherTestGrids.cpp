/*
 * Builds repeatable voxel grids, runs a mesher over them to completion and compares the resulting
 * meshes. RandomGrid only chooses the solid cells and passes them to MakeGrid, which fills the
 * voxel array and makes the palette. BuildMesh takes such a grid through the mesher's two stages
 * and waits for the first before it starts the second. CompareMeshes answers with text, so a test
 * can expect an empty string and gets the reason printed when it fails.
 */
#include "tests/voxel/jobs/MesherTestGrids.h"

#include <algorithm>
#include <cstring>
#include <glm/common.hpp>
#include <random>
#include <sstream>

#include "voxel/jobs/MesherBase.h"

namespace Frangor::MesherTesting {

VoxelData MakeGrid(glm::ivec3 size, const std::vector<Cell>& cells, int colors) {
    std::vector<Voxel> voxels(static_cast<std::size_t>(size.x) * size.y * size.z);
    for (const Cell& c : cells) {
        // Coordinates are not checked here, so each cell must lie inside size. A cell listed twice
        // keeps its last colour.
        voxels[static_cast<std::size_t>(VoxelData::To1D(c.x, c.y, c.z, size))] =
            Voxel(c.color, true);
    }
    std::vector<engine::Color> palette;
    for (int i = 0; i < colors; ++i) {
        // Red rises with i, so no two entries are equal; entry 2 is (0.2, 0.74, 0.64). Green stays
        // above 0 for up to 8 colours.
        palette.push_back({0.1f * static_cast<float>(i), 1.0f - 0.13f * static_cast<float>(i),
                           0.5f + 0.07f * static_cast<float>(i % 3), 1.0f});
    }
    return VoxelData(voxels, palette, size);
}

// The cells are visited x first, then y, then z, and a colour is drawn only for a solid cell.
// Changing that order or adding a draw gives another grid for the same seed. At least one colour
// is needed, as the colour range is 0 to colors - 1.
VoxelData RandomGrid(std::uint32_t seed, glm::ivec3 size, int colors, double fill) {
    std::mt19937 random(seed);
    std::bernoulli_distribution solid(fill);
    std::uniform_int_distribution<int> color(0, colors - 1);
    std::vector<Cell> cells;
    for (int z = 0; z < size.z; ++z) {
        for (int y = 0; y < size.y; ++y) {
            for (int x = 0; x < size.x; ++x) {
                if (solid(random))
                    cells.push_back({x, y, z, static_cast<std::uint8_t>(color(random))});
            }
        }
    }
    return MakeGrid(size, cells, colors);
}

std::vector<std::filesystem::path> RealVoxFiles() {
    std::vector<std::filesystem::path> files;
    const std::filesystem::path folder = std::filesystem::path(BRICKFALL_REAL_DATA_DIR) / "vox";
    std::error_code error;
    // With the error code overload a folder that cannot be opened yields an end iterator instead
    // of an exception, so the loop does not run.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        if (entry.path().extension() == ".vox") files.push_back(entry.path());
    }
    // Directory iteration has no specified order; sorting makes runs repeatable.
    std::sort(files.begin(), files.end());
    return files;
}

namespace {

template <typename T>
bool SameBytes(const std::vector<T>& a, const std::vector<T>& b) {
    // The sizes go first so that memcmp stays within both buffers, and the empty case avoids
    // handing it a null pointer. Bytes are compared, so 0.0 and -0.0 count as different.
    return a.size() == b.size() &&
           (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0);
}

template <typename T>
std::string Describe(const char* name, const std::vector<T>& a, const std::vector<T>& b) {
    std::ostringstream out;
    out << name << " differ: sizes " << a.size() << " / " << b.size();
    // Only the common length is searched. If sizes are 4 and 6 and the first four elements match,
    // the text ends after the sizes.
    for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i) {
        if (std::memcmp(&a[i], &b[i], sizeof(T)) != 0) {
            out << ", first at element " << i;
            break;
        }
    }
    return out.str();
}

}  // namespace

std::string CompareMeshes(const engine::MeshData& expected, const engine::MeshData& actual) {
    if (!SameBytes(expected.positions, actual.positions)) {
        return Describe("positions", expected.positions, actual.positions);
    }
    if (!SameBytes(expected.normals, actual.normals)) {
        return Describe("normals", expected.normals, actual.normals);
    }
    if (!SameBytes(expected.colors, actual.colors)) {
        return Describe("colours", expected.colors, actual.colors);
    }
    if (expected.indexFormat != actual.indexFormat) return "index formats differ";
    if (!SameBytes(expected.indices16, actual.indices16)) {
        return Describe("16-bit indices", expected.indices16, actual.indices16);
    }
    if (!SameBytes(expected.indices32, actual.indices32)) {
        return Describe("32-bit indices", expected.indices32, actual.indices32);
    }
    if (std::memcmp(&expected.bounds, &actual.bounds, sizeof(engine::Bounds)) != 0) {
        return "bounds differ";
    }
    return {};
}

engine::MeshData BuildMesh(MeshCalculationType type, const VoxelData& grid, float voxelSize,
                           bool meshConstructionJob, engine::JobMode mode) {
    // Declared before the mesher, which is given this job system, so that it is destroyed after
    // it.
    engine::JobSystem jobs(mode, 3);
    auto mesher = Meshing::MakeMesher(type, jobs, voxelSize, grid);
    engine::MeshData mesh;
    mesher->Prepare(grid);
    // The mesh stage builds on what Prepare started, so that work has to be finished first.
    jobs.WaitAll();
    EXPECT_TRUE(mesher->IsGreedyJobFinished());
    if (meshConstructionJob) {
        mesher->StartBuildMesh();
        jobs.WaitAll();
        EXPECT_TRUE(mesher->IsMeshJobFinished());
        mesher->CompleteMeshBuilding(mesh);
    } else {
        mesher->CreateMeshInstantly(mesh);
    }
    return mesh;
}

}  // namespace Frangor::MesherTesting

#include <gtest/gtest.h>

#include <random>

#include "tests/voxel/jobs/MesherTestGrids.h"
#include "tests/voxel/reference/ReferenceMesher.h"

namespace Frangor::MesherTesting {
namespace {

TEST(GreedyMesherIdentity, RandomGridsMatchTheLiteralSweep) {
    std::mt19937 random(20261222);
    for (int n = 0; n < 300; ++n) {
        const glm::ivec3 size(1 + static_cast<int>(random() % 40),
                              1 + static_cast<int>(random() % 40),
                              1 + static_cast<int>(random() % 40));
        const int colors = 1 + static_cast<int>(random() % 6);
        const double fill = static_cast<double>(random() % 101) / 100.0;
        const float voxelSize =
            n % 3 == 0 ? 1.0f : 0.1f + static_cast<float>(random() % 1000) / 250.0f;
        const VoxelData grid = RandomGrid(static_cast<std::uint32_t>(n), size, colors, fill);
        const engine::MeshData expected = Reference::ReferenceMesh(grid, voxelSize);
        SCOPED_TRACE(testing::Message()
                     << "grid " << n << " size " << size.x << "x" << size.y << "x" << size.z
                     << " colours " << colors << " fill " << fill);
        for (MeshCalculationType type :
             {MeshCalculationType::Simple, MeshCalculationType::Parallel3}) {
            ASSERT_EQ(CompareMeshes(expected, BuildMesh(type, grid, voxelSize)), "")
                << "mesher " << static_cast<int>(type);
        }
    }
}

}  // namespace
}  // namespace Frangor::MesherTesting

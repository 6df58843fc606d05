// Every operator new of this binary is counted (tests/support/CountingNew.cpp); a rebuild of a
// mesher that already ran must not move it.

#include <gtest/gtest.h>

#include "tests/support/AllocationCount.h"
#include "tests/voxel/jobs/MesherTestGrids.h"
#include "tests/voxel/reference/ReferenceMesher.h"
#include "voxel/jobs/MesherBase.h"

namespace Frangor::MesherTesting {
namespace {

TEST(MesherAllocations, RebuildsAllocateNothingOnceTheBuffersHaveGrown) {
    VoxelData grid = RandomGrid(77, {40, 33, 29}, 5, 0.5);
    for (MeshCalculationType type : {MeshCalculationType::Simple, MeshCalculationType::Parallel3}) {
        for (bool meshJob : {true, false}) {
            engine::JobSystem jobs(engine::JobMode::Inline);
            auto mesher = Meshing::MakeMesher(type, jobs, 1.0f, grid);
            engine::MeshData mesh;
            const auto rebuild = [&] {
                mesher->Prepare(grid);
                if (meshJob) {
                    mesher->StartBuildMesh();
                    mesher->CompleteMeshBuilding(mesh);
                } else {
                    mesher->CreateMeshInstantly(mesh);
                }
            };
            // The lists grow in the first rebuild. Buffers circulate between the lists, the
            // mesher's block and the mesh, so all of them have grown after the third.
            const std::size_t start = brickfall_test_support::AllocationCount();
            rebuild();
            ASSERT_GT(brickfall_test_support::AllocationCount() - start, 0u)
                << "the counter sees the lists grow";
            rebuild();
            rebuild();
            const std::size_t before = brickfall_test_support::AllocationCount();
            for (int n = 0; n < 3; ++n)
                rebuild();
            // Fewer faces after a cut: still nothing new.
            for (std::size_t i = 0; i < grid.voxels.Length(); i += 7)
                grid.voxels[i] = emptyVoxel;
            rebuild();
            EXPECT_EQ(brickfall_test_support::AllocationCount() - before, 0u)
                << "mesher " << static_cast<int>(type) << (meshJob ? " as job" : " instantly");
            EXPECT_EQ(CompareMeshes(Reference::ReferenceMesh(grid, 1.0f), mesh), "");
            grid = RandomGrid(77, {40, 33, 29}, 5, 0.5);
        }
    }
}

}  // namespace
}  // namespace Frangor::MesherTesting

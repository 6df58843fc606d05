#include <gtest/gtest.h>

#include "tests/voxel/jobs/MesherTestGrids.h"
#include "tests/voxel/reference/ReferenceMesher.h"
#include "voxel/jobs/GreedyMesher.h"
#include "voxel/jobs/TripleGreedyMesher.h"

namespace Frangor::MesherTesting {
namespace {

using engine::JobMode;
using engine::JobSystem;
using engine::MeshData;

constexpr MeshCalculationType kTypes[] = {MeshCalculationType::Simple,
                                          MeshCalculationType::Parallel3};

TEST(MesherLifecycle, MakeMesherFollowsTheSettings) {
    JobSystem jobs(JobMode::Inline);
    const VoxelData grid = MakeGrid({2, 2, 2}, {{0, 0, 0, 0}});
    EXPECT_NE(dynamic_cast<Meshing::GreedyMesher*>(
                  Meshing::MakeMesher(MeshCalculationType::Simple, jobs, 1.0f, grid).get()),
              nullptr);
    EXPECT_NE(dynamic_cast<Meshing::TripleGreedyMesher*>(
                  Meshing::MakeMesher(MeshCalculationType::Parallel3, jobs, 1.0f, grid).get()),
              nullptr);
}

// The object's routine polls once per frame: each stage finishes at the next frame, and the
// main thread never has to wait for a job on this path.
TEST(MesherLifecycle, PolledStagesCompleteFrameByFrameWithoutWaiting) {
    const VoxelData grid = RandomGrid(5, {17, 9, 12}, 3, 0.4);
    const MeshData expected = Reference::ReferenceMesh(grid, 1.0f);
    for (MeshCalculationType type : kTypes) {
        JobSystem jobs(JobMode::NextFrame);
        auto mesher = Meshing::MakeMesher(type, jobs, 1.0f, grid);
        mesher->Prepare(grid);
        EXPECT_FALSE(mesher->IsGreedyJobFinished());
        jobs.BeginFrame();
        ASSERT_TRUE(mesher->IsGreedyJobFinished());
        mesher->StartBuildMesh();
        EXPECT_FALSE(mesher->IsMeshJobFinished());
        jobs.BeginFrame();
        ASSERT_TRUE(mesher->IsMeshJobFinished());
        MeshData mesh;
        ASSERT_TRUE(mesher->CompleteMeshBuilding(mesh));
        EXPECT_EQ(CompareMeshes(expected, mesh), "");
        EXPECT_EQ(jobs.Stats().waitsOnUnfinished, 0u);
    }
}

// The job works on the mesher's copy: cells changed on the main thread while the greedy stage is
// pending do not reach this rebuild, and the next rebuild sees them with fresh lists.
TEST(MesherLifecycle, RebuildsUseTheCellsCopiedAtPrepare) {
    for (MeshCalculationType type : kTypes) {
        VoxelData grid = RandomGrid(9, {20, 14, 11}, 4, 0.6);
        const MeshData before = Reference::ReferenceMesh(grid, 0.25f);
        JobSystem jobs(JobMode::Manual);
        auto mesher = Meshing::MakeMesher(type, jobs, 0.25f, grid);
        MeshData mesh;
        mesher->Prepare(grid);
        for (std::size_t i = 0; i < grid.voxels.Length(); i += 3)
            grid.voxels[i] = emptyVoxel;
        jobs.RunHeld();
        mesher->CreateMeshInstantly(mesh);
        EXPECT_EQ(CompareMeshes(before, mesh), "");
        const std::uint64_t firstId = mesh.id;

        mesher->Prepare(grid);
        jobs.RunHeld();
        mesher->StartBuildMesh();
        jobs.RunHeld();
        mesher->CompleteMeshBuilding(mesh);
        EXPECT_EQ(CompareMeshes(Reference::ReferenceMesh(grid, 0.25f), mesh), "");
        EXPECT_NE(mesh.id, firstId);
    }
}

// PrepareOnWorker: the single-job mesher copies the cells in its greedy job (the grid is read
// until that ran, so a change made before it reaches the mesh); the three-job one copies them at
// once, as Prepare does. Either way the mesh is the literal sweep's of the cells copied.
TEST(MesherLifecycle, PrepareOnWorkerReadsTheGridUntilTheCopyRan) {
    struct Case {
        MeshCalculationType type;
        bool copiesInTheJob;
    };
    for (const Case& c :
         {Case{MeshCalculationType::Simple, true}, Case{MeshCalculationType::Parallel3, false}}) {
        SCOPED_TRACE(static_cast<int>(c.type));
        VoxelData grid = RandomGrid(21, {19, 13, 10}, 3, 0.5);
        JobSystem jobs(JobMode::Manual);
        auto mesher = Meshing::MakeMesher(c.type, jobs, 0.5f, grid);
        for (int rebuild = 0; rebuild < 2; ++rebuild) {
            const MeshData before = Reference::ReferenceMesh(grid, 0.5f);
            mesher->PrepareOnWorker(grid);
            EXPECT_EQ(mesher->ReadsGrid(), c.copiesInTheJob);
            for (std::size_t i = static_cast<std::size_t>(rebuild); i < grid.voxels.Length();
                 i += 5)
                grid.voxels[i] = emptyVoxel;
            const MeshData after = Reference::ReferenceMesh(grid, 0.5f);
            jobs.RunHeld();
            EXPECT_FALSE(mesher->ReadsGrid());
            mesher->StartBuildMesh();
            jobs.RunHeld();
            MeshData mesh;
            ASSERT_TRUE(mesher->CompleteMeshBuilding(mesh));
            EXPECT_EQ(CompareMeshes(c.copiesInTheJob ? after : before, mesh), "");
        }
        EXPECT_EQ(jobs.Stats().waitsOnUnfinished, 0u);
    }
}

TEST(MesherLifecycle, OnlyTheThreeJobMesherRunsAMeshJobWithoutVertices) {
    const VoxelData grid = MakeGrid({6, 6, 6}, {});
    struct Case {
        MeshCalculationType type;
        std::uint64_t jobsPerRebuild;
    };
    for (const Case& c :
         {Case{MeshCalculationType::Simple, 1}, Case{MeshCalculationType::Parallel3, 4}}) {
        JobSystem jobs(JobMode::Inline);
        auto mesher = Meshing::MakeMesher(c.type, jobs, 1.0f, grid);
        mesher->Prepare(grid);
        mesher->StartBuildMesh();
        MeshData mesh;
        ASSERT_TRUE(mesher->CompleteMeshBuilding(mesh));
        EXPECT_EQ(mesh.VertexCount(), 0u);
        EXPECT_EQ(jobs.Stats().scheduled, c.jobsPerRebuild);
    }
}

TEST(MesherLifecycle, DisposeWaitsForPendingJobsAndStopsTheMesher) {
    const VoxelData grid = RandomGrid(3, {8, 8, 8}, 2, 0.5);
    for (MeshCalculationType type : kTypes) {
        JobSystem jobs(JobMode::Manual);
        auto mesher = Meshing::MakeMesher(type, jobs, 1.0f, grid);
        mesher->Prepare(grid);
        ASSERT_FALSE(mesher->IsGreedyJobFinished());
        mesher->Dispose();  // the held jobs run before the buffers go
        EXPECT_TRUE(mesher->dataDisposed);
        EXPECT_TRUE(mesher->IsGreedyJobFinished());
        mesher->Dispose();
        const std::uint64_t scheduled = jobs.Stats().scheduled;
        mesher->Prepare(grid);
        mesher->StartBuildMesh();
        EXPECT_EQ(jobs.Stats().scheduled, scheduled);
        MeshData mesh;
        mesher->CompleteMeshBuilding(mesh);
        EXPECT_EQ(mesh.VertexCount(), 0u);
    }
}

TEST(MesherLifecycle, DestroyingAMesherWithAPendingJobIsSafe) {
    const VoxelData grid = RandomGrid(4, {16, 16, 16}, 2, 0.5);
    for (MeshCalculationType type : kTypes) {
        JobSystem jobs(JobMode::Workers, 3);
        auto mesher = Meshing::MakeMesher(type, jobs, 1.0f, grid);
        mesher->Prepare(grid);
        mesher.reset();
        SUCCEED();
    }
}

}  // namespace
}  // namespace Frangor::MesherTesting

// One mesh rebuild, frame by frame, with jobs held to the next frame: which flag is set in which
// frame, when the mesh holder gets the new mesh, when the collider gets it, when the obstacle is
// refitted and how many jobs each frame schedules (the frame the collider takes the new mesh hands
// the old one to a release job). Also: the main thread never waits for a job.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "VoxelObjScene.h"

namespace Frangor {
namespace {

using testing::ColliderKind;
using testing::SolidGrid;
using testing::VoxelObjScene;

/// State at the end of frame R + n.
struct Row {
    int n;
    bool active;           // meshRegenerationActive
    bool bakeRequested;    // colliderBakeRequested
    bool bakeActive;       // colliderBakeActive
    bool meshChanged;      // the mesh holder shows a new mesh this frame
    bool colliderChanged;  // the mesh collider got a new mesh this frame
    int obstacleResets;    // obstacle refits this frame
    int scheduled;         // jobs scheduled this frame
};

struct TimelineCase {
    std::string name;
    MeshCalculationType mesher;
    bool meshConstructionJob;
    std::vector<Row> rows;
};

void PrintTo(const TimelineCase& c, std::ostream* os) {
    *os << c.name;
}

// n  active req  act  mesh  coll  obst sched
const std::vector<TimelineCase> kCases = {
    {"SimpleWithMeshJob",
     MeshCalculationType::Simple,
     true,
     {{1, true, false, false, false, false, 0, 1},
      {2, true, false, false, false, false, 0, 1},
      {3, true, false, false, false, false, 0, 0},
      {4, false, true, false, true, false, 1, 0},
      {5, false, false, true, false, false, 0, 1},
      {6, false, false, false, false, true, 0, 1},
      {7, false, false, false, false, false, 0, 0}}},
    {"SimpleWithoutMeshJob",
     MeshCalculationType::Simple,
     false,
     {{1, true, false, false, false, false, 0, 1},
      {2, false, true, false, true, false, 1, 0},
      {3, false, false, true, false, false, 0, 1},
      {4, false, false, false, false, true, 0, 1},
      {5, false, false, false, false, false, 0, 0}}},
    {"ThreeAxesWithMeshJob",
     MeshCalculationType::Parallel3,
     true,
     {{1, true, false, false, false, false, 0, 3},
      {2, true, false, false, false, false, 0, 1},
      {3, true, false, false, false, false, 0, 0},
      {4, false, true, false, true, false, 1, 0},
      {5, false, false, true, false, false, 0, 1},
      {6, false, false, false, false, true, 0, 1}}},
    {"ThreeAxesWithoutMeshJob",
     MeshCalculationType::Parallel3,
     false,
     {{1, true, false, false, false, false, 0, 3},
      {2, false, true, false, true, false, 1, 0},
      {3, false, false, true, false, false, 0, 1},
      {4, false, false, false, false, true, 0, 1}}},
};

class MeshTimeline : public ::testing::TestWithParam<TimelineCase> {};

TEST_P(MeshTimeline, OneRebuildFrameByFrame) {
    const TimelineCase& c = GetParam();
    VoxelObjScene<> s(ColliderKind::Mesh);
    s.settings->mesherType = c.mesher;
    s.settings->meshConstructionJob = c.meshConstructionJob;
    s.obj->AssignVoxelData(SolidGrid({4, 3, 2}), false);
    ASSERT_TRUE(s.Settle());
    ASSERT_NE(s.view->Mesh(), nullptr);
    ASSERT_EQ(s.meshCollider->Mesh(), s.view->Mesh());

    // Frame R: something asks for a rebuild.
    s.obj->meshRegenerationRequested = true;
    auto shown = s.view->Mesh();
    auto collided = s.meshCollider->Mesh();
    int resets = s.obstacle->resets;
    std::uint64_t scheduled = s.t.engine.Jobs().Stats().scheduled;

    for (const Row& row : c.rows) {
        SCOPED_TRACE("R+" + std::to_string(row.n));
        s.t.frames.Step();
        EXPECT_EQ(s.obj->meshRegenerationActive, row.active);
        EXPECT_FALSE(s.obj->meshRegenerationRequested);
        EXPECT_EQ(s.obj->colliderBakeRequested, row.bakeRequested);
        EXPECT_EQ(s.obj->colliderBakeActive, row.bakeActive);
        EXPECT_EQ(s.view->Mesh() != shown, row.meshChanged);
        EXPECT_EQ(s.meshCollider->Mesh() != collided, row.colliderChanged);
        EXPECT_EQ(s.obstacle->resets - resets, row.obstacleResets);
        EXPECT_EQ(s.t.engine.Jobs().Stats().scheduled - scheduled,
                  static_cast<std::uint64_t>(row.scheduled));
        shown = s.view->Mesh();
        collided = s.meshCollider->Mesh();
        resets = s.obstacle->resets;
        scheduled = s.t.engine.Jobs().Stats().scheduled;
    }
    // The collider ends with the mesh on screen, and nobody waited for a running job.
    EXPECT_EQ(s.meshCollider->Mesh(), s.view->Mesh());
    EXPECT_EQ(s.obj->cMesh, s.view->Mesh());
    EXPECT_EQ(s.Waits(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Cases, MeshTimeline, ::testing::ValuesIn(kCases),
                         [](const auto& param) { return param.param.name; });

TEST(MeshTimelineWorkers, RebuildsAndBakesWithoutTheMainThreadWaiting) {
    for (const bool meshJob : {true, false}) {
        SCOPED_TRACE(meshJob);
        VoxelObjScene<> s(ColliderKind::Mesh, true, engine::JobMode::Workers);
        s.settings->meshConstructionJob = meshJob;
        s.obj->AssignVoxelData(SolidGrid({16, 16, 16}), false);
        for (int rebuild = 0; rebuild < 5; ++rebuild) {
            s.obj->meshRegenerationRequested = true;
            // Workers take real time: frames go on meanwhile, polling only.
            ASSERT_TRUE(s.t.frames.StepUntil(
                [&] {
                    std::this_thread::yield();
                    return s.Idle();
                },
                200000));
        }
        EXPECT_NE(s.view->Mesh(), nullptr);
        EXPECT_EQ(s.meshCollider->Mesh(), s.view->Mesh());
        EXPECT_FALSE(s.body->IsKinematic());
        EXPECT_EQ(s.Waits(), 0u);
    }
}

}  // namespace
}  // namespace Frangor

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "PhysicsScene.h"
#include "TestMeshes.h"
#include "engine/physics/MeshColliderBake.h"

namespace engine {
namespace {

using testing::PhysicsScene;

/// A floor that bakes its mesh collider on a worker, as a voxel object does after each new
/// mesh: the crate above it is held still until the floor has its shape.
class BakedFloor final : public ComponentOf<BakedFloor> {
public:
    std::shared_ptr<const MeshData> mesh;
    Ref<RigidBody> frozen;
    MeshColliderBake bake;
    std::uint64_t startedIn = 0;
    std::uint64_t handedIn = 0;

    void OnStart() override {
        ASSERT_TRUE(bake.Start(*Get<MeshCollider>(), mesh));
        EXPECT_FALSE(bake.Start(*Get<MeshCollider>(), mesh));  // one bake at a time
        startedIn = OwnerEngine().Time().FrameCount();
        if (frozen) frozen->SetKinematic(true);
    }
    void OnFrame() override {
        if (!bake.Poll()) return;
        handedIn = OwnerEngine().Time().FrameCount();
        if (frozen) frozen->SetKinematic(false);
    }
};

struct BakeScene : PhysicsScene {
    explicit BakeScene(JobMode mode) {
        t.frames.SetJobMode(mode);
        floorObject = t.engine.CreateObject("Floor");
        collider = floorObject->Add<MeshCollider>();
        floor = floorObject->Add<BakedFloor>();
        floor->mesh = std::make_shared<const MeshData>(testing::FloorMesh(0.0f, 20.0f, 77));
        crate = Box("Crate", {0.0f, 2.0f, 0.0f});
        floor->frozen = crate->Get<RigidBody>();
    }
    GameObject* floorObject;
    MeshCollider* collider;
    BakedFloor* floor;
    GameObject* crate;
};

TEST(MeshColliderBake, HandsTheShapeOverWhenPolledWithoutTheMainThreadWaiting) {
    for (const JobMode mode : {JobMode::NextFrame, JobMode::Workers}) {
        SCOPED_TRACE(static_cast<int>(mode));
        BakeScene s(mode);
        // Worker threads take real time to start: give them a moment between frames.
        const bool handed = s.t.frames.StepUntil(
            [&] {
                if (s.floor->handedIn != 0) return true;
                if (mode == JobMode::Workers)
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                return false;
            },
            5000);
        ASSERT_TRUE(handed);
        if (mode == JobMode::NextFrame) {
            EXPECT_EQ(s.floor->handedIn, s.floor->startedIn + 1);
        } else {
            // A worker may finish before the owner's first poll, which then hands it over in
            // the frame it started; never earlier.
            EXPECT_GE(s.floor->handedIn, s.floor->startedIn);
        }
        EXPECT_EQ(s.physics.World().MeshId(s.collider->Id()), 77u);
        EXPECT_EQ(s.physics.World().Stats().meshShapesFromBake, 1u);
        EXPECT_EQ(s.physics.World().Stats().meshShapesBuiltInline, 0u);
        // Held while the floor had no shape, then it lands on the baked one.
        EXPECT_EQ(s.crate->Position().y, 2.0f);
        s.RunFor(2.0);
        EXPECT_NEAR(s.crate->Position().y, 0.5f, 0.03f);
        EXPECT_EQ(s.t.engine.Jobs().Stats().waitsOnUnfinished, 0u);
    }
}

TEST(MeshColliderBake, BeforeTheHandOverTheColliderHasNoMesh) {
    BakeScene s(JobMode::Manual);
    s.t.frames.Step(5);  // the job is held: nothing to hand over
    EXPECT_TRUE(s.floor->bake.IsRunning());
    EXPECT_FALSE(s.floor->bake.IsCompleted());
    EXPECT_EQ(s.physics.World().MeshId(s.collider->Id()), 0u);
    EXPECT_EQ(s.collider->Mesh(), nullptr);
    EXPECT_FALSE(s.physics.Queries().RayCast({0.0f, 5.0f, 3.0f}, {0.0f, -1.0f, 0.0f}, 10.0f));
    s.t.frames.RunHeldJobs();
    s.t.frames.Step();
    EXPECT_NE(s.floor->handedIn, 0u);
    EXPECT_EQ(s.collider->Mesh(), s.floor->mesh);
    const auto hit = s.physics.Queries().RayCast({0.0f, 5.0f, 3.0f}, {0.0f, -1.0f, 0.0f}, 10.0f);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(s.physics.ObjectOf(hit->hit), s.floorObject);
}

TEST(MeshColliderBake, ACollidersDestroyedBeforeTheBakeEndsIsLeftAlone) {
    BakeScene s(JobMode::Manual);
    LogCapture logs;
    s.t.frames.Step();
    MeshColliderBake& bake = s.floor->bake;
    s.t.engine.Destroy(s.collider);
    s.t.frames.Step();
    s.t.frames.RunHeldJobs();
    s.t.frames.Step();
    EXPECT_NE(s.floor->handedIn, 0u);  // the bake finished and was dropped
    EXPECT_FALSE(bake.IsRunning());
    EXPECT_EQ(s.physics.World().Stats().meshShapesFromBake, 0u);
    EXPECT_EQ(s.physics.World().Stats().meshShapesBuiltInline, 0u);
    EXPECT_EQ(logs.Count(LogLevel::Error), 0u);
}

TEST(MeshColliderBake, ACopiedOwnerStartsWithAnIdleBakeOfItsOwn) {
    BakeScene s(JobMode::Manual);
    s.t.frames.Step();
    ASSERT_TRUE(s.floor->bake.IsRunning());
    const MeshColliderBake copy(s.floor->bake);
    EXPECT_FALSE(copy.IsRunning());
    EXPECT_FALSE(copy.IsCompleted());
    s.t.frames.RunHeldJobs();
}

}  // namespace
}  // namespace engine

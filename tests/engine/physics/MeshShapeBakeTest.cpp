/*
 * Follows a mesh collision shape down its two routes into a PhysicsWorld: baked ahead by
 * MeshShapeBakeJob and adopted, or built by the world itself when SetMesh finds no match. The
 * baked route has a fixed order: Prepare, Execute (called directly or through the job system),
 * TakeResult, AdoptBakedShape, then SetMesh with the mesh that was baked. The counters in Stats()
 * tell which route a shape came by, and the height of a resting body tells which mesh is in force.
 */
#include <gtest/gtest.h>

#include "engine/jobs/JobSystem.h"
#include "engine/physics/MeshShapeBake.h"
#include "engine/physics/PhysicsWorld.h"
#include "tests/engine/physics/TestMeshes.h"

namespace engine {
namespace {

using testing::FloorMesh;

constexpr float kDt = 0.02f;

struct MeshScene {
    MeshScene() {
        ColliderDesc d;
        d.shape = ColliderShape::Mesh;
        ground = world.CreateCollider(d);
        // No bake has been adopted yet, so this call builds the shape inline and every MeshScene
        // starts with meshShapesBuiltInline at 1.
        world.SetMesh(ground, &floorA);
        BodyDesc bd;
        bd.position = {0.0f, 0.5f, 0.0f};
        box = world.CreateBody(bd);
        ColliderDesc cd;
        cd.body = box;
        world.CreateCollider(cd);
    }
    float Height() const { return world.BodyPosition(box).y; }

    // The world is handed the addresses of these meshes. Declared before it, they are destroyed
    // after it.
    MeshData floorA = FloorMesh(0.0f, 20.0f, 101);
    MeshData floorB = FloorMesh(-3.0f, 20.0f, 102);  // the ground after a cut lowered it
    PhysicsWorld world;
    ColliderId ground;
    BodyId box;
};

class MeshRebake : public ::testing::TestWithParam<JobMode> {};

TEST_P(MeshRebake, ABodyOnARebakedMeshMeetsTheNewMeshOnlyOnceTheBakeIsHandedOver) {
    MeshScene scene;
    MeshShapeBakeJob bake;  // made before the job system, so it outlives the system's last wait
    JobSystem jobs(GetParam(), 2);
    bake.Prepare(scene.floorB, false);
    const JobHandle handle = jobs.Schedule(bake);
    const auto builtBefore = scene.world.Stats().meshShapesBuiltInline;

    // Frames run until 150 after the hand-over; on worker threads the bake takes however long
    // it takes, and the body must wait on the old mesh meanwhile.
    int handedOverAt = -1;
    // The hand-over frame already steps on the new mesh, so 150 steps (3 s) follow it. In Manual
    // mode that is frames 30 to 179, ample for a 3 m drop.
    for (int frame = 0; handedOverAt < 0 ? frame < 100000 : frame < handedOverAt + 150; ++frame) {
        jobs.BeginFrame();
        // Runs ahead of the completion check below, so Manual mode hands over in this same frame,
        // exactly 30.
        if (GetParam() == JobMode::Manual && frame == 30) jobs.RunHeld();
        if (handedOverAt < 0 && handle.IsCompleted()) {
            // Adopting must come first: SetMesh is where a shape is chosen, and without the bake
            // at hand it would build floorB inline and raise that counter.
            scene.world.AdoptBakedShape(bake.TakeResult());
            scene.world.SetMesh(scene.ground, &scene.floorB);
            handedOverAt = frame;
        }
        scene.world.Step(kDt);
        if (handedOverAt < 0) {
            ASSERT_NEAR(scene.Height(), 0.5f, 0.02f) << "frame " << frame;
        }
    }
    // Still -1 if the bake never completed within the 100000 frames.
    ASSERT_GE(handedOverAt, 0);
    if (GetParam() == JobMode::Manual) {
        EXPECT_EQ(handedOverAt, 30);
    }
    EXPECT_NEAR(scene.Height(), -2.5f, 0.02f);
    EXPECT_EQ(scene.world.MeshId(scene.ground), 102u);
    // The collider took the baked shape: nothing was built on the main thread.
    EXPECT_EQ(scene.world.Stats().meshShapesBuiltInline, builtBefore);
    EXPECT_EQ(scene.world.Stats().meshShapesFromBake, 1u);
    jobs.WaitAll();
}

INSTANTIATE_TEST_SUITE_P(AllModes, MeshRebake,
                         ::testing::Values(JobMode::Manual, JobMode::NextFrame, JobMode::Inline,
                                           JobMode::Workers));

TEST(MeshShapeBake, WithoutABakeTheColliderBuildsTheShapeItselfAndSharesItBetweenColliders) {
    MeshScene scene;
    EXPECT_EQ(scene.world.Stats().meshShapesBuiltInline, 1u);
    ColliderDesc d;
    d.shape = ColliderShape::Mesh;
    // Same mesh as the ground, so the count stays at 1 after SetMesh: the second collider reuses
    // the first one's shape.
    const ColliderId twin = scene.world.CreateCollider(d);
    scene.world.SetMesh(twin, &scene.floorA);
    EXPECT_EQ(scene.world.Stats().meshShapesBuiltInline, 1u);
    // A bake of another mesh is not taken for this one.
    MeshShapeBakeJob bake;
    bake.Prepare(scene.floorB, false);
    bake.Execute();
    scene.world.AdoptBakedShape(bake.TakeResult());
    // Id 103 against the baked 102: the adopted shape stays unused and the inline count goes from
    // 1 to 2.
    const MeshData floorC = FloorMesh(-1.0f, 20.0f, 103);
    scene.world.SetMesh(twin, &floorC);
    EXPECT_EQ(scene.world.Stats().meshShapesBuiltInline, 2u);
    EXPECT_EQ(scene.world.Stats().meshShapesFromBake, 0u);
    // No mesh: the ground is gone and the box falls.
    scene.world.SetMesh(scene.ground, nullptr);
    scene.world.SetMesh(twin, nullptr);
    // 0.6 s of free fall at 9.81 m/s² is about 1.8 m, taking the box from 0.5 to roughly -1.3.
    for (int i = 0; i < 30; ++i)
        scene.world.Step(kDt);
    EXPECT_LT(scene.Height(), 0.0f);
}

TEST(MeshShapeBake, AConvexMeshColliderCollidesAsTheHullOfItsVertices) {
    PhysicsWorld world;
    ColliderDesc ground;
    ground.size = {20.0f, 2.0f, 20.0f};
    ground.position = {0.0f, -1.0f, 0.0f};
    world.CreateCollider(ground);
    MeshData block;
    block.indexFormat = IndexFormat::UInt32;
    // One unit high about its own origin, so at rest on the ground's top at y = 0 the body's
    // centre is at 0.5. Six faces of two triangles give the 12 expected below.
    testing::AddBox(block, {-1.0f, -0.5f, -1.0f}, {1.0f, 0.5f, 1.0f});
    block.id = 7;
    BodyDesc bd;
    bd.position = {0.0f, 3.0f, 0.0f};
    const BodyId body = world.CreateBody(bd);
    ColliderDesc cd;
    cd.body = body;
    cd.shape = ColliderShape::Mesh;
    cd.convex = true;
    const ColliderId hull = world.CreateCollider(cd);
    MeshShapeBakeJob bake;
    // Baked as convex to match the collider's own convex setting.
    bake.Prepare(block, true);
    bake.Execute();
    const std::shared_ptr<BakedMeshShape> shape = bake.TakeResult();
    ASSERT_TRUE(shape && shape->HasShape());
    EXPECT_EQ(shape->TriangleCount(), 12u);
    world.AdoptBakedShape(shape);
    world.SetMesh(hull, &block);
    EXPECT_EQ(world.Stats().meshShapesFromBake, 1u);
    for (int i = 0; i < 150; ++i)
        world.Step(kDt);
    EXPECT_NEAR(world.BodyPosition(body).y, 0.5f, 0.03f);
}

TEST(MeshShapeBake, TrianglesNamingMissingVerticesAreDroppedNotRead) {
    // The floor's own two triangles are the ones that must survive. The four indices added make
    // one triple that is dropped whole for its 400, and one leftover too short to form a triangle.
    MeshData bad = FloorMesh(0.0f, 4.0f, 9);
    bad.indices32.push_back(0);
    bad.indices32.push_back(1);
    bad.indices32.push_back(400);  // no such vertex
    bad.indices32.push_back(2);    // and a stray index
    const std::shared_ptr<BakedMeshShape> shape = BakedMeshShape::FromMesh(bad, false);
    EXPECT_EQ(shape->TriangleCount(), 2u);
    EXPECT_TRUE(shape->HasShape());
    // An empty mesh still yields an object, so HasShape() has to be asked as well as the pointer.
    const std::shared_ptr<BakedMeshShape> empty = BakedMeshShape::FromMesh(MeshData{}, false);
    EXPECT_FALSE(empty->HasShape());
    // 16-bit meshes read the same.
    MeshData small;
    // The format decides which index array is read; here only indices16 is filled.
    small.indexFormat = IndexFormat::UInt16;
    small.positions = {{0, 0, 0}, {0, 0, 1}, {1, 0, 1}};
    small.indices16 = {0, 1, 2};
    EXPECT_EQ(BakedMeshShape::FromMesh(small, false)->TriangleCount(), 1u);
}

}  // namespace
}  // namespace engine

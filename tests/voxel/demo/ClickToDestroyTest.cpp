// The click cutter: one ray per frame while the pointer is held (one per press with left shift),
// from the camera through the pointer, cutting the voxel object above the hit collider; nothing
// for a press that began on the UI, in item mode or during a two-finger gesture.

#include <gtest/gtest.h>

#include "DemoScene.h"
#include "engine/core/GameObject.h"
#include "voxel/demo/ClickToDestroy.h"
#include "voxel/demo/SphereHit.h"

namespace Frangor {
namespace {

using engine::PointerPhase;
using testing::DemoScene;
using testing::DemoVoxels;

struct ClickScene : DemoScene {
    ClickScene() : building(AddVoxels("Building", {0.0f, 0.0f, 0.0f})) {
        click = t.engine.CreateObject("Clicker")->Add<ClickToDestroy>();
        click->cam = camera;
        click->destructionRadius = 3.0f;
        EXPECT_TRUE(Settle());
        queries = &ScriptQueries();
    }
    /// Every ray of the next `frames` frames hits the building at `point`.
    void HitFor(int frames, glm::vec3 point = {0.5f, 1.0f, -2.0f}) {
        for (int i = 0; i < frames; ++i)
            queries->QueueRayHit(HitOn(building, point));
    }
    DemoVoxels& building;
    ClickToDestroy* click = nullptr;
    engine::ScriptedPhysicsQueries* queries = nullptr;
};

TEST(ClickToDestroy, CutsWhereTheRayFromTheCameraHitsWhileThePointerIsHeld) {
    ClickScene s;
    s.HitFor(3);
    s.Pointer(PointerPhase::Down, {400.0f, 550.0f});  // near the top of the screen
    s.t.frames.Step(3);
    ASSERT_EQ(s.queries->RayCalls().size(), 3u) << "one ray per held frame";
    const auto& ray = s.queries->RayCalls()[0];
    EXPECT_NEAR(ray.origin.z, -10.0f, 0.5f) << "from the camera";
    EXPECT_GT(ray.direction.z, 0.5f) << "into the scene";
    EXPECT_GT(ray.direction.y, 0.1f) << "a point near the top of the screen looks up";
    EXPECT_FLOAT_EQ(ray.maxDistance, ClickToDestroy::kRayLength);
    ASSERT_EQ(s.building.cuts.size(), 3u);
    EXPECT_EQ(s.building.cuts[0].start, glm::vec3(0.5f, 1.0f, -2.0f));
    EXPECT_EQ(s.building.cuts[0].range, 3.0f);
    EXPECT_EQ(s.building.cuts[0].destructionType, Destruction::DestructionType::Sphere);

    s.Pointer(PointerPhase::Up, {400.0f, 550.0f});
    s.t.frames.Step(2);
    EXPECT_EQ(s.queries->RayCalls().size(), 3u) << "nothing once released";

    // A tap inside one frame still cuts once.
    s.HitFor(1);
    s.Pointer(PointerPhase::Down, {400.0f, 300.0f});
    s.Pointer(PointerPhase::Up, {400.0f, 300.0f});
    s.t.frames.Step(2);
    EXPECT_EQ(s.building.cuts.size(), 4u);
}

TEST(ClickToDestroy, WithLeftShiftHeldOnlyThePressFrameCuts) {
    ClickScene s;
    s.HitFor(5);
    s.input.PushKey(engine::Key::LeftShift, true);
    s.Pointer(PointerPhase::Down, {400.0f, 300.0f});
    s.t.frames.Step(4);
    EXPECT_EQ(s.queries->RayCalls().size(), 1u);
    EXPECT_EQ(s.building.cuts.size(), 1u);

    // Letting go of shift while still holding: cutting every frame again.
    s.input.PushKey(engine::Key::LeftShift, false);
    s.t.frames.Step(2);
    EXPECT_EQ(s.building.cuts.size(), 3u);
}

TEST(ClickToDestroy, AHitOnAChildColliderCutsTheObjectAboveItAndOtherHitsCutNothing) {
    ClickScene s;
    // A plain collider with no voxel object above it.
    engine::GameObject* wall = s.t.engine.CreateObject("Wall");
    engine::BoxCollider* wallCollider = wall->Add<engine::BoxCollider>();
    wallCollider->SetSize(glm::vec3(1.0f));
    s.t.frames.Step();
    engine::RayHit onWall;
    onWall.hit = s.physics.HitOf(*wallCollider);
    s.queries->QueueRayHit(onWall);
    s.queries->QueueRayHit(std::nullopt);
    s.HitFor(1);
    s.Pointer(PointerPhase::Down, {400.0f, 300.0f});
    s.t.frames.Step(3);
    EXPECT_EQ(s.queries->RayCalls().size(), 3u);
    EXPECT_EQ(s.building.cuts.size(), 1u) << "only the hit on the building's mesh node cuts";
}

TEST(ClickToDestroy, StaysStillForUiPressesItemModeAndTwoFingers) {
    struct Case {
        const char* name;
        bool pressOnUi;
        bool itemMode;
        bool twoFingers;
    };
    const Case cases[] = {
        {"press began on the UI", true, false, false},
        {"a SphereHit is in item mode", false, true, false},
        {"two fingers down", false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClickScene s;
        s.Panel({0.0f, 0.0f}, {200.0f, 200.0f});
        if (c.itemMode) {
            SphereHit* hit = s.t.engine.CreateObject("Thrower")->Add<SphereHit>();
            hit->items.push_back({});
            hit->SelectItem(0);
        }
        s.HitFor(3);
        const glm::vec2 at = c.pressOnUi ? glm::vec2(100.0f, 100.0f) : glm::vec2(400.0f, 300.0f);
        s.Pointer(PointerPhase::Down, at, c.twoFingers ? 0 : engine::kMousePointerId);
        if (c.twoFingers) s.Pointer(PointerPhase::Down, {450.0f, 300.0f}, 1);
        s.t.frames.Step();
        // Dragging off the UI does not turn a UI press into a cut.
        s.Pointer(PointerPhase::Move, {400.0f, 300.0f}, c.twoFingers ? 0 : engine::kMousePointerId);
        s.t.frames.Step(2);
        EXPECT_TRUE(s.building.cuts.empty());
    }
}

TEST(ClickToDestroy, AcceptedCutEmptiesCellsOfTheObject) {
    ClickScene s;
    s.building.refuseCuts = false;
    const int before = s.building.obj->voxelData->GetActiveVoxelCount();
    s.HitFor(1, {0.0f, 0.0f, 0.0f});
    s.Pointer(PointerPhase::Down, {400.0f, 300.0f});
    s.t.frames.Step();
    s.Pointer(PointerPhase::Up, {400.0f, 300.0f});
    ASSERT_TRUE(s.Settle());
    EXPECT_LT(s.building.obj->voxelData->GetActiveVoxelCount(), before);
}

TEST(ClickToDestroy, SwitchToMovementLoadsTheFirstScene) {
    ClickScene s;
    std::vector<std::string> built;
    s.t.engine.Scenes().Register("Movement",
                                 [&built](engine::Engine&) { built.push_back("Movement"); });
    s.t.engine.Scenes().Register("Demo", [&built](engine::Engine&) { built.push_back("Demo"); });
    s.click->SwitchToMovement();
    s.t.frames.Step();
    EXPECT_EQ(built, std::vector<std::string>{"Movement"});
}

}  // namespace
}  // namespace Frangor

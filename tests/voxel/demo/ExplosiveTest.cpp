// The explosive: after its delay in game seconds, every destructible voxel object with a
// collider in range is cut once at the charge (a sphere, or a cube for a non-zero type) and the
// charge is gone; objects out of range are left alone. Real colliders, real overlap.

#include <gtest/gtest.h>

#include "DemoScene.h"
#include "engine/core/GameObject.h"
#include "voxel/demo/Explosive.h"

namespace Frangor {
namespace {

using Destruction::DestructionType;
using testing::DemoScene;
using testing::DemoVoxels;

TEST(Explosive, AfterItsDelayCutsEachObjectInRangeOnceAndDestroysItself) {
    struct Case {
        int destructionType;
        DestructionType cut;
    };
    for (const Case c : {Case{0, DestructionType::Sphere}, Case{2, DestructionType::Cube}}) {
        SCOPED_TRACE(c.destructionType);
        DemoScene s;
        DemoVoxels& near = s.AddVoxels("Near", {0.0f, 0.0f, 0.0f});
        // A second collider on another node of the same object: still one cut.
        engine::GameObject* wing = s.t.engine.CreateObject("Wing", near.root);
        wing->SetLocalPosition({0.0f, 3.0f, 0.0f});
        wing->Add<engine::BoxCollider>()->SetSize(glm::vec3(2.0f));
        DemoVoxels& side = s.AddVoxels("Side", {9.0f, 0.0f, 0.0f});  // its face is 7 away
        DemoVoxels& far = s.AddVoxels("Far", {30.0f, 0.0f, 0.0f});
        ASSERT_TRUE(s.Settle());

        engine::GameObject* charge = s.t.engine.CreateObject("Charge");
        charge->SetPosition({0.0f, 1.0f, 0.0f});
        Explosive* explosive = charge->Add<Explosive>();
        explosive->explosionDelay = 0.5f;
        explosive->explosionRadius = 8.0f;
        explosive->explosionForce = 6.0f;
        explosive->destructionType = c.destructionType;
        const engine::ObjectRef chargeRef(charge);

        s.t.frames.RunFor(0.45);
        EXPECT_TRUE(near.cuts.empty()) << "not before the delay";
        EXPECT_TRUE(chargeRef);
        s.t.frames.RunFor(0.1);
        ASSERT_EQ(near.cuts.size(), 1u);
        EXPECT_EQ(near.cuts[0].destructionType, c.cut);
        EXPECT_EQ(near.cuts[0].start, glm::vec3(0.0f, 1.0f, 0.0f));
        EXPECT_EQ(near.cuts[0].range, 6.0f);
        EXPECT_EQ(side.cuts.size(), 1u);
        EXPECT_TRUE(far.cuts.empty());
        EXPECT_FALSE(chargeRef) << "the charge is gone";
        s.t.frames.Step(30);
        EXPECT_EQ(near.cuts.size(), 1u) << "once only";
    }
}

TEST(Explosive, WithoutDelayGoesOffInItsFirstFramesAndCutsForReal) {
    DemoScene s;
    DemoVoxels& block = s.AddVoxels("Block", {0.0f, 0.0f, 0.0f}, 6);
    block.refuseCuts = false;
    ASSERT_TRUE(s.Settle());
    const int before = block.obj->voxelData->GetActiveVoxelCount();
    engine::GameObject* charge = s.t.engine.CreateObject("Charge");
    charge->SetPosition(block.root->Position());
    charge->Add<Explosive>()->explosionForce = 2.0f;
    const engine::ObjectRef chargeRef(charge);
    s.t.frames.Step(2);
    EXPECT_FALSE(chargeRef);
    ASSERT_TRUE(s.Settle());
    EXPECT_LT(block.obj->voxelData->GetActiveVoxelCount(), before);
}

}  // namespace
}  // namespace Frangor

// The add-ons that push bodies at a cut: debris pushed away from (or towards) the cut once its
// body is free to move, and small objects that refuse cuts by chance and jump when hit.

#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <utility>
#include <vector>

#include "AddonScene.h"
#include "engine/base/Log.h"
#include "voxel/Mod_DestructionForce.h"
#include "voxel/Mod_SmallFragment.h"

namespace Frangor {
namespace {

using Fragmenting::SphereFragmenterData;
using testing::AddonScene;
using testing::ColliderKind;

void ExpectNear(glm::vec3 actual, glm::vec3 expected, const char* what) {
    EXPECT_NEAR(glm::length(actual - expected), 0.0f, 1e-3f)
        << what << ": (" << actual.x << ", " << actual.y << ", " << actual.z << ") vs ("
        << expected.x << ", " << expected.y << ", " << expected.z << ")";
}

struct Spawned {
    engine::RigidBody* body;
    glm::vec3 position;
};

/// An 8 × 8 × 8 block with the force add-on; the cut at (4, 4, 4) with range 3 spawns several
/// debris pieces around it.
struct ForceScene : AddonScene {
    ForceScene() {
        mod = root->Add<Mod_DestructionForce>();
        mod->destructionForce = 4.0f;
    }
    void Cut() {
        Build({8, 8, 8});
        obj->onFragmentSpawned.Add([this](engine::GameObject* o) {
            spawned.push_back({o->Get<engine::RigidBody>(), o->Position()});
        });
        ASSERT_TRUE(obj->AddDestruction_Sphere(cut, 3.0f, SphereFragmenterData{1, 2, 1.0f}));
        ASSERT_TRUE(t.frames.StepUntil([&] { return !spawned.empty(); }, 10));
    }
    Mod_DestructionForce* mod = nullptr;
    glm::vec3 cut{4.0f, 4.0f, 4.0f};
    std::vector<Spawned> spawned;
};

TEST(Mod_DestructionForce, PushesEachPieceAlongTheLineFromTheCut) {
    for (const bool inverse : {false, true}) {
        SCOPED_TRACE(inverse ? "inverse" : "outwards");
        ForceScene s;
        s.mod->inverseDirection = inverse;
        s.Cut();
        s.t.frames.Step(3);
        EXPECT_TRUE(s.mod->cachedFragments.empty());
        for (const Spawned& p : s.spawned) {
            ASSERT_NE(p.body, nullptr);
            glm::vec3 expected = glm::normalize(p.position - s.cut) * 4.0f;
            if (inverse) expected = -expected;
            ExpectNear(p.body->Velocity(), expected, "velocity");
        }
    }
}

TEST(Mod_DestructionForce, KinematicPiecesWaitAndGonePiecesAreDropped) {
    ForceScene s;
    s.debrisBody->SetKinematic(true);
    s.Cut();
    ASSERT_GE(s.spawned.size(), 2u);
    s.t.frames.Step(10);
    ASSERT_EQ(s.mod->cachedFragments.size(), s.spawned.size());
    for (const Spawned& p : s.spawned)
        EXPECT_EQ(p.body->Velocity(), glm::vec3(0.0f));

    // One piece freed, one destroyed, the rest still kinematic.
    s.spawned[0].body->SetKinematic(false);
    s.t.engine.Destroy(&s.spawned[1].body->Object());
    s.t.frames.Step(3);
    ExpectNear(s.spawned[0].body->Velocity(), glm::normalize(s.spawned[0].position - s.cut) * 4.0f,
               "freed piece");
    EXPECT_EQ(s.mod->cachedFragments.size(), s.spawned.size() - 2);
    for (const auto& [body, force] : s.mod->cachedFragments) {
        EXPECT_TRUE(body->IsKinematic());
    }
}

TEST(Mod_DestructionForce, PieceAtTheCutPointGetsNoPush) {
    ForceScene s;
    s.Build({4, 4, 4});
    s.obj->lastDestructionPoint = {1.0f, 2.0f, 3.0f};
    engine::GameObject* piece =
        s.t.engine.Instantiate(*s.debris, {1.0f, 2.0f, 3.0f}, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    s.mod->OnFragmentSpawned(piece);
    engine::GameObject* noBody = s.t.engine.CreateObject("No body");
    s.mod->OnFragmentSpawned(noBody);
    ASSERT_EQ(s.mod->cachedFragments.size(), 1u);
    EXPECT_EQ(s.mod->cachedFragments[0].second, glm::vec3(0.0f));
}

TEST(Mod_DestructionForce, WarnsWithoutADestructibleObject) {
    engine::LogCapture log;
    engine::TestEngine t;
    engine::GameObject* node = t.engine.CreateObject("Plain");
    node->Add<VoxelObjBase>();
    node->Add<Mod_DestructionForce>();
    t.frames.Step();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "No dynamicVoxelobject found!"));
}

/// A 2 × 2 × 2 object (8 cells) on a body at the origin, cut from (3, 0, 0).
struct SmallScene : AddonScene {
    SmallScene() : AddonScene(ColliderKind::None, true) {
        mod = root->Add<Mod_SmallFragment>();
        mod->destructionForce = 5.0f;
    }
    Mod_SmallFragment* mod = nullptr;
};

TEST(Mod_SmallFragment, RefusesCutsByChanceAndPushesEitherWay) {
    struct Case {
        float percentage;
        double draw;
        bool accepted;
    };
    const Case cases[] = {
        {0.5f, 0.7, false}, {0.5f, 0.3, true},   {0.5f, 0.5, true},
        {1.0f, 1.0, true},  {0.0f, 0.01, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.percentage << " / " << c.draw);
        SmallScene s;
        s.mod->destructionPercentage = c.percentage;
        s.Build({2, 2, 2});
        ASSERT_TRUE(s.mod->isSmallFragment);
        s.random->Script({c.draw});
        EXPECT_EQ(s.obj->AddDestruction_Sphere({3.0f, 0.0f, 0.0f}, 2.0f), c.accepted);
        EXPECT_EQ(s.random->ScriptedLeft(), 0u);
        ExpectNear(s.body->Velocity(), {-5.0f, 0.0f, 0.0f}, "push");
    }
}

TEST(Mod_SmallFragment, LargeObjectsAreLeftAlone) {
    SmallScene s;
    s.mod->thresholdVoxelCount = 8;  // 8 cells are not fewer than 8
    s.Build({2, 2, 2});
    EXPECT_FALSE(s.mod->isSmallFragment);
    s.random->Script({0.9});
    EXPECT_TRUE(s.obj->AddDestruction_Sphere({3.0f, 0.0f, 0.0f}, 2.0f));
    EXPECT_EQ(s.random->ScriptedLeft(), 1u);
    EXPECT_EQ(s.body->Velocity(), glm::vec3(0.0f));
}

}  // namespace
}  // namespace Frangor

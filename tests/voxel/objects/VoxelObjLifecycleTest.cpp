// The voxel object's lifecycle: grid assignment, validation, the first builds, removal of an
// emptied object by its empty action or its sandbox item, the pivot, the colliders, the rigid
// body held still until the first bake, and a rebuild cut short by the object's removal.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "VoxelObjScene.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/physics/PhysicsService.h"

namespace Frangor {
namespace {

using engine::LogCapture;
using engine::LogLevel;
using testing::ColliderKind;
using testing::EmptyGrid;
using testing::SandboxItemStandIn;
using testing::SolidGrid;
using testing::VoxelObjScene;

TEST(VoxelObjAssign, NothingLogsAndLeavesTheObjectInvalid) {
    VoxelObjScene<> s;
    LogCapture log;
    int loaded = 0;
    s.obj->onVoxelDataLoaded.Add([&](VoxelData&) { ++loaded; });
    s.obj->AssignVoxelData(std::nullopt, false);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "AssignVoxelData without valid voxeldata called!"));
    EXPECT_FALSE(s.obj->isValidObject);
    EXPECT_FALSE(s.obj->isCreated);
    EXPECT_EQ(loaded, 0);
    s.t.frames.Step(5);
    EXPECT_EQ(s.view->Mesh(), nullptr);
}

TEST(VoxelObjAssign, FirstAssignmentBuildsTwiceAndTheSecondMeshReplacesTheFirst) {
    VoxelObjScene<> s;
    std::vector<VoxelObjBase::MeshPtr> meshes;
    s.obj->onMeshGenerated.Add([&](const VoxelObjBase::MeshPtr& m) { meshes.push_back(m); });
    int loaded = 0;
    s.obj->onVoxelDataLoaded.Add([&](VoxelData& d) {
        ++loaded;
        EXPECT_EQ(d.length, glm::ivec3(4, 2, 1));
    });
    s.obj->calculateVoxelCount = true;
    s.obj->AssignVoxelData(SolidGrid({4, 2, 1}), false);
    EXPECT_TRUE(s.obj->isValidObject);
    EXPECT_TRUE(s.obj->isCreated);
    EXPECT_TRUE(s.obj->meshRegenerationActive);     // the build started at once
    EXPECT_TRUE(s.obj->meshRegenerationRequested);  // and another one is asked for
    EXPECT_EQ(loaded, 1);
    EXPECT_EQ(s.obj->startVoxelCount, 8);
    ASSERT_TRUE(s.Settle());
    ASSERT_EQ(meshes.size(), 2u);
    EXPECT_NE(meshes[0], meshes[1]);
    EXPECT_EQ(s.view->Mesh(), meshes[1]);
    EXPECT_EQ(s.obj->cMesh, meshes[1]);
    EXPECT_EQ(s.obj->currentVoxelCount, 8);
}

// A mesh is built on a worker, so the one a rebuild replaces is freed by a job in the frame
// after the scene let go of it (the mesh holder, and a mesh collider once its new shape is
// baked), not on the main thread where freeing it could wait for that worker's heap.
TEST(VoxelObjAssign, TheReplacedMeshIsFreedByAJobOnceTheSceneLetGoOfIt) {
    for (const ColliderKind kind : {ColliderKind::None, ColliderKind::Box, ColliderKind::Mesh}) {
        SCOPED_TRACE(static_cast<int>(kind));
        VoxelObjScene<> s(kind);
        s.obj->AssignVoxelData(SolidGrid({4, 2, 1}), false);
        ASSERT_TRUE(s.Settle());
        std::weak_ptr<const engine::MeshData> old = s.view->Mesh();
        ASSERT_FALSE(old.expired());
        s.obj->meshRegenerationRequested = true;
        int letGo = -1, freed = -1;
        for (int frame = 0; frame < 12 && freed < 0; ++frame) {
            s.t.frames.Step();
            if (old.expired()) {
                freed = frame;
                break;
            }
            const auto held = old.lock();
            const bool scene = s.view->Mesh() == held ||
                               (s.meshCollider != nullptr && s.meshCollider->Mesh() == held);
            if (!scene && letGo < 0) letGo = frame;
        }
        ASSERT_GE(letGo, 0);
        EXPECT_EQ(freed, letGo + 1);
        EXPECT_EQ(s.Waits(), 0u);
    }
}

TEST(VoxelObjAssign, ReplacementWhileARebuildRunsIsIgnored) {
    VoxelObjScene<> s;
    s.obj->AssignVoxelData(SolidGrid({4, 2, 1}), false);
    ASSERT_TRUE(s.obj->meshRegenerationActive);
    s.obj->AssignVoxelData(SolidGrid({2, 2, 2}), false);
    EXPECT_EQ(s.obj->voxelData->length, glm::ivec3(4, 2, 1));
    ASSERT_TRUE(s.Settle());
    // Idle now: a new grid is taken and rebuilt.
    s.obj->AssignVoxelData(SolidGrid({2, 2, 2}), false);
    EXPECT_EQ(s.obj->voxelData->length, glm::ivec3(2, 2, 2));
    ASSERT_TRUE(s.Settle());
    EXPECT_EQ(s.view->Mesh()->bounds.size, glm::vec3(2.0f));
}

TEST(VoxelObjValidation, EachMissingSettingFailsWithItsOwnError) {
    struct Case {
        std::string error;
        std::function<void(VoxelObjScene<>&)> spoil;
    };
    const std::vector<Case> cases = {
        {"Object scale can not be zero!", [](auto& s) { s.obj->objectScale = 0.0f; }},
        {"Target filter is null!", [](auto& s) { s.obj->targetFilter = nullptr; }},
        {"Mesh settings not assigned!", [](auto& s) { s.obj->meshSettings = nullptr; }},
        {"If setPivot is enabled the targetFilter needs to be on a child of the object!",
         [](auto& s) { s.obj->targetFilter = s.root->template Add<engine::MeshView>(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        VoxelObjScene<> s;
        c.spoil(s);
        LogCapture log;
        s.obj->AssignVoxelData(SolidGrid({2, 2, 2}), false);
        EXPECT_EQ(log.Texts(LogLevel::Error), std::vector<std::string>{c.error});
        EXPECT_FALSE(s.obj->isValidObject);
        EXPECT_FALSE(s.obj->isCreated);
        s.t.frames.Step(6);
        EXPECT_FALSE(s.obj->meshRegenerationActive);
        EXPECT_EQ(s.view->Mesh(), nullptr);
    }
}

TEST(VoxelObjValidation, FilterOnTheOwnNodeIsFineWithoutPivot) {
    VoxelObjScene<> s;
    s.obj->setPivot = false;
    s.obj->targetFilter = s.root->Add<engine::MeshView>();
    s.obj->AssignVoxelData(SolidGrid({2, 2, 2}), false);
    EXPECT_TRUE(s.obj->isValidObject);
    ASSERT_TRUE(s.Settle());
    EXPECT_NE(s.obj->targetFilter->Mesh(), nullptr);
}

TEST(VoxelObjCreate, WithoutAGridLogsAndCreatesNothing) {
    VoxelObjScene<> s;
    LogCapture log;
    s.obj->Create(false);
    EXPECT_TRUE(
        log.Contains(LogLevel::Info, "Trying to create a voxel object without a voxelData"));
    EXPECT_FALSE(s.obj->isCreated);
    EXPECT_EQ(s.obj->mesher, nullptr);
}

TEST(VoxelObjCreate, EditorModeBuildsAtOnceAndReleasesTheWorkers) {
    VoxelObjScene<> s;
    s.obj->AssignVoxelData(SolidGrid({3, 3, 3}), true);
    ASSERT_NE(s.view->Mesh(), nullptr);
    EXPECT_EQ(s.meshCollider->Mesh(), s.view->Mesh());  // no bake in editor mode
    EXPECT_FALSE(s.obj->meshRegenerationActive);
    EXPECT_EQ(s.obj->mesher, nullptr);
    EXPECT_FALSE(s.obj->voxelData.has_value());
}

// An object whose grid has no solid cell: the routine finds it empty, shows nothing, and the
// next frame step removes the object by its empty action.
TEST(VoxelObjRemoval, EmptyGridIsRemovedByItsEmptyAction) {
    struct Case {
        EmptyAction action;
        bool activeAfter;
        bool aliveAfter;
    };
    for (const Case c :
         {Case{EmptyAction::Destroy, true, false}, Case{EmptyAction::Deactive, false, true},
          Case{EmptyAction::None, true, true}}) {
        SCOPED_TRACE(static_cast<int>(c.action));
        VoxelObjScene<> s;
        s.settings->emptyAction = c.action;
        int destroyed = 0;
        s.obj->onVoxelDestroy.Add([&] { ++destroyed; });
        engine::ObjectRef root = s.root;
        s.obj->AssignVoxelData(EmptyGrid({3, 3, 3}), false);
        EXPECT_TRUE(s.obj->objectDestructionRequested);  // the first build found it empty
        EXPECT_EQ(s.view->Mesh(), nullptr);
        s.t.frames.Step(2);
        EXPECT_EQ(destroyed, 1);
        EXPECT_EQ(static_cast<bool>(root), c.aliveAfter);
        if (!c.aliveAfter) continue;
        EXPECT_EQ(s.root->ActiveSelf(), c.activeAfter);
        EXPECT_FALSE(s.obj->isValidObject);
        EXPECT_FALSE(s.obj->isCreated);
        EXPECT_FALSE(s.obj->meshRegenerationActive);
        EXPECT_FALSE(s.obj->meshRegenerationRequested);
        EXPECT_FALSE(s.obj->voxelData.has_value());
        EXPECT_EQ(s.obj->mesher, nullptr);
        s.t.frames.Step(3);
        EXPECT_EQ(destroyed, 1);  // removed once
    }
}

TEST(VoxelObjRemoval, SandboxItemIsRecycledInsteadOfTheEmptyAction) {
    VoxelObjScene<> s;
    s.settings->emptyAction = EmptyAction::Destroy;
    SandboxItemStandIn* item = s.root->Add<SandboxItemStandIn>();
    s.obj->AssignVoxelData(SolidGrid({2, 2, 2}), false);
    ASSERT_TRUE(s.Settle());
    // Every cell goes; the next rebuild finds the grid empty.
    for (std::size_t i = 0; i < s.obj->voxelData->voxels.Length(); ++i) {
        s.obj->voxelData->voxels[i] = emptyVoxel;
    }
    s.obj->meshRegenerationRequested = true;
    s.t.frames.Step(3);
    EXPECT_EQ(item->recycles, 1);
    EXPECT_TRUE(s.root->IsAlive());
    EXPECT_TRUE(s.root->ActiveSelf());
    EXPECT_EQ(s.view->Mesh(), nullptr);
    EXPECT_EQ(s.meshCollider->Mesh(), nullptr);
}

TEST(VoxelObjRemoval, RecycleClearsTheFlagsAndReleasesTheGrid) {
    VoxelObjScene<> s;
    int destroyed = 0;
    s.obj->onVoxelDestroy.Add([&] { ++destroyed; });
    s.obj->AssignVoxelData(SolidGrid({2, 2, 2}), false);
    s.t.frames.Step();
    s.obj->OnRecycle();
    EXPECT_EQ(destroyed, 1);
    EXPECT_FALSE(s.obj->meshRegenerationActive || s.obj->meshRegenerationRequested ||
                 s.obj->isValidObject || s.obj->isCreated);
    EXPECT_FALSE(s.obj->voxelData.has_value());
    EXPECT_EQ(s.view->Mesh(), nullptr);
    EXPECT_TRUE(s.root->ActiveSelf());
    // A recycled object takes a grid again and builds it.
    s.obj->AssignVoxelData(SolidGrid({3, 1, 1}), false);
    ASSERT_TRUE(s.Settle());
    EXPECT_EQ(s.view->Mesh()->bounds.size, glm::vec3(3.0f, 1.0f, 1.0f));
}

// Removal in the middle of a rebuild: the routine ends at its next step and never shows a mesh;
// a new grid assigned afterwards is built normally.
TEST(VoxelObjRemoval, RebuildCutShortByRemovalEndsAtItsNextStep) {
    for (const int framesBefore : {1, 2, 3}) {
        SCOPED_TRACE(framesBefore);
        VoxelObjScene<> s;
        s.settings->emptyAction = EmptyAction::None;
        s.obj->AssignVoxelData(SolidGrid({4, 4, 4}), false);
        ASSERT_TRUE(s.Settle());
        const auto before = s.view->Mesh();
        int generated = 0;
        s.obj->onMeshGenerated.Add([&](const VoxelObjBase::MeshPtr&) { ++generated; });
        s.obj->meshRegenerationRequested = true;
        s.t.frames.Step(framesBefore);
        ASSERT_TRUE(s.obj->meshRegenerationActive);
        s.obj->objectDestructionRequested = true;
        s.t.frames.Step(6);
        EXPECT_EQ(generated, 0);
        EXPECT_EQ(s.view->Mesh(), nullptr);
        EXPECT_NE(before, nullptr);
        EXPECT_FALSE(s.obj->meshRegenerationActive);
        s.obj->AssignVoxelData(SolidGrid({2, 2, 2}), false);
        ASSERT_TRUE(s.Settle());
        EXPECT_EQ(generated, 2);
        EXPECT_EQ(s.Waits(), 0u);
    }
}

TEST(VoxelObjRemoval, ObjectDestroyedMidRebuildReleasesItsWorkers) {
    VoxelObjScene<> s;
    s.obj->AssignVoxelData(SolidGrid({8, 8, 8}), false);
    ASSERT_TRUE(s.Settle());
    int generated = 0;
    s.obj->onMeshGenerated.Add([&](const VoxelObjBase::MeshPtr&) { ++generated; });
    s.obj->meshRegenerationRequested = true;
    s.t.frames.Step(2);  // greedy done, mesh stage scheduled
    engine::ObjectRef root = s.root;
    s.t.engine.Destroy(s.root);
    s.t.frames.Step(4);
    EXPECT_FALSE(root);
    EXPECT_EQ(generated, 0);
}

// Deactivation stops the mesh routine where it is; the object rebuilds once active again, and a
// pooled object deactivated mid-rebuild still takes the next grid it is given.
TEST(VoxelObjDeactivation, RebuildCutShortByDeactivationIsRedone) {
    for (const int framesBefore : {1, 2, 3}) {
        SCOPED_TRACE(framesBefore);
        VoxelObjScene<> s;
        s.obj->AssignVoxelData(SolidGrid({4, 4, 4}), false);
        ASSERT_TRUE(s.Settle());
        s.obj->meshRegenerationRequested = true;
        s.t.frames.Step(framesBefore);
        ASSERT_TRUE(s.obj->meshRegenerationActive);
        s.root->SetActive(false);
        s.t.frames.Step(3);
        s.root->SetActive(true);
        int generated = 0;
        s.obj->onMeshGenerated.Add([&](const VoxelObjBase::MeshPtr&) { ++generated; });
        ASSERT_TRUE(s.Settle());
        EXPECT_EQ(generated, 1);

        s.obj->meshRegenerationRequested = true;
        s.t.frames.Step(framesBefore);
        s.root->SetActive(false);
        s.root->SetActive(true);
        s.obj->AssignVoxelData(SolidGrid({2, 1, 1}), false);
        EXPECT_EQ(s.obj->voxelData->length, glm::ivec3(2, 1, 1));
        ASSERT_TRUE(s.Settle());
        EXPECT_EQ(s.view->Mesh()->bounds.size, glm::vec3(2.0f, 1.0f, 1.0f));
    }
}

TEST(VoxelObjDeactivation, GridAssignedWhileInactiveIsShownOnceActive) {
    VoxelObjScene<> s;
    s.root->SetActive(false);
    s.obj->AssignVoxelData(SolidGrid({2, 3, 4}), false);
    s.t.frames.Step(3);
    EXPECT_EQ(s.view->Mesh(), nullptr);
    s.root->SetActive(true);
    ASSERT_TRUE(s.Settle());
    ASSERT_NE(s.view->Mesh(), nullptr);
    EXPECT_EQ(s.view->Mesh()->bounds.size, glm::vec3(2.0f, 3.0f, 4.0f));
    EXPECT_EQ(s.meshCollider->Mesh(), s.view->Mesh());
}

TEST(VoxelObjPivot, PlacedOncePerCreate) {
    VoxelObjScene<> s;
    s.obj->AssignVoxelData(SolidGrid({4, 2, 1}), false);
    ASSERT_TRUE(s.Settle());
    // Bounds (-0.5, -0.5, -0.5) .. (3.5, 1.5, 0.5): the centre goes to the object's origin.
    EXPECT_EQ(s.meshNode->LocalPosition(), glm::vec3(-1.5f, -0.5f, 0.0f));
    // A new grid without a new Create keeps the old offset.
    s.obj->AssignVoxelData(SolidGrid({2, 2, 2}), false);
    ASSERT_TRUE(s.Settle());
    EXPECT_EQ(s.meshNode->LocalPosition(), glm::vec3(-1.5f, -0.5f, 0.0f));
    // After a Clear the next grid is created anew and placed again.
    s.obj->Clear();
    s.obj->AssignVoxelData(SolidGrid({2, 2, 2}), false);
    ASSERT_TRUE(s.Settle());
    EXPECT_EQ(s.meshNode->LocalPosition(), glm::vec3(-0.5f, -0.5f, -0.5f));
}

TEST(VoxelObjPivot, CornerPlacementAndScale) {
    VoxelObjScene<> s;
    s.obj->pivotPlacement = {0.0f, 0.0f, 0.0f};
    s.obj->objectScale = 0.5f;
    s.obj->AssignVoxelData(SolidGrid({4, 2, 1}), false);
    ASSERT_TRUE(s.Settle());
    EXPECT_EQ(s.meshNode->LocalPosition(), glm::vec3(0.25f, 0.25f, 0.25f));
}

TEST(VoxelObjCollider, BoxFollowsTheMeshBoundsAtOnce) {
    VoxelObjScene<> s(ColliderKind::Box);
    s.settings->meshConstructionJob = false;
    s.obj->AssignVoxelData(SolidGrid({4, 2, 1}), false);
    EXPECT_EQ(s.boxCollider->Size(), glm::vec3(1.0f));  // untouched until a mesh is shown
    s.t.frames.Step();
    ASSERT_NE(s.view->Mesh(), nullptr);
    // In the frame the mesh is shown, with no bake in between.
    EXPECT_EQ(s.boxCollider->Size(), glm::vec3(4.0f, 2.0f, 1.0f));
    EXPECT_EQ(s.boxCollider->Center(), glm::vec3(1.5f, 0.5f, 0.0f));
    EXPECT_FALSE(s.obj->colliderBakeRequested);
    ASSERT_TRUE(s.Settle());
    s.obj->Clear();
    EXPECT_EQ(s.boxCollider->Size(), glm::vec3(0.0f));
}

TEST(VoxelObjCollider, WithoutThreadedBakingTheColliderTakesTheMeshAtOnce) {
    VoxelObjScene<> s(ColliderKind::Mesh);
    s.settings->useThreadedCollisionBaking = false;
    s.settings->meshConstructionJob = false;
    s.obj->AssignVoxelData(SolidGrid({3, 3, 3}), false);
    EXPECT_EQ(s.obj->colliderBaker, nullptr);
    s.t.frames.Step(2);
    ASSERT_NE(s.view->Mesh(), nullptr);
    EXPECT_EQ(s.meshCollider->Mesh(), s.view->Mesh());
    EXPECT_FALSE(s.obj->colliderBakeRequested);
}

TEST(VoxelObjCollider, BodyHeldStillUntilTheFirstBake) {
    struct Case {
        bool freeze;
        bool threaded;
        bool kinematicAtStart;
    };
    for (const Case c :
         {Case{true, true, true}, Case{false, true, false}, Case{true, false, false}}) {
        SCOPED_TRACE(std::to_string(c.freeze) + std::to_string(c.threaded));
        VoxelObjScene<> s(ColliderKind::Mesh, true);
        s.settings->freezeRbWhileBaking = c.freeze;
        s.settings->useThreadedCollisionBaking = c.threaded;
        s.obj->AssignVoxelData(SolidGrid({3, 3, 3}), false);
        s.t.frames.Step();  // set-up step
        EXPECT_EQ(s.body->IsKinematic(), c.kinematicAtStart);
        ASSERT_TRUE(s.Settle());
        EXPECT_FALSE(s.body->IsKinematic());
        EXPECT_EQ(s.meshCollider->Mesh(), s.view->Mesh());
    }
}

TEST(VoxelObjCollider, BakeOfACollidersGoneMeanwhileHandsNothingOver) {
    VoxelObjScene<> s(ColliderKind::Mesh);
    s.obj->AssignVoxelData(SolidGrid({3, 3, 3}), false);
    ASSERT_TRUE(s.t.frames.StepUntil([&] { return s.obj->colliderBakeActive; }, 20));
    s.t.engine.Destroy(s.meshCollider);
    s.t.frames.Step();
    EXPECT_FALSE(s.obj->colliderBakeActive);
    EXPECT_NE(s.view->Mesh(), nullptr);
    EXPECT_EQ(s.Waits(), 0u);
}

TEST(VoxelObjCollider, ObjectsBakingTogetherEachGetTheirOwnShape) {
    // Mesh ids key the baked shapes (and the renderer's uploads): two objects building in the
    // same frames must not swap shapes, and each rebuild must read as new content.
    VoxelObjScene<> s(ColliderKind::Mesh);
    engine::GameObject* other = s.t.engine.CreateObject("Other");
    other->SetPosition({20.0f, 0.0f, 0.0f});
    engine::GameObject* node = s.t.engine.CreateObject("Voxel Mesh", other);
    VoxelObjBase* big = other->Add<VoxelObjBase>();
    big->targetFilter = node->Add<engine::MeshView>();
    big->targetCollider = engine::Ref<engine::Collider>(node->Add<engine::MeshCollider>());
    big->meshSettings = s.settings;
    s.obj->AssignVoxelData(SolidGrid({2, 2, 2}), false);
    big->AssignVoxelData(SolidGrid({6, 6, 6}), false);
    ASSERT_TRUE(s.t.frames.StepUntil(
        [&] {
            return s.Idle() && !big->colliderBakeActive && !big->colliderBakeRequested &&
                   !big->meshRegenerationActive && !big->meshRegenerationRequested;
        },
        50));
    ASSERT_NE(s.view->Mesh(), nullptr);
    ASSERT_NE(big->cMesh, nullptr);
    EXPECT_NE(s.view->Mesh()->id, big->cMesh->id);

    engine::PhysicsQueries& rays = engine::PhysicsService::Of(s.t.engine).Queries();
    const glm::vec3 down(0.0f, -1.0f, 0.0f);
    const auto onBig = rays.RayCast({22.5f, 10.0f, 0.0f}, down, 20.0f);  // the big one is ±3
    ASSERT_TRUE(onBig.has_value());
    EXPECT_NEAR(onBig->point.y, 3.0f, 1e-3f);
    const auto offSmall = rays.RayCast({1.5f, 10.0f, 0.0f}, down, 20.0f);  // the small one is ±1
    EXPECT_FALSE(offSmall.has_value());
}

TEST(VoxelObjColor, DrawsEveryPaletteEntryFromTheSeededSource) {
    VoxelObjScene<> s;
    const std::vector<Voxel> cells = {Voxel(0, true), Voxel(1, true), Voxel(2, true),
                                      Voxel(3, true)};
    const engine::Color palette[] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {1, 1, 0, 1}};
    s.obj->AssignVoxelData(VoxelData(cells, palette, {4, 1, 1}), false);
    s.t.engine.SetService(std::make_unique<engine::Random>(7));
    // The draws come from the engine's source: a twin seeded alike names the same entries.
    engine::Random twin(7);
    std::vector<int> drawn(4, 0);
    for (int i = 0; i < 400; ++i) {
        const engine::Color c = s.obj->GetColorFromVoxelData();
        const auto it = std::find(std::begin(palette), std::end(palette), c);
        ASSERT_NE(it, std::end(palette));
        const int index = static_cast<int>(it - std::begin(palette));
        ASSERT_EQ(index, twin.Range(0, 4)) << "draw " << i;
        ++drawn[static_cast<std::size_t>(index)];
    }
    // Uniform over all four, the last included: each near 100 of 400.
    for (int n : drawn)
        EXPECT_GT(n, 60);
}

}  // namespace
}  // namespace Frangor

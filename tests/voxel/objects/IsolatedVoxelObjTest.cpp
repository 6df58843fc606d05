// Isolation on a voxel object, frame by frame with jobs held to the next frame: the labelling
// started on the first frame, the cut-off part emptied a frame later, the fragment spawned from
// the template the frame after, and the settings that change what is spawned.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "VoxelObjScene.h"
#include "engine/base/Log.h"
#include "engine/core/TemplateRegistry.h"
#include "voxel/IsolatedVoxelObj.h"

namespace Frangor {
namespace {

using Isolation::IsolationMode;
using testing::VoxelObjScene;

/// 3 × 4 × 1: a column at x = 0 standing on y = 0, and a block of two cells at x = 2, y = 2..3
/// that touches neither the column nor the ground.
VoxelData ColumnAndFloatingBlock() {
    std::vector<Voxel> cells(12);
    for (int y = 0; y < 4; ++y)
        cells[static_cast<std::size_t>(VoxelData::To1D(0, y, 0, {3, 4, 1}))] = Voxel(0, true);
    cells[static_cast<std::size_t>(VoxelData::To1D(2, 2, 0, {3, 4, 1}))] = Voxel(1, true);
    cells[static_cast<std::size_t>(VoxelData::To1D(2, 3, 0, {3, 4, 1}))] = Voxel(1, true);
    const engine::Color palette[] = {{1, 0, 0, 1}, {0, 0, 1, 1}};
    return VoxelData(cells, palette, {3, 4, 1});
}

struct IsolationScene : VoxelObjScene<IsolatedVoxelObj> {
    IsolationScene() {
        iso = std::make_shared<Isolation::IsoSettings>();
        iso->isolationFragmentPrefab = "Fragments/Chunk";
        obj->isoSettings = iso;
        fragmentParent = t.engine.CreateObject("Fragments");
        obj->fragmentParent = fragmentParent;
        obj->objectScale = 0.5f;
        obj->setPivot = false;
        root->SetPosition({10.0f, 0.0f, 0.0f});
        auto meshSettingsForChunks = settings;
        engine::TemplateRegistry::Of(t.engine).Register(
            "Fragments/Chunk", [meshSettingsForChunks](engine::Engine& e) {
                engine::GameObject* chunk = e.CreateTemplate("Chunk");
                engine::GameObject* node = e.CreateObject("Voxel Mesh", chunk);
                VoxelObjBase* v = chunk->Add<VoxelObjBase>();
                v->targetFilter = node->Add<engine::MeshView>();
                v->meshSettings = meshSettingsForChunks;
                return chunk;
            });
    }
    int Solid() const { return obj->ActiveVoxelCount(); }
    std::shared_ptr<Isolation::IsoSettings> iso;
    engine::GameObject* fragmentParent = nullptr;
};

TEST(IsolatedVoxelObj, RunOnStartFrameByFrame) {
    IsolationScene s;
    std::vector<engine::GameObject*> spawned;
    s.obj->onIsolationFragmentCreated.Add([&](engine::GameObject* o) { spawned.push_back(o); });
    int labelsReturned = 0;
    s.obj->onIsolationDataReturned.Add([&](const engine::NativeArray<std::uint16_t>& labels) {
        ++labelsReturned;
        EXPECT_EQ(labels.Length(), 12u);
    });
    s.obj->AssignVoxelData(ColumnAndFloatingBlock(), false);

    struct Row {
        int frame;
        bool isolatorActive;
        bool processorActive;
        int solid;
        std::size_t spawned;
    };
    const std::vector<Row> rows = {
        {1, true, false, 6, 0},   // set-up asks, frame step starts the labelling
        {2, false, true, 4, 0},   // labels in: block emptied, processing scheduled
        {3, false, false, 4, 1},  // processing done: one fragment
        {4, false, false, 4, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.frame);
        s.t.frames.Step();
        EXPECT_EQ(s.obj->isolatorActive, row.isolatorActive);
        EXPECT_EQ(s.obj->isolationProcessorActive, row.processorActive);
        EXPECT_EQ(s.Solid(), row.solid);
        EXPECT_EQ(spawned.size(), row.spawned);
    }
    EXPECT_EQ(labelsReturned, 1);
    ASSERT_EQ(spawned.size(), 1u);
    engine::GameObject* chunk = spawned[0];
    EXPECT_EQ(chunk->Parent(), s.fragmentParent);
    // The block's minimum corner (2, 2, 0) × 0.5 in the mesh node's space, in the world.
    EXPECT_EQ(chunk->Position(), glm::vec3(11.0f, 1.0f, 0.0f));
    VoxelObjBase* v = chunk->Get<VoxelObjBase>();
    ASSERT_NE(v, nullptr);
    EXPECT_FALSE(v->setPivot);
    EXPECT_EQ(v->scaleType, ScaleType::Voxel);
    EXPECT_EQ(v->objectScale, 0.5f);
    ASSERT_TRUE(v->voxelData.has_value());
    EXPECT_EQ(v->voxelData->GetActiveVoxelCount(), 2);
    ASSERT_TRUE(s.Settle());
    // The parent's mesh no longer holds the block: only the column, one cell wide.
    EXPECT_EQ(s.view->Mesh()->bounds.size, glm::vec3(0.5f, 2.0f, 0.5f));
    EXPECT_EQ(s.Waits(), 0u);
}

TEST(IsolatedVoxelObj, ModeAndMinimumSizeDecideWhatIsSpawned) {
    struct Case {
        IsolationMode mode;
        int minVoxelCount;
        int solidAfter;
        std::size_t spawned;
    };
    for (const Case c :
         {Case{IsolationMode::Fragment, 0, 4, 1}, Case{IsolationMode::Fragment, 1, 4, 1},
          Case{IsolationMode::Fragment, 2, 4, 0}, Case{IsolationMode::Remove, 0, 4, 0},
          Case{IsolationMode::None, 0, 6, 0}}) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.mode)) + "/" +
                     std::to_string(c.minVoxelCount));
        IsolationScene s;
        s.iso->isolationMode = c.mode;
        s.iso->minVoxelCount = c.minVoxelCount;
        std::size_t spawned = 0;
        s.obj->onIsolationFragmentCreated.Add([&](engine::GameObject*) { ++spawned; });
        s.obj->AssignVoxelData(ColumnAndFloatingBlock(), false);
        EXPECT_EQ(s.obj->isolator != nullptr, c.mode != IsolationMode::None);
        EXPECT_EQ(s.obj->isolationProcessor != nullptr, c.mode == IsolationMode::Fragment);
        s.t.frames.Step(5);
        EXPECT_EQ(s.Solid(), c.solidAfter);
        EXPECT_EQ(spawned, c.spawned);
        EXPECT_EQ(s.fragmentParent->ChildCount(), c.spawned);
    }
}

// The lowest label a cut-off part can carry is 2: here the floating cell comes first in cell
// order (the first label handed out) and the anchor is the far z face.
TEST(IsolatedVoxelObj, APartCarryingTheFirstLabelIsCutOffToo) {
    IsolationScene s;
    s.iso->isolationMode = IsolationMode::Remove;
    s.obj->isolationOrigin = Isolation::IsolationOrigin::ZPos;
    std::vector<Voxel> cells(4);
    cells[static_cast<std::size_t>(VoxelData::To1D(0, 0, 0, {2, 1, 2}))] = Voxel(0, true);
    cells[static_cast<std::size_t>(VoxelData::To1D(1, 0, 1, {2, 1, 2}))] = Voxel(0, true);
    const engine::Color palette[] = {{1, 0, 0, 1}};
    s.obj->AssignVoxelData(VoxelData(cells, palette, {2, 1, 2}), false);
    ASSERT_TRUE(s.Settle());
    EXPECT_EQ(s.Solid(), 1);
    EXPECT_TRUE(
        s.obj->voxelData->voxels[static_cast<std::size_t>(VoxelData::To1D(1, 0, 1, {2, 1, 2}))]
            .active);
}

TEST(IsolatedVoxelObj, LocksHoldTheIsolationAndItsRebuildBack) {
    IsolationScene s;
    s.iso->runIsolationOnStart = false;
    s.obj->AssignVoxelData(ColumnAndFloatingBlock(), false);
    ASSERT_TRUE(s.Settle());
    s.obj->lockIsolatorRun = true;
    s.obj->lockIsolatorRebuild = true;
    s.obj->isolatorRequested = true;
    s.t.frames.Step(3);
    EXPECT_TRUE(s.obj->isolatorRequested);
    EXPECT_EQ(s.Solid(), 6);
    s.obj->lockIsolatorRun = false;
    s.t.frames.Step(2);
    EXPECT_EQ(s.Solid(), 4);
    EXPECT_FALSE(s.obj->meshRegenerationRequested);
    EXPECT_FALSE(s.obj->meshRegenerationActive);
}

TEST(IsolatedVoxelObj, RemovalWaitsForTheIsolationJobs) {
    IsolationScene s;
    s.settings->emptyAction = EmptyAction::None;
    s.obj->AssignVoxelData(ColumnAndFloatingBlock(), false);
    s.t.frames.Step();
    ASSERT_TRUE(s.obj->isolatorActive);
    s.obj->objectDestructionRequested = true;
    EXPECT_FALSE(s.obj->CanDestroyObject());
    s.t.frames.Step();  // labels taken in this frame step, after the removal test
    EXPECT_TRUE(s.obj->isValidObject);
    EXPECT_TRUE(s.obj->isolationProcessorActive);
    s.t.frames.Step();  // processing taken
    EXPECT_TRUE(s.obj->isValidObject);
    s.t.frames.Step();
    EXPECT_FALSE(s.obj->isValidObject);
    EXPECT_FALSE(s.obj->isolatorRequested || s.obj->isolatorActive ||
                 s.obj->isolationProcessorActive);
    EXPECT_EQ(s.obj->isolator, nullptr);
    EXPECT_EQ(s.Waits(), 0u);
}

TEST(IsolatedVoxelObj, WithoutIsolationSettingsTheObjectIsInvalid) {
    IsolationScene s;
    s.obj->isoSettings = nullptr;
    engine::LogCapture log;
    s.obj->AssignVoxelData(ColumnAndFloatingBlock(), false);
    EXPECT_EQ(log.Texts(engine::LogLevel::Error),
              std::vector<std::string>{"No isolation settings assigned!"});
    EXPECT_FALSE(s.obj->isValidObject);
}

}  // namespace
}  // namespace Frangor

// Destruction on a voxel object, frame by frame with jobs held to the next frame: the cut, the
// debris from the pool, the rebuilds, the isolation of the part cut off and the collider; then
// the refusals, the whole-object rules and the destroy score.

#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <string>
#include <thread>
#include <vector>

#include "VoxelObjScene.h"
#include "engine/base/Log.h"
#include "engine/core/TemplateRegistry.h"
#include "shell/GameMsg.h"
#include "shell/Msg.h"
#include "voxel/DynamicVoxelObj.h"

namespace Frangor {
namespace {

using Fragmenting::FragmenterSettings;
using Fragmenting::SphereFragmenterData;
using Isolation::IsolationMode;
using testing::ColliderKind;
using testing::SolidGrid;
using testing::VoxelObjScene;

class ScoreStandIn final : public IDestroyScore {
public:
    explicit ScoreStandIn(std::vector<int>* adds) : adds_(adds) {}
    void Game_DestroyScore(int add) override { adds_->push_back(add); }

private:
    std::vector<int>* adds_;
};

class MessageBar {
public:
    std::vector<std::string> texts;
    void OnMessage(const std::string& text) { texts.push_back(text); }
};

/// A solid 3 × 8 × 3 tower standing on y = 0, destructible, its debris and isolation templates
/// carrying plain voxel objects; the engine has a destroy score.
struct TowerScene : VoxelObjScene<DynamicVoxelObj> {
    explicit TowerScene(engine::JobMode mode = engine::JobMode::NextFrame)
        : VoxelObjScene<DynamicVoxelObj>(ColliderKind::Mesh, false, mode) {
        dyn = std::make_shared<DynSettings>();
        iso = std::make_shared<Isolation::IsoSettings>();
        iso->isolationFragmentPrefab = "Fragments/Chunk";
        iso->runIsolationOnStart = false;
        obj->isoSettings = iso;
        obj->dynamicSettings = dyn;
        obj->setPivot = false;
        fragmentParent = t.engine.CreateObject("Fragments");
        obj->fragmentParent = fragmentParent;
        obj->destroyScore = true;
        dyn->fragmentPrefab = MakeChunkTemplate(t.engine, "Debris", settings);
        auto chunkSettings = settings;
        engine::TemplateRegistry::Of(t.engine).Register(
            "Fragments/Chunk", [chunkSettings](engine::Engine& e) {
                return MakeChunkTemplate(e, "Chunk", chunkSettings);
            });
        t.engine.SetService<IDestroyScore>(std::make_unique<ScoreStandIn>(&scores));
        Tarnok::GameMsg::Register(Tarnok::Msg::GAME_MESSAGE, &bar, &MessageBar::OnMessage);
    }
    ~TowerScene() {
        Tarnok::GameMsg::Remove(Tarnok::Msg::GAME_MESSAGE, &bar, &MessageBar::OnMessage);
    }

    static engine::GameObject* MakeChunkTemplate(engine::Engine& e, const std::string& name,
                                                 std::shared_ptr<MeshSettingsObj> meshSettings) {
        engine::GameObject* chunk = e.CreateTemplate(name);
        engine::GameObject* node = e.CreateObject("Voxel Mesh", chunk);
        VoxelObjBase* v = chunk->Add<VoxelObjBase>();
        v->targetFilter = node->Add<engine::MeshView>();
        v->meshSettings = std::move(meshSettings);
        return chunk;
    }

    void Build(glm::ivec3 size = {3, 8, 3}) {
        obj->AssignVoxelData(SolidGrid(size), false);
        ASSERT_TRUE(Settle());
    }
    /// Objects made from the debris template (pooled) so far, active or not.
    std::size_t DebrisCount() const {
        std::size_t n = 0;
        for (const engine::GameObject* o : t.engine.Objects()) {
            if (o->IsAlive() && !o->IsTemplate() && o->Name() == "Debris(Clone)") ++n;
        }
        return n;
    }

    std::shared_ptr<DynSettings> dyn;
    std::shared_ptr<Isolation::IsoSettings> iso;
    engine::GameObject* fragmentParent = nullptr;
    std::vector<int> scores;
    MessageBar bar;
};

// The cut at (1, 3, 1) with range 2 empties the layers y = 2..4 and the centre cells of y = 1
// and 5: the top (y = 6..7 and the rim of y = 5) is cut off from the ground.
TEST(DynamicVoxelObj, OneDestructionFrameByFrame) {
    TowerScene s;
    s.Build();
    const int before = s.obj->ActiveVoxelCount();
    ASSERT_EQ(before, 72);
    std::vector<int> removedLists;
    s.obj->onVoxelsRemoved.Add([&](std::span<const int> cells) {
        removedLists.push_back(static_cast<int>(cells.size()));
    });
    std::size_t isolationFragments = 0;
    s.obj->onIsolationFragmentCreated.Add([&](engine::GameObject*) { ++isolationFragments; });

    // Frame F.
    ASSERT_TRUE(s.obj->AddDestruction_Sphere({1.0f, 3.0f, 1.0f}, 2.0f));
    EXPECT_TRUE(s.obj->destructionActive);
    EXPECT_TRUE(s.obj->lockIsolatorRun);
    EXPECT_EQ(s.obj->lastDestructionPoint, glm::vec3(1.0f, 3.0f, 1.0f));
    EXPECT_FALSE(s.obj->AddDestruction_Sphere({1.0f, 3.0f, 1.0f}, 2.0f));  // busy

    struct Row {
        int n;
        bool destructionActive;
        bool fragmenterActive;
        bool isolatorActive;
        bool processorActive;
        bool meshActive;
        bool meshChanged;
        bool colliderChanged;
        bool debrisAppears;
        std::size_t isolationFragments;
    };
    // n  destr  frag   iso    proc   mesh   shown  coll   debris isoFrag
    const std::vector<Row> rows = {
        {1, false, true, false, false, false, false, false, false, 0},
        {2, false, false, true, false, true, false, false, true, 0},
        {3, false, false, false, true, true, false, false, false, 0},
        {4, false, false, false, false, true, false, false, false, 1},
        {5, false, false, false, false, false, true, false, false, 1},
        {6, false, false, false, false, true, false, false, false, 1},
        {7, false, false, false, false, true, false, true, false, 1},
        {8, false, false, false, false, true, false, false, false, 1},
        {9, false, false, false, false, false, true, false, false, 1},
    };
    auto shown = s.view->Mesh();
    auto collided = s.meshCollider->Mesh();
    std::size_t debris = s.DebrisCount();
    std::vector<int> solid;
    for (const Row& row : rows) {
        SCOPED_TRACE("F+" + std::to_string(row.n));
        s.t.frames.Step();
        EXPECT_EQ(s.obj->destructionActive, row.destructionActive);
        EXPECT_EQ(s.obj->fragmenterActive, row.fragmenterActive);
        EXPECT_EQ(s.obj->isolatorActive, row.isolatorActive);
        EXPECT_EQ(s.obj->isolationProcessorActive, row.processorActive);
        EXPECT_EQ(s.obj->meshRegenerationActive, row.meshActive);
        EXPECT_EQ(s.view->Mesh() != shown, row.meshChanged);
        EXPECT_EQ(s.meshCollider->Mesh() != collided, row.colliderChanged);
        EXPECT_EQ(s.DebrisCount() > debris, row.debrisAppears);
        EXPECT_EQ(isolationFragments, row.isolationFragments);
        shown = s.view->Mesh();
        collided = s.meshCollider->Mesh();
        debris = s.DebrisCount();
        solid.push_back(s.obj->ActiveVoxelCount());
    }
    ASSERT_EQ(removedLists.size(), 1u);
    // F+1 empties the cut, F+3 the cut-off top; nothing changes after.
    EXPECT_LT(solid[0], before);
    EXPECT_EQ(solid[1], solid[0]);
    EXPECT_LT(solid[2], solid[1]);
    for (std::size_t i = 3; i < solid.size(); ++i)
        EXPECT_EQ(solid[i], solid[2]);
    // One point per debris grid, reported once.
    ASSERT_EQ(s.scores.size(), 1u);
    EXPECT_EQ(static_cast<std::size_t>(s.scores[0]), s.DebrisCount());
    EXPECT_GT(s.scores[0], 0);
    // The last mesh is the ground part only, and the collider follows after its bake.
    EXPECT_LE(s.view->Mesh()->bounds.size.y, 2.0f);
    ASSERT_TRUE(s.Settle());
    EXPECT_EQ(s.meshCollider->Mesh(), s.view->Mesh());
    EXPECT_EQ(s.Waits(), 0u);
}

// After a first isolation has left the tower whole, the next cut is labelled around the cut
// only, and still frees the top: the ground layer and the rim of y = 1 stay.
TEST(DynamicVoxelObj, ALaterCutIsIsolatedAroundTheCut) {
    TowerScene s;
    s.Build();
    const auto settle = [&] {
        return s.t.frames.StepUntil(
            [&] {
                return s.Idle() && !s.obj->destructionActive && !s.obj->fragmenterActive &&
                       !s.obj->isolatorActive && !s.obj->isolationProcessorActive &&
                       !s.obj->isolatorRequested;
            },
            50);
    };
    ASSERT_TRUE(s.obj->AddDestruction_Sphere({1.0f, 7.0f, 1.0f}, 1.0f));
    ASSERT_TRUE(settle());
    ASSERT_NE(s.obj->isolator, nullptr);
    EXPECT_FALSE(s.obj->isolator->LastRunLocal());  // the first run labels the whole grid
    ASSERT_TRUE(s.obj->AddDestruction_Sphere({1.0f, 3.0f, 1.0f}, 2.0f));
    ASSERT_TRUE(settle());
    EXPECT_TRUE(s.obj->isolator->LastRunLocal());
    EXPECT_EQ(s.obj->ActiveVoxelCount(), 17);
    EXPECT_LE(s.view->Mesh()->bounds.size.y, 2.0f);
}

TEST(DynamicVoxelObj, SeriesOfCutsOnWorkersWithoutTheMainThreadWaiting) {
    TowerScene s(engine::JobMode::Workers);
    s.obj->AssignVoxelData(SolidGrid({12, 24, 12}), false);
    int accepted = 0;
    // Frames are cheap and the workers may be held up by a loaded machine: a bound in frames
    // far beyond what the cuts need keeps this about the timeline, not the machine.
    for (int frame = 0; frame < 200000 && accepted < 12; ++frame) {
        const float y = 22.0f - 2.0f * static_cast<float>(accepted);
        if (s.obj->AddDestruction_Sphere({static_cast<float>(accepted % 12), y, 6.0f}, 3.0f)) {
            ++accepted;
        }
        std::this_thread::yield();
        s.t.frames.Step();
    }
    EXPECT_EQ(accepted, 12);
    ASSERT_TRUE(s.t.frames.StepUntil(
        [&] {
            std::this_thread::yield();
            return s.Idle() && !s.obj->destructionActive && !s.obj->fragmenterActive &&
                   !s.obj->isolatorActive && !s.obj->isolationProcessorActive &&
                   !s.obj->isolatorRequested;
        },
        200000));
    EXPECT_LT(s.obj->ActiveVoxelCount(), 12 * 24 * 12);
    EXPECT_GT(s.DebrisCount(), 0u);
    EXPECT_EQ(s.meshCollider->Mesh(), s.view->Mesh());
    EXPECT_EQ(s.Waits(), 0u);
}

TEST(DynamicVoxelObj, NewGridDuringACutIsTakenAndCutsAgain) {
    // A model reset (clear, then a new grid) may land in any frame of a cut, its debris or the
    // isolation after it: the new grid is built and the object takes cuts again.
    for (int framesIntoCut = 0; framesIntoCut < 12; ++framesIntoCut) {
        SCOPED_TRACE(framesIntoCut);
        TowerScene s;
        s.Build();
        ASSERT_TRUE(s.obj->AddDestruction_Sphere({1.0f, 3.0f, 1.0f}, 2.0f));
        s.t.frames.Step(framesIntoCut);
        s.obj->Clear();
        s.obj->AssignVoxelData(SolidGrid({3, 8, 3}), false);
        const auto quiet = [&] {
            return s.Idle() && !s.obj->destructionActive && !s.obj->fragmenterActive &&
                   !s.obj->isolatorActive && !s.obj->isolationProcessorActive &&
                   !s.obj->isolatorRequested;
        };
        ASSERT_TRUE(s.t.frames.StepUntil(quiet, 60));
        EXPECT_EQ(s.obj->ActiveVoxelCount(), 72);
        ASSERT_NE(s.view->Mesh(), nullptr);
        EXPECT_EQ(s.view->Mesh()->bounds.size, glm::vec3(3.0f, 8.0f, 3.0f));

        ASSERT_TRUE(s.obj->AddDestruction_Sphere({1.0f, 6.0f, 1.0f}, 1.0f));
        ASSERT_TRUE(s.t.frames.StepUntil(quiet, 60));
        EXPECT_LT(s.obj->ActiveVoxelCount(), 72);
    }
}

TEST(DynamicVoxelObj, RefusalsChangeNothing) {
    struct Case {
        std::string name;
        std::function<void(TowerScene&)> prepare;
        float range;
        std::size_t messages;
    };
    const std::vector<Case> cases = {
        {"range below one cell", [](TowerScene&) {}, 0.5f, 0},
        {"protected", [](TowerScene& s) { s.obj->undestruction = true; }, 2.0f, 1},
        {"protected and busy",
         [](TowerScene& s) {
             s.obj->fragmenterActive = true;
             s.obj->undestruction = true;
         },
         2.0f, 0},
        {"invalid", [](TowerScene& s) { s.obj->isValidObject = false; }, 2.0f, 0},
        {"blocked by a handler",
         [](TowerScene& s) {
             s.obj->onVoxelDestruction.Add([](DynamicVoxelObj*, VoxDestructionEventArgs& args) {
                 EXPECT_EQ(args.DestructionDate.range, 2.0f);
                 args.BlockDestruction = true;
             });
         },
         2.0f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TowerScene s;
        s.Build();
        c.prepare(s);
        const auto shown = s.view->Mesh();
        EXPECT_FALSE(s.obj->AddDestruction_Sphere({1.0f, 3.0f, 1.0f}, c.range));
        EXPECT_EQ(s.bar.texts.size(), c.messages);
        if (c.messages > 0) {
            EXPECT_EQ(s.bar.texts[0], "请先摧毁其他部位");
        }
        EXPECT_FALSE(s.obj->destructionActive);
        EXPECT_FALSE(s.obj->lockIsolatorRun);
        s.t.frames.Step(6);
        EXPECT_EQ(s.obj->ActiveVoxelCount(), 72);
        EXPECT_EQ(s.view->Mesh(), shown);
        EXPECT_EQ(s.DebrisCount(), 0u);
    }
}

TEST(DynamicVoxelObj, CutsOfOnlyEmptyCellsAndOfNoCells) {
    TowerScene s;
    s.dyn->destructionMode = DestructionMode::Remove;
    s.Build({3, 8, 3});
    // Empty the corner region first, then cut there again: the list is not empty, so a rebuild
    // is asked for, but nothing else changes.
    ASSERT_TRUE(s.obj->AddDestruction_Cube({0.0f, 7.0f, 0.0f}, 1.0f));
    s.t.frames.Step();
    ASSERT_TRUE(s.Settle());
    const int after = s.obj->ActiveVoxelCount();
    int generated = 0;
    s.obj->onMeshGenerated.Add([&](const VoxelObjBase::MeshPtr&) { ++generated; });
    ASSERT_TRUE(s.obj->AddDestruction_Cube({-1.0f, 8.0f, -1.0f}, 1.0f));
    s.t.frames.Step();
    EXPECT_TRUE(s.obj->meshRegenerationRequested);
    EXPECT_EQ(s.obj->ActiveVoxelCount(), after);
    ASSERT_TRUE(s.Settle());
    EXPECT_EQ(generated, 1);  // the cut's rebuild; the isolation cut nothing off: none after it
    // Far outside the grid: no cell listed, no rebuild, no isolation.
    ASSERT_TRUE(s.obj->AddDestruction_Sphere({50.0f, 50.0f, 50.0f}, 2.0f));
    s.t.frames.Step();
    EXPECT_FALSE(s.obj->destructionActive);
    EXPECT_FALSE(s.obj->meshRegenerationRequested);
    EXPECT_FALSE(s.obj->isolatorRequested);
    EXPECT_FALSE(s.obj->lockIsolatorRun);
}

// Whole-object rules: in mode Remove a cut listing at least as many cells as the object has
// solid ones removes it without a rebuild; the collapse rule removes an object left with half
// of its cells or fewer (after its debris was spawned).
TEST(DynamicVoxelObj, WholeObjectRules) {
    {
        TowerScene s;
        s.dyn->destructionMode = DestructionMode::Remove;
        s.settings->emptyAction = EmptyAction::Deactive;
        s.Build({3, 3, 3});
        // Leave 8 solid cells; then a cube listing 8 cells elsewhere removes the whole object.
        for (std::size_t i = 8; i < 27; ++i)
            s.obj->voxelData->voxels[i] = emptyVoxel;
        ASSERT_TRUE(s.obj->AddDestruction_Cube({1.0f, 1.0f, 2.0f}, 1.0f));
        s.t.frames.Step(2);
        EXPECT_FALSE(s.root->ActiveSelf());
    }
    struct Case {
        int left;  // solid cells left by the cut, of 1000 at assignment
        bool removed;
    };
    for (const Case c : {Case{500, true}, Case{501, false}}) {
        SCOPED_TRACE(c.left);
        TowerScene s;
        s.dyn->destructionMode = DestructionMode::SingleFragment;
        s.iso->isolationMode = IsolationMode::None;
        s.settings->emptyAction = EmptyAction::Deactive;
        s.obj->activeCount = true;
        s.Build({10, 10, 10});
        EXPECT_EQ(s.obj->miniActiveCount, 500);
        // The cube lists the 8 cells of the corner; cells emptied by hand far from it make up
        // the rest.
        const int byHand = 1000 - 8 - c.left;
        for (int i = 0; i < byHand; ++i) {
            s.obj->voxelData->voxels[static_cast<std::size_t>(999 - i)] = emptyVoxel;
        }
        ASSERT_TRUE(s.obj->AddDestruction_Cube({0.5f, 0.5f, 0.5f}, 1.0f));
        s.t.frames.Step(4);
        EXPECT_EQ(s.obj->ActiveVoxelCount() == c.left, !c.removed);
        EXPECT_EQ(!s.root->ActiveSelf(), c.removed);
        EXPECT_EQ(s.DebrisCount(), 1u);  // the debris of that cut is spawned either way
        EXPECT_EQ(s.scores, std::vector<int>{1});
    }
}

// The whole-object rules at their boundaries, on a 10-cube holding only `solid` cells (far
// from the cut) while the cut lists the 8 cells of its corner. Remove: listed >= solid. Sphere
// debris: solid <= the smallest piece radius < listed. A whole-object cut empties nothing.
TEST(DynamicVoxelObj, WholeObjectRuleBoundaries) {
    struct Case {
        DestructionMode mode;
        int minRadius;
        int solid;
        bool whole;
    };
    const std::vector<Case> cases = {
        {DestructionMode::Remove, 0, 8, true},
        {DestructionMode::Remove, 0, 9, false},
        {DestructionMode::SphereBasedFragments, 7, 7, true},
        {DestructionMode::SphereBasedFragments, 7, 8, false},
        {DestructionMode::SphereBasedFragments, 8, 7, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.mode)) + " min " +
                     std::to_string(c.minRadius) + " solid " + std::to_string(c.solid));
        TowerScene s;
        s.dyn->destructionMode = c.mode;
        s.iso->isolationMode = IsolationMode::None;
        s.settings->emptyAction = EmptyAction::Deactive;
        VoxelData grid = testing::EmptyGrid({10, 10, 10});
        for (int i = 0; i < c.solid; ++i)
            grid.voxels[static_cast<std::size_t>(999 - i)] = Voxel(0, true);
        s.obj->AssignVoxelData(std::move(grid), false);
        ASSERT_TRUE(s.Settle());
        int removedLists = 0;
        s.obj->onVoxelsRemoved.Add([&](std::span<const int> cells) {
            EXPECT_EQ(cells.size(), 8u);
            ++removedLists;
        });
        ASSERT_TRUE(s.obj->AddDestruction_Cube({0.5f, 0.5f, 0.5f}, 1.0f,
                                               SphereFragmenterData{c.minRadius, 9, 0.5f}));
        s.t.frames.Step(2);
        EXPECT_EQ(removedLists, c.whole ? 0 : 1);
        EXPECT_EQ(!s.root->ActiveSelf(), c.whole);
    }
}

// Sphere debris settings given with a cut replace the defaults; out-of-order, negative or huge
// radii are brought into range with one warning, and the cut goes on.
TEST(DynamicVoxelObj, SphereSettingsOfACutAreUsedAndKeptInRange) {
    struct Case {
        std::string name;
        FragmenterSettings given;
        int largestSide;  // no debris grid is longer than this on any axis
        int someSideAtLeast;
        std::string warning;  // the one warning, naming the range used; empty: none
    };
    const std::vector<Case> cases = {
        {"defaults 4..6", std::monostate{}, 7, 5, ""},
        {"given 1..2", SphereFragmenterData{1, 2, 1.0f}, 2, 2, ""},
        {"reversed 2..1", SphereFragmenterData{2, 1, 1.0f}, 2, 2,
         "Sphere debris radii 2..1 out of range: using 1..2"},
        {"negative -3..2", SphereFragmenterData{-3, 2, 1.0f}, 2, 1,
         "Sphere debris radii -3..2 out of range: using 0..2"},
        {"all negative", SphereFragmenterData{-5, -1, 1.0f}, 0, 0,
         "Sphere debris radii -5..-1 out of range: using 0..0"},
        {"beyond the grid", SphereFragmenterData{3, 1000000, 1.0f}, 13, 4,
         "Sphere debris radii 3..1000000 out of range: using 3..12"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TowerScene s;
        s.dyn->defaultSphereSettings = SphereFragmenterData{4, 6, 1.0f};
        s.iso->isolationMode = IsolationMode::None;
        s.Build({12, 12, 12});
        std::vector<glm::ivec3> sizes;
        s.obj->onFragmentSpawned.Add([&](engine::GameObject* piece) {
            sizes.push_back(piece->Get<VoxelObjBase>()->voxelData->length);
        });
        engine::LogCapture log;
        ASSERT_TRUE(s.obj->AddDestruction_Sphere({6.0f, 6.0f, 6.0f}, 4.0f, c.given));
        EXPECT_EQ(log.Texts(engine::LogLevel::Warning), c.warning.empty()
                                                            ? std::vector<std::string>{}
                                                            : std::vector<std::string>{c.warning});
        s.t.frames.Step(3);
        EXPECT_LT(s.obj->ActiveVoxelCount(), 12 * 12 * 12);
        EXPECT_FALSE(s.obj->destructionActive);
        EXPECT_FALSE(s.obj->fragmenterActive);
        int longest = 0;
        for (const glm::ivec3 size : sizes) {
            EXPECT_LE(std::max({size.x, size.y, size.z}), c.largestSide);
            longest = std::max({longest, size.x, size.y, size.z});
        }
        EXPECT_GE(longest, c.someSideAtLeast);
        EXPECT_EQ(sizes.empty(), c.largestSide == 0);
    }
}

// A cut is refused while the object is inactive or the component disabled; one taken before
// the object went inactive (or the component was disabled), during the cut job or its debris
// job, ends with its locks cleared, and the object cuts again once active.
TEST(DynamicVoxelObj, DeactivationEndsACutInFlight) {
    struct Case {
        bool disableComponent;
        int framesIntoCut;  // 0: the cut job runs; 1: its debris job runs
    };
    for (const Case c : {Case{false, 0}, Case{false, 1}, Case{true, 0}, Case{true, 1}}) {
        SCOPED_TRACE(std::string(c.disableComponent ? "disabled" : "inactive") + " after " +
                     std::to_string(c.framesIntoCut));
        TowerScene s;
        s.Build();
        const auto off = [&](bool on) {
            if (c.disableComponent) {
                s.obj->SetEnabled(on);
            } else {
                s.root->SetActive(on);
            }
        };
        off(false);
        EXPECT_FALSE(s.obj->AddDestruction_Sphere({1.0f, 3.0f, 1.0f}, 2.0f));
        EXPECT_FALSE(s.obj->destructionActive);
        off(true);

        ASSERT_TRUE(s.obj->AddDestruction_Sphere({1.0f, 3.0f, 1.0f}, 2.0f));
        s.t.frames.Step(c.framesIntoCut);
        EXPECT_TRUE(s.obj->destructionActive || s.obj->fragmenterActive);
        off(false);
        EXPECT_FALSE(s.obj->destructionActive);
        EXPECT_FALSE(s.obj->fragmenterActive);
        EXPECT_FALSE(s.obj->lockIsolatorRun);
        EXPECT_FALSE(s.obj->lockIsolatorRebuild);
        s.t.frames.Step(3);
        off(true);
        s.t.frames.Step(2);
        const int before = s.obj->ActiveVoxelCount();
        ASSERT_TRUE(s.obj->AddDestruction_Sphere({1.0f, 0.0f, 1.0f}, 1.0f));
        ASSERT_TRUE(s.t.frames.StepUntil(
            [&] { return !s.obj->destructionActive && !s.obj->fragmenterActive; }, 20));
        EXPECT_LT(s.obj->ActiveVoxelCount(), before);
        EXPECT_EQ(s.Waits(), 0u);
    }
}

// With the pivot set and the object turned and moved, debris and cut-off parts start on cells
// of the mesh node with the object's rotation: each solid cell of a spawned grid, placed from its
// spawn point, lands on a cell it came from (the cut's ball for debris, the part above the cut
// for the fragment).
TEST(DynamicVoxelObj, DebrisAndFragmentsSpawnOnTheMeshNodeWithTheObjectsRotation) {
    TowerScene s;
    s.obj->setPivot = true;
    s.root->SetPosition({10.0f, 0.0f, -4.0f});
    const glm::quat turned = glm::angleAxis(glm::radians(90.0f), glm::vec3(0.0f, 1.0f, 0.0f));
    s.root->SetRotation(turned);
    s.Build();
    ASSERT_NE(s.meshNode->LocalPosition(), glm::vec3(0.0f));
    std::vector<engine::GameObject*> debris;
    std::vector<engine::GameObject*> fragments;
    s.obj->onFragmentSpawned.Add([&](engine::GameObject* o) { debris.push_back(o); });
    s.obj->onIsolationFragmentCreated.Add([&](engine::GameObject* o) { fragments.push_back(o); });
    const glm::vec3 cut(1.0f, 3.0f, 1.0f);
    const glm::vec3 centre = s.meshNode->LocalToWorldPoint(cut);
    ASSERT_TRUE(s.obj->AddDestruction_Sphere(centre, 2.0f, SphereFragmenterData{1, 2, 1.0f}));
    s.t.frames.Step(5);
    ASSERT_FALSE(debris.empty());
    ASSERT_EQ(fragments.size(), 1u);  // the 3 x 8 x 3 tower is cut through at y 2..4
    const auto check = [&](const engine::GameObject* o, bool fromTheCut) {
        SCOPED_TRACE(o->Name());
        const glm::vec3 local = s.meshNode->WorldToLocalPoint(o->Position());
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(local[k], std::round(local[k]), 1e-3f) << "axis " << k;
        EXPECT_NEAR(std::abs(glm::dot(o->Rotation(), turned)), 1.0f, 1e-4f);
        const VoxelObjBase* v = o->Get<VoxelObjBase>();
        ASSERT_NE(v, nullptr);
        ASSERT_TRUE(v->voxelData.has_value());
        const glm::ivec3 n = v->voxelData->length;
        int solid = 0;
        for (int z = 0; z < n.z; ++z) {
            for (int y = 0; y < n.y; ++y) {
                for (int x = 0; x < n.x; ++x) {
                    if (!v->voxelData->voxels[static_cast<std::size_t>(VoxelData::To1D(x, y, z, n))]
                             .active) {
                        continue;
                    }
                    ++solid;
                    const glm::vec3 from = glm::round(local) + glm::vec3(x, y, z);
                    const bool inBall = glm::length(from - cut) <= 2.0f + 1e-3f;
                    EXPECT_EQ(inBall, fromTheCut) << from.x << " " << from.y << " " << from.z;
                    if (!fromTheCut) {
                        EXPECT_GE(from.y, 5.0f);
                        EXPECT_LT(from.y, 8.0f);
                    }
                }
            }
        }
        EXPECT_GT(solid, 0);
    };
    for (const engine::GameObject* o : debris)
        check(o, true);
    check(fragments[0], false);
}

TEST(DynamicVoxelObj, DebrisKeepsItsTemplatesPivotIsolationFragmentsDoNot) {
    TowerScene s;
    s.obj->dynamicScale = 0.25f;
    static_cast<engine::GameObject*>(s.dyn->fragmentPrefab.Get())->Get<VoxelObjBase>()->setPivot =
        true;
    s.Build();
    std::vector<engine::GameObject*> debris;
    s.obj->onFragmentSpawned.Add([&](engine::GameObject* o) { debris.push_back(o); });
    std::vector<engine::GameObject*> chunks;
    s.obj->onIsolationFragmentCreated.Add([&](engine::GameObject* o) { chunks.push_back(o); });
    ASSERT_TRUE(
        s.obj->AddDestruction_Sphere({1.0f, 3.0f, 1.0f}, 2.0f, SphereFragmenterData{1, 2, 1.0f}));
    s.t.frames.Step(5);
    ASSERT_FALSE(debris.empty());
    for (engine::GameObject* d : debris) {
        const VoxelObjBase* v = d->Get<VoxelObjBase>();
        ASSERT_NE(v, nullptr);
        EXPECT_TRUE(v->setPivot);
        EXPECT_EQ(v->objectScale, 0.25f);
        EXPECT_TRUE(v->isValidObject);
    }
    ASSERT_EQ(chunks.size(), 1u);
    const VoxelObjBase* chunk = chunks[0]->Get<VoxelObjBase>();
    ASSERT_NE(chunk, nullptr);
    EXPECT_FALSE(chunk->setPivot);
    EXPECT_EQ(chunk->objectScale, 1.0f);
}

TEST(DynamicVoxelObj, SingleCubeDebrisFiledUnderTheFragmentParent) {
    TowerScene s;
    s.dyn->destructionMode = DestructionMode::VoxelFragment;
    s.dyn->voxelPrefab = s.t.engine.CreateTemplate("Cube");
    s.obj->objectScale = 0.5f;
    s.Build();
    std::vector<engine::GameObject*> cubes;
    s.obj->onFragmentSpawned.Add([&](engine::GameObject* o) { cubes.push_back(o); });
    ASSERT_TRUE(s.obj->AddDestruction_Sphere({0.5f, 1.5f, 0.5f}, 2.0f,
                                             Fragmenting::VoxelFragmenterData{1.0f}));
    s.t.frames.Step(2);
    ASSERT_FALSE(cubes.empty());
    for (const engine::GameObject* c : cubes) {
        EXPECT_EQ(c->Parent(), s.fragmentParent);
        EXPECT_EQ(c->LocalScale(), glm::vec3(0.5f));
    }
    EXPECT_TRUE(s.scores.empty());  // the score counts debris grids only
    EXPECT_EQ(s.DebrisCount(), 0u);
}

TEST(DynamicVoxelObj, MissingDestructionSettingsLeaveTheObjectInvalid) {
    TowerScene s;
    s.obj->dynamicSettings = nullptr;
    s.obj->isoSettings = nullptr;
    engine::LogCapture log;
    s.obj->AssignVoxelData(SolidGrid({2, 2, 2}), false);
    EXPECT_EQ(log.Texts(engine::LogLevel::Error),
              std::vector<std::string>{"No dynamic Voxel object settings assigned!"});
    EXPECT_FALSE(s.obj->isValidObject);
}

}  // namespace
}  // namespace Frangor

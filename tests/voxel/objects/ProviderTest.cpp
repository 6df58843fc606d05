// Data providers beside a voxel object, the manager's scene component and quick set-up: what a
// provider hands over when its object starts, the warnings for unusable paths, names and indices,
// the model cache giving separate grids, and the manager surviving scene changes once.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "VoxelObjScene.h"
#include "engine/base/Log.h"
#include "voxel/VoxCubeDataProvider.h"
#include "voxel/VoxFileDataProvider.h"
#include "voxel/VoxFileSource.h"
#include "voxel/VoxWriter.h"
#include "voxel/VoxelManagerComponent.h"
#include "voxel/VoxelObject.h"

namespace Frangor {
namespace {

using engine::LogCapture;
using engine::LogLevel;
using testing::VoxelObjScene;

/// A packaged folder holding "models/pair.vox" (one model: 3 × 2 × 1 with a red and a blue
/// cell) and the resource "Voxels/pair" with the same bytes, wired into a manager component.
struct PackagedScene : VoxelObjScene<> {
    // Builds the folder before the manager is pointed at it: the model is written once as a file,
    // then copied byte for byte as the resource. The process id in the folder name keeps test
    // programs running side by side apart, while scenes made one after another in one process
    // share the path.
    PackagedScene() {
        folder = std::filesystem::temp_directory_path() /
                 ("voxobj_provider_" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder / "models");
        std::filesystem::create_directories(folder / "Voxels");
        VoxModel model;
        model.Size = {3.0f, 2.0f, 1.0f};
        // Cell (0, 0, 0) is the first and (2, 1, 0) the last of the 3 × 2 × 1 = 6 cells, so the
        // far end of the grid is covered too.
        model.Voxels = {{{0, 0, 0}, {255, 0, 0, 255}}, {{2, 1, 0}, {0, 0, 255, 255}}};
        const std::vector<VoxModel> models = {model};
        // EXPECT rather than ASSERT, because a fatal assertion returns from the function, which a
        // constructor does not allow.
        EXPECT_TRUE(VoxWriter::WriteFile(folder / "models/pair.vox", models));
        std::filesystem::copy_file(folder / "models/pair.vox", folder / "Voxels/pair",
                                   std::filesystem::copy_options::overwrite_existing);
        // One folder source plays both roles. The manager gets bare pointers, so ownership stays
        // with this struct.
        files = std::make_unique<FolderVoxFileSource>(folder);
        managerObject = t.engine.CreateObject("VoxelManager");
        managerComponent = managerObject->Add<VoxelManagerComponent>();
        managerComponent->manager.packagedFiles = files.get();
        managerComponent->manager.resources = files.get();
        managerComponent->manager.packagedDataFolder = folder;
    }
    // The next scene in this process gets the same path, so whatever a test added, such as bar.vox
    // or junk.vox, has to go with the scene.
    ~PackagedScene() { std::filesystem::remove_all(folder); }

    /// Another voxel object in the same scene, with a mesh node of its own.
    VoxelObjBase* AddObject(const std::string& name) {
        engine::GameObject* o = t.engine.CreateObject(name);
        // The mesh node is a child because validation refuses a filter on the object's own node
        // while setPivot is on.
        engine::GameObject* node = t.engine.CreateObject("Voxel Mesh", o);
        VoxelObjBase* v = o->Add<VoxelObjBase>();
        v->targetFilter = node->Add<engine::MeshView>();
        v->meshSettings = settings;
        return v;
    }

    std::filesystem::path folder;
    std::unique_ptr<FolderVoxFileSource> files;
    engine::GameObject* managerObject = nullptr;
    VoxelManagerComponent* managerComponent = nullptr;
};

// A wrong length returns from this helper before the cells are read, so voxels[5] is not touched
// in a shorter grid. The calling test goes on regardless, with the failure recorded.
void ExpectPairGrid(const VoxelData& data) {
    ASSERT_EQ(data.length, glm::ivec3(3, 2, 1));
    EXPECT_EQ(data.GetActiveVoxelCount(), 2);
    EXPECT_EQ(data.voxels[0], Voxel(0, true));
    // Index 5 is the last of six cells, the blue one. The first argument of Voxel is the palette
    // index, here 1 for the second colour, and the second marks the cell solid.
    EXPECT_EQ(data.voxels[5], Voxel(1, true));
}

// Adding the provider loads nothing yet. The first frame starts it, and it then finds the voxel
// object on its own node and hands the grid over, so the path and the caching flag can still be
// set after Add.
TEST(VoxFileDataProvider, LoadsWhenItsObjectStarts) {
    for (const bool caching : {true, false}) {
        SCOPED_TRACE(caching);
        PackagedScene s;
        VoxFileDataProvider* provider = s.root->Add<VoxFileDataProvider>();
        provider->modelPath = "models/pair";
        provider->useModelCaching = caching;
        EXPECT_FALSE(s.obj->voxelData.has_value());
        s.t.frames.Step();
        EXPECT_EQ(provider->targetObj.Get(), s.obj);
        ASSERT_TRUE(s.obj->voxelData.has_value());
        ExpectPairGrid(*s.obj->voxelData);
        // The cache is an optional that a caching load fills; an uncached load must leave it
        // unset.
        EXPECT_EQ(s.managerComponent->manager.voxelCache.has_value(), caching);
        ASSERT_TRUE(s.Settle());
        EXPECT_NE(s.view->Mesh(), nullptr);
        EXPECT_TRUE(s.obj->isValidObject);
    }
}

// Loads one model the ordinary way, then requests another through the routine. The pair is 3 cells
// long and the bar 4, so length.x alone tells which grid the object holds.
TEST(VoxFileDataProvider, WebRequestAssignsWhenTheReadHasArrived) {
    PackagedScene s;
    VoxModel bar;
    bar.Size = {4.0f, 1.0f, 1.0f};
    for (std::uint8_t x = 0; x < 4; ++x)
        bar.Voxels.push_back({{x, 0, 0}, {0, 200, 0, 255}});
    const std::vector<VoxModel> models = {bar};
    ASSERT_TRUE(VoxWriter::WriteFile(s.folder / "models/bar.vox", models));
    VoxFileDataProvider* provider = s.root->Add<VoxFileDataProvider>();
    provider->modelPath = "models/pair";
    s.t.frames.Step();
    ASSERT_TRUE(s.Settle());  // a grid assigned during a rebuild is dropped
    ExpectPairGrid(*s.obj->voxelData);

    provider->modelPath = "models/bar";
    provider->StartRoutine(provider->LoadFileUsingWebRequest());
    ExpectPairGrid(*s.obj->voxelData);  // the read runs on a worker, in a later frame
    // Polls for at most 5 frames, so a read that never arrives fails the test instead of hanging
    // it.
    ASSERT_TRUE(s.t.frames.StepUntil([&] { return s.obj->voxelData->length.x == 4; }, 5));
    EXPECT_EQ(s.obj->voxelData->GetActiveVoxelCount(), 4);
    EXPECT_EQ(s.Waits(), 0u);
}

// Three ways to fail: no such file, an index one past the only model, and bytes that are no model.
// In each the grid loaded earlier has to stay as it was.
TEST(VoxFileDataProvider, FailedWebRequestLogsAndKeepsTheGrid) {
    struct Case {
        const char* path;
        int index;
    };
    for (const Case c :
         {Case{"models/missing", 0}, Case{"models/pair", 1}, Case{"models/junk", 0}}) {
        SCOPED_TRACE(c.path);
        PackagedScene s;
        // The text begins with "VOX ", the mark of a real vox file, but no valid version or chunks
        // follow, so checking the mark alone would not reject it.
        std::FILE* junk = std::fopen((s.folder / "models/junk.vox").c_str(), "wb");
        ASSERT_NE(junk, nullptr);
        std::fputs("VOX not really", junk);
        std::fclose(junk);
        VoxFileDataProvider* provider = s.root->Add<VoxFileDataProvider>();
        provider->modelPath = "models/pair";
        s.t.frames.Step();

        // Capturing begins after the good load, so the first error can only come from the request
        // or what follows it.
        LogCapture log;
        provider->modelPath = c.path;
        provider->modelIndex = c.index;
        provider->StartRoutine(provider->LoadFileUsingWebRequest());
        s.t.frames.Step(3);
        const std::vector<std::string> errors = log.Texts(LogLevel::Error);
        // Must be fatal, since front() on an empty vector is undefined. Later errors are allowed;
        // only the first is compared.
        ASSERT_FALSE(errors.empty());
        EXPECT_EQ(errors.front(), "Error reading vox file");
        ExpectPairGrid(*s.obj->voxelData);
    }
}

// Objects sharing one cached model must not share cells. The first grid is edited between the
// second load and the third, which exposes both storage shared between objects and an edit that
// reaches the cache.
TEST(VoxFileDataProvider, CachedModelGivesEachObjectItsOwnGrid) {
    PackagedScene s;
    std::vector<VoxelObjBase*> objects = {s.obj, s.AddObject("Second"), s.AddObject("Third")};
    std::vector<VoxFileDataProvider*> providers;
    for (VoxelObjBase* o : objects) {
        providers.push_back(o->Object().Add<VoxFileDataProvider>());
        providers.back()->modelPath = "models/pair";
    }
    // While disabled the provider does not start, which puts its load after the edit below.
    providers[2]->SetEnabled(false);  // loads later
    s.t.frames.Step();
    // Were the storage shared, this cell would turn empty in the other grids and their count would
    // drop from 2 to 1.
    objects[0]->voxelData->voxels[0] = emptyVoxel;
    ExpectPairGrid(*objects[1]->voxelData);
    providers[2]->SetEnabled(true);
    s.t.frames.Step();
    ExpectPairGrid(*objects[2]->voxelData);
    // Equal contents could still be one buffer, so the addresses are compared as well.
    EXPECT_NE(objects[1]->voxelData->voxels.Data(), objects[2]->voxelData->voxels.Data());
}

TEST(VoxDataProviders, UnusableSettingsWarnAndAssignNothing) {
    struct Case {
        std::string warning;
        // Adds a provider and sets it up before the frame that starts it.
        std::function<void(engine::GameObject&)> add;
    };
    const std::vector<Case> cases = {
        {"Model path is empty!",
         [](engine::GameObject& o) { o.Add<VoxFileDataProvider>()->modelPath = ""; }},
        {"Model path is empty!",
         [](engine::GameObject& o) { o.Add<VoxFileDataProvider>()->modelPath = " \t "; }},
        {"Model index can not be smaller than zero!",
         [](engine::GameObject& o) {
             auto* p = o.Add<VoxFileDataProvider>();
             // The path is a usable one, so the warning can only be about the index.
             p->modelPath = "models/pair";
             p->modelIndex = -1;
         }},
        {"Model name is empty!",
         [](engine::GameObject& o) { o.Add<VoxelObject>()->modelName = " "; }},
        {"Model index can not be smaller than zero!",
         [](engine::GameObject& o) {
             auto* p = o.Add<VoxelObject>();
             p->modelName = "pair";
             p->modelIndex = -2;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.warning);
        PackagedScene s;
        LogCapture log;
        c.add(*s.root);
        s.t.frames.Step();
        // Comparing the whole list also rules out a second warning for the same setting.
        EXPECT_EQ(log.Texts(LogLevel::Warning), std::vector<std::string>{c.warning});
        // Handing over an empty result would make the object log an error of its own, so a count
        // of zero shows that the provider stopped before that call.
        EXPECT_EQ(log.Count(LogLevel::Error), 0u);  // nothing handed over
        EXPECT_FALSE(s.obj->voxelData.has_value());
        EXPECT_FALSE(s.obj->isValidObject);
    }
}

// A cached load and the resource provider hand over even nothing, which the object reports; an
// uncached file load hands over only what it parsed.
TEST(VoxDataProviders, MissingModelsAndWhoReportsThem) {
    struct Case {
        std::string name;
        std::function<void(engine::GameObject&)> add;
        // The full list in order: the loader's message comes first, then the object's complaint
        // about receiving nothing.
        std::vector<std::string> errors;
    };
    const std::vector<Case> cases = {
        {"cached",
         [](engine::GameObject& o) { o.Add<VoxFileDataProvider>()->modelPath = "models/none"; },
         {"The file models/none.vox does not exist!",
          "AssignVoxelData without valid voxeldata called!"}},
        {"uncached",
         [](engine::GameObject& o) {
             auto* p = o.Add<VoxFileDataProvider>();
             p->modelPath = "models/none";
             p->useModelCaching = false;
         },
         {"The file models/none.vox does not exist!"}},
        {"index beyond the file",
         [](engine::GameObject& o) {
             auto* p = o.Add<VoxFileDataProvider>();
             p->modelPath = "models/pair";
             // The file holds one model, so 0 is the only valid index and 1 is the first one
             // beyond it.
             p->modelIndex = 1;
         },
         {"Invalid modelIndex, your index is too high and is not present in the vox file!",
          "AssignVoxelData without valid voxeldata called!"}},
        {"resource",
         [](engine::GameObject& o) { o.Add<VoxelObject>()->modelName = "none"; },
         {"AssignVoxelData without valid voxeldata called!"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PackagedScene s;
        LogCapture log;
        c.add(*s.root);
        s.t.frames.Step();
        // For the resource case this also shows that a missing resource logs no error itself; the
        // only message is the object's.
        EXPECT_EQ(log.Texts(LogLevel::Error), c.errors);
        EXPECT_FALSE(s.obj->isValidObject);
    }
}

TEST(VoxelObjectProvider, LoadsTheResource) {
    PackagedScene s;
    // The name is given without the "Voxels" folder. The resource has the same bytes as the file,
    // so the same expectations apply.
    s.root->Add<VoxelObject>()->modelName = "pair";
    s.t.frames.Step();
    ASSERT_TRUE(s.obj->voxelData.has_value());
    ExpectPairGrid(*s.obj->voxelData);
}

// Needs no manager or files, since the grid is computed: size 2 gives 2 × 2 × 2 = 8 solid cells,
// all pointing at palette entry 0.
TEST(VoxCubeDataProvider, SolidCubeInOneColour) {
    VoxelObjScene<> s;
    VoxCubeDataProvider* cube = s.root->Add<VoxCubeDataProvider>();
    cube->cubeSize = 2;
    cube->cubeColor = {0.25f, 0.5f, 0.75f, 1.0f};
    s.t.frames.Step();
    ASSERT_TRUE(s.obj->voxelData.has_value());
    const VoxelData& d = *s.obj->voxelData;
    EXPECT_EQ(d.length, glm::ivec3(2));
    EXPECT_EQ(d.GetActiveVoxelCount(), 8);
    for (std::size_t i = 0; i < d.voxels.Length(); ++i)
        EXPECT_EQ(d.voxels[i], Voxel(0, true));
    ASSERT_EQ(d.palette.Length(), 1u);
    EXPECT_EQ(d.palette[0], cube->cubeColor);
    // A provider fresh from its constructor, attached to no object, shows the default size.
    EXPECT_EQ(VoxCubeDataProvider().cubeSize, 30);
}

// A reset in the middle of a rebuild: the object is cleared and loads the model afresh instead
// of ignoring the new grid for ever.
TEST(VoxDataProviders, ResetReloadsTheModelAlsoDuringARebuild) {
    // With 0 the rebuild is requested but no frame has taken it up; with 1 and 2 the reset arrives
    // while the routine is under way.
    for (const int framesIntoRebuild : {0, 1, 2}) {
        SCOPED_TRACE(framesIntoRebuild);
        VoxelObjScene<> s;
        VoxCubeDataProvider* cube = s.root->Add<VoxCubeDataProvider>();
        cube->cubeSize = 3;
        s.t.frames.Step();
        ASSERT_TRUE(s.Settle());
        // Empties one whole layer, 9 of the 27 cells. A mesh built from this edited grid would be
        // only 2 cells thick on one side, so the bounds check below would catch it.
        for (std::size_t i = 0; i < 9; ++i)
            s.obj->voxelData->voxels[i] = emptyVoxel;
        s.obj->meshRegenerationRequested = true;
        s.t.frames.Step(framesIntoRebuild);
        cube->ResetVoxelObject();
        // No frame has run since the reset, so the new grid must be in place when the call
        // returns.
        EXPECT_EQ(s.obj->voxelData->GetActiveVoxelCount(), 27);
        ASSERT_TRUE(s.Settle());
        EXPECT_EQ(s.view->Mesh()->bounds.size, glm::vec3(3.0f));
        // Releasing the workers of a running rebuild is the one place the main thread waits.
        EXPECT_LE(s.Waits(), 1u);
    }
}

// No frame is stepped here: the mesh has to exist when Load returns. The provider is disabled so
// that nothing but this direct call can load.
TEST(VoxDataProviders, EditorModeLoadBuildsAtOnceFromThePlainFolder) {
    PackagedScene s;
    VoxFileDataProvider* provider = s.root->Add<VoxFileDataProvider>();
    provider->SetEnabled(false);
    provider->modelPath = "models/pair";
    provider->Load(true);
    ASSERT_NE(s.view->Mesh(), nullptr);
    EXPECT_EQ(s.view->Mesh()->bounds.size, glm::vec3(3.0f, 2.0f, 1.0f));
    // The editor load bypasses the cache even though caching was not switched off.
    EXPECT_FALSE(s.managerComponent->manager.voxelCache.has_value());
}

// The references turn false once their object is destroyed, so they can be tested after a scene
// change without touching a dead object.
TEST(VoxelManagerComponent, FirstSurvivesSceneChangesLaterCopiesDestroyThemselves) {
    engine::TestEngine t;
    VoxelManagerComponent* first = nullptr;
    engine::ObjectRef second;
    t.engine.Scenes().Register("One", [&](engine::Engine& e) {
        first = e.CreateObject("VoxelManager")->Add<VoxelManagerComponent>();
    });
    t.engine.Scenes().Register("Two", [&](engine::Engine& e) {
        engine::GameObject* o = e.CreateObject("VoxelManager (second)");
        o->Add<VoxelManagerComponent>();
        second = o;
    });
    t.engine.Scenes().LoadNow("One");
    t.frames.Step();
    engine::ObjectRef firstObject = &first->Object();
    t.engine.Scenes().LoadNow("Two");
    // Gives the second component time to start and its removal time to take effect.
    t.frames.Step(2);
    EXPECT_TRUE(firstObject);
    EXPECT_FALSE(second);
    // The later copy must neither take over the registration nor clear it on its way out.
    EXPECT_EQ(VoxelManager::Registered(), &first->manager);
    // Removing the surviving manager has to unregister it, or Registered() would go on pointing at
    // a destroyed component.
    t.engine.Destroy(firstObject);
    t.frames.Step();
    EXPECT_EQ(VoxelManager::Registered(), nullptr);
}

// Covers both refusals: a null manager yields a warning, and an object that already has a filter
// yields an info message and is left alone.
TEST(QuickSetup, WithoutManagerWarnsAndWithAFilterRefuses) {
    VoxelObjScene<> s;
    LogCapture log;
    s.obj->QuickSetup(nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Warning,
                             "Add a Voxel Manager to the scene, if you want to use quick setup"));
    VoxelManagerComponent* manager =
        s.t.engine.CreateObject("VoxelManager")->Add<VoxelManagerComponent>();
    s.obj->QuickSetup(manager);
    EXPECT_TRUE(
        log.Contains(LogLevel::Info, "Can not create a new target Filter, already exists!"));
    // The one child is the scene's own mesh node; a second would mean that set-up went ahead.
    EXPECT_EQ(s.root->ChildCount(), 1u);
}

// Starts from a bare object without node, filter or settings. The manager's defaults are filled in
// first, because QuickSetup reads them during the call.
TEST(QuickSetup, MakesTheMeshNodeFromTheManagersDefaults) {
    struct Case {
        ColliderType type;
        bool collider;
        bool convex;
    };
    for (const Case c :
         {Case{ColliderType::None, false, false}, Case{ColliderType::Standard, true, false},
          Case{ColliderType::Convex, true, true}}) {
        SCOPED_TRACE(static_cast<int>(c.type));
        engine::TestEngine t;
        VoxelManagerComponent* manager =
            t.engine.CreateObject("VoxelManager")->Add<VoxelManagerComponent>();
        manager->manager.standardCollider = c.type;
        manager->standardMaterial = {0.2f, 0.4f, 0.6f, 1.0f};
        manager->standardMeshSettings = std::make_shared<MeshSettingsObj>();
        engine::GameObject* o = t.engine.CreateObject("Crate");
        VoxelObjBase* v = o->Add<VoxelObjBase>();
        v->QuickSetup(manager);
        engine::GameObject* node = o->FindChild("Voxel Mesh");
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(node->LocalPosition(), glm::vec3(0.0f));
        ASSERT_EQ(v->targetFilter.Get(), node->Get<engine::MeshView>());
        EXPECT_EQ(v->targetFilter->tint, manager->standardMaterial);
        EXPECT_EQ(v->targetFilter->shadowCasting, engine::ShadowCasting::TwoSided);
        EXPECT_EQ(v->meshSettings, manager->standardMeshSettings);
        auto* mc = node->Get<engine::MeshCollider>();
        EXPECT_EQ(mc != nullptr, c.collider);
        // Get gives null when the node has no mesh collider, so this one line covers
        // ColliderType::None as well: the object's collider must then be unset too.
        EXPECT_EQ(v->targetCollider.Get(), mc);
        if (mc != nullptr) {
            EXPECT_EQ(mc->IsConvex(), c.convex);
        }
        // The set-up object works.
        v->AssignVoxelData(testing::SolidGrid({2, 3, 4}), false);
        // All four flags are needed, because a rebuild passes through frames where just one is
        // set. Between showing the mesh and starting the bake, for instance, only
        // colliderBakeRequested is true.
        ASSERT_TRUE(t.frames.StepUntil(
            [&] {
                return !v->meshRegenerationActive && !v->meshRegenerationRequested &&
                       !v->colliderBakeActive && !v->colliderBakeRequested;
            },
            30));
        ASSERT_NE(v->targetFilter->Mesh(), nullptr);
        if (mc != nullptr) {
            // The very same mesh object, not an equal copy: the collider is handed the mesh on
            // screen once its bake is done.
            EXPECT_EQ(mc->Mesh(), v->targetFilter->Mesh());
        }
    }
}

}  // namespace
}  // namespace Frangor

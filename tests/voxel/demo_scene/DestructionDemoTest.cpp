// The destruction demo played through its own controls: the building it opens with, cuts by
// mouse presses with debris lent by the pool and given back, a part cut off from the ground
// falling as a body of its own, thrown and stuck items, the model and setting pickers, the typed
// model path kept inside the packaged files, and the reset and back buttons; what a blast looks
// and sounds like, the colours of single cubes, a camera that keeps every model in view.

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "DemoSceneFixture.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/physics/Colliders.h"
#include "engine/physics/PhysicsService.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/BurstView.h"
#include "engine/render/MeshView.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextInput.h"
#include "engine/ui/UiTestDriver.h"
#include "shell/PoolMgr.h"
#include "voxel/VoxFileDataProvider.h"
#include "voxel/demo/CameraOrbit.h"
#include "voxel/demo/ClickToDestroyDemo.h"
#include "voxel/demo/SphereHit.h"
#include "voxel/demo/UIControl.h"

namespace Frangor::testing {
namespace {

// Plays the demo scene as a user would, with presses at projected world points and clicks on named
// buttons, then checks the result in the voxel grid, the live objects, the pool, the sounds and
// the camera. Most tests open the scene, act, call Settle so that pending work reaches the grid,
// and only then compare Cells() with a count taken earlier. Short-lived pieces are looked for
// right after settling and again once enough time has run for them to go. Tests that need another
// model load it through Show, which uses the same picker call as the model list. The tests run
// with jobs in NextFrame mode, except for a derived fixture at the end that repeats the cutting on
// worker threads.
class DestructionDemo : public DemoSceneFixture {
protected:
    explicit DestructionDemo(engine::JobMode mode = engine::JobMode::NextFrame)
        : DemoSceneFixture(mode) {}

    /// Active objects called `name`.
    std::vector<engine::GameObject*> Active(std::string_view name) const {
        std::vector<engine::GameObject*> found;
        // The search goes over components, so an object that carries several turns up several
        // times. The std::find check keeps one entry per object, which the exact counts in the
        // tests depend on.
        for (engine::Component* c : engine.FindAll<engine::Component>()) {
            engine::GameObject* o = &c->Object();
            if (o->Name() == name && std::find(found.begin(), found.end(), o) == found.end())
                found.push_back(o);
        }
        return found;
    }
    /// Height of the first surface straight below (x, 40, z), or -1 when there is none.
    float SurfaceBelow(float x, float z) {
        // The ray covers y = 40 down to y = -40, so it meets roofs below 40 m as well as the
        // ground at 0. The -1 for a miss therefore cannot be mistaken for the ground plate.
        const auto hit = engine::PhysicsService::Of(engine).Queries().RayCast(
            {x, 40.0f, z}, {0.0f, -1.0f, 0.0f}, 80.0f);
        return hit ? hit->point.y : -1.0f;
    }
    /// The middle of the building's wall as the camera sees it.
    glm::vec2 WallPoint() const { return ScreenOf({0.0f, 6.0f, 0.0f}); }
    UIControl& Pickers() {
        UIControl* control = engine.FindFirst<UIControl>();
        EXPECT_NE(control, nullptr);
        return *control;
    }
    /// Loads the packaged model `name` with destruction setting `setting` and waits for it.
    void Show(std::string_view name, int setting = 0) {
        const std::vector<std::string>& models = Pickers().Models();
        const auto found = std::find(models.begin(), models.end(), name);
        // A fatal failure here ends only Show; the test that called it carries on.
        ASSERT_NE(found, models.end()) << name;
        // Choose takes a position in the picker's own list, so it is worked out from the name and
        // no test depends on the order of the models.
        Pickers().Choose(static_cast<int>(found - models.begin()), setting);
        frames.Step();
        ASSERT_TRUE(Settle(200));
        frames.Step(2);  // the camera fits the new model
    }
    /// One-shot sounds played so far of the clip `clip` (its file name without extension).
    std::size_t Played(std::string_view clip) {
        // The cast relies on the fixture running with the null backend. The count covers the whole
        // test so far, so a test that expects an exact number must include any earlier plays of
        // the clip.
        return static_cast<engine::NullAudioBackend&>(engine::AudioOf(engine))
            .Count(engine::AudioEventKind::OneShot, clip);
    }
    // Built after the base fixture, whose engine it is given.
    engine::UiTestDriver ui{engine};
};

TEST_F(DestructionDemo, OpensWithTheApartmentStandingOnTheGround) {
    Open();
    const VoxelData& grid = *Building()->voxelData;
    // The grid has z up: 48 cells of 0.25 m make the 12 m height, and 24 by 20 cells make a floor
    // plan of 6 m by 5 m. The point (20, 20) below is thus well clear of the walls.
    EXPECT_EQ(grid.length, glm::ivec3(24, 20, 48));
    // Cells of a quarter metre, z turned up, the base on the ground: about 12 m tall.
    const float roof = SurfaceBelow(0.0f, 0.0f);
    EXPECT_GT(roof, 10.5f);
    EXPECT_LT(roof, 13.0f);
    EXPECT_NEAR(SurfaceBelow(20.0f, 20.0f), 0.0f, 1e-3f);  // the ground plate

    UIControl& pickers = Pickers();
    const std::vector<std::string> expected = {"apartment", "bridge", "clocktower",
                                               "highrise",  "house",  "office",
                                               "shop",      "statue", "tree"};
    std::vector<std::string> models = pickers.Models();
    // Sorted in a copy, so the test fixes which models are packaged but not the order they are
    // listed in.
    std::sort(models.begin(), models.end());
    EXPECT_EQ(models, expected);
    EXPECT_EQ(pickers.modelDropdown.Get()->SelectedText(), "apartment");
    EXPECT_EQ(Waits(), 0u);
}

TEST_F(DestructionDemo, PressCutsAndDebrisGoesBackToThePool) {
    Open();
    const int before = Cells();
    Press(WallPoint());
    ASSERT_TRUE(Settle());
    EXPECT_LT(Cells(), before);
    // Counted straight after settling, before the shortest lifetime of one second can send pieces
    // back.
    const std::size_t flying = Active("Debris(Clone)").size();
    EXPECT_GT(flying, 0u);

    frames.RunFor(3.5);  // every piece is back within its lifetime of one to three seconds
    EXPECT_TRUE(Active("Debris(Clone)").empty());
    // Equality shows that each piece was returned and none was destroyed or left out.
    EXPECT_EQ(Tarnok::PoolMgr::Instance().Queued("Debris"), flying);

    // A second cut takes its pieces from the pool instead of making new ones.
    Press(ScreenOf({0.0f, 9.0f, 0.0f}));
    ASSERT_TRUE(Settle());
    const std::size_t again = Active("Debris(Clone)").size();
    EXPECT_GT(again, 0u);
    // Pieces made in all: the larger of the two cuts' counts.
    EXPECT_EQ(Tarnok::PoolMgr::Instance().Queued("Debris") + again, std::max(flying, again));
    EXPECT_EQ(Waits(), 0u);
}

TEST_F(DestructionDemo, PressOnThePanelDoesNotCut) {
    Open();
    const int before = Cells();
    // The point is asked of the UI, so moving the panel does not break the test.
    const std::optional<glm::vec2> onPanel = ui.CentreOf("DemoPanel");
    ASSERT_TRUE(onPanel.has_value());
    Press(*onPanel, 3);
    // Cuts can take some frames to reach the grid, so a check made straight after the press could
    // pass too early.
    frames.Step(5);
    EXPECT_EQ(Cells(), before);
}

TEST_F(DestructionDemo, TopCutOffFromTheGroundFallsAsABody) {
    Open();
    // A band through the whole floor plan, 3.75 m to 10.25 m up: the top storey hangs free.
    ASSERT_TRUE(Building()->AddDestruction_Cube({0.0f, 7.0f, 0.0f}, 13.0f));
    ASSERT_TRUE(Settle(200));
    std::vector<engine::GameObject*> parts = Active("Fragment(Clone)");
    ASSERT_EQ(parts.size(), 1u);
    engine::GameObject* top = parts.front();
    const float startY = top->Position().y;
    EXPECT_GT(startY, 9.0f);
    ASSERT_NE(top->Get<engine::RigidBody>(), nullptr);
    frames.RunFor(1.0);
    // The gap under the top is 6.5 m, which leaves ample room for a drop of more than 1 m.
    EXPECT_LT(top->Position().y, startY - 1.0f) << "the cut-off top falls";
    EXPECT_EQ(Waits(), 0u);
}

TEST_F(DestructionDemo, ThrownBallAndStuckBombCut) {
    Open();
    SphereHit* hit = engine.FindFirst<SphereHit>();
    ASSERT_NE(hit, nullptr);

    int before = Cells();
    ASSERT_TRUE(ui.Click("ToolBtn1")) << ui.LastProblem();  // throw balls
    // Item indices run one behind the button numbers, because ToolBtn0 is the cutting tool and not
    // an item.
    EXPECT_EQ(hit->SelectedIndex(), 0);
    Press(WallPoint());
    ASSERT_EQ(Active("Ball(Clone)").size(), 1u);
    frames.RunFor(1.5);
    EXPECT_LT(Cells(), before) << "the ball cut into the wall";
    frames.RunFor(3.0);  // its debris is back in the pool: the bomb sticks to the wall itself

    // Counted again after the ball's damage, so that the last check measures the bomb's cut alone.
    before = Cells();
    ASSERT_TRUE(ui.Click("ToolBtn3")) << ui.LastProblem();  // stick bombs
    Press(ScreenOf({1.0f, 4.0f, 0.0f}));
    ASSERT_EQ(Active("StickyBomb(Clone)").size(), 1u);
    frames.RunFor(1.5);
    EXPECT_TRUE(Active("StickyBomb(Clone)").empty()) << "the bomb went off";
    // The bomb object can be gone while its cut is still being worked out, so the cells are
    // compared only after settling.
    ASSERT_TRUE(Settle());
    EXPECT_LT(Cells(), before);

    ASSERT_TRUE(ui.Click("ToolBtn0")) << ui.LastProblem();  // back to cutting
    EXPECT_FALSE(hit->InItemMode());
}

TEST_F(DestructionDemo, PickersSwapModelAndSettingAndClearTheMess) {
    Open();
    ASSERT_TRUE(ui.Click("ToolBtn1")) << ui.LastProblem();
    Press(WallPoint());
    ASSERT_EQ(Active("Ball(Clone)").size(), 1u);
    // Leaves item mode; otherwise the press on the house further down would throw another ball
    // instead of cutting.
    ASSERT_TRUE(ui.Click("ToolBtn0")) << ui.LastProblem();
    UIControl& pickers = Pickers();
    const std::vector<std::string>& models = pickers.Models();
    const auto house = std::find(models.begin(), models.end(), "house");
    ASSERT_NE(house, models.end());
    pickers.Choose(static_cast<int>(house - models.begin()), 2);  // single cubes
    frames.Step();
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Building()->voxelData->length, glm::ivec3(16, 14, 18));
    EXPECT_EQ(Building()->Mode(), DestructionMode::VoxelFragment);
    EXPECT_TRUE(Active("Ball(Clone)").empty()) << "thrown items are cleared away";

    const int houseCells = Cells();
    // Aimed at 2 m because the house is only 18 x 0.25 = 4.5 m tall; WallPoint, at 6 m, lies above
    // its roof.
    Press(ScreenOf({0.0f, 2.0f, 0.0f}));
    ASSERT_TRUE(Settle());
    EXPECT_LT(Cells(), houseCells);
    EXPECT_FALSE(Active("Cube(Clone)").empty());
    frames.RunFor(4.5);
    EXPECT_TRUE(Active("Cube(Clone)").empty()) << "single cubes go after a few seconds";
}

TEST_F(DestructionDemo, TypedModelPathStaysInsideThePackagedFiles) {
    Open();
    ClickToDestroyDemo* demo = engine.FindFirst<ClickToDestroyDemo>();
    ASSERT_NE(demo, nullptr);
    const VoxFileDataProvider* provider = demo->targetProvider.Get();
    ASSERT_NE(provider, nullptr);
    // The cases are a climb out of the folder, an absolute path, a climb hidden behind a valid
    // folder, a model that does not exist, and an empty path.
    for (const char* refused :
         {"../../etc/passwd", "/etc/passwd", "demo/../../README", "demo/nothing", ""}) {
        SCOPED_TRACE(refused);
        EXPECT_FALSE(demo->ResetB(refused));
        EXPECT_FALSE(demo->messageText.Get()->text.empty());
        // A refusal must leave the opening model in place, so the provider's path is compared
        // after each attempt.
        EXPECT_EQ(provider->modelPath, kDestructionDemoModel);
    }
    // The accepted form is relative and has no extension. The tree's grid differs from the
    // apartment's, so the size check below proves that the model was really swapped.
    demo->pathInput.Get()->SetValue("demo/tree");
    ASSERT_TRUE(ui.Click("LoadPathBtn")) << ui.LastProblem();
    frames.Step();
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Building()->voxelData->length, glm::ivec3(24, 24, 32));
}

TEST_F(DestructionDemo, ResetRestoresTheBuildingAndBackLeaves) {
    Open();
    const int full = Cells();
    Press(WallPoint());
    ASSERT_TRUE(Settle());
    // Without proven damage, the equality after the reset would hold even if the button did
    // nothing.
    ASSERT_LT(Cells(), full);
    ASSERT_TRUE(ui.Click("ResetBtn")) << ui.LastProblem();
    frames.Step(2);
    ASSERT_TRUE(Settle(200));
    EXPECT_EQ(Cells(), full);

    // Comes last because it leaves the demo scene, which the checks above need.
    ASSERT_TRUE(ui.Click("BackBtn")) << ui.LastProblem();
    frames.Step(2);
    EXPECT_EQ(engine.Scenes().ActiveName(), "ChooseScene");
}

TEST_F(DestructionDemo, ABombFlashesSmokesShakesTheCameraAndBangs) {
    Open();
    ASSERT_TRUE(ui.Click("ToolBtn3")) << ui.LastProblem();  // stick bombs
    // The clip names are matched exactly: this one means "switch weapon", and the two below mean
    // "place unit" and "explosion".
    EXPECT_EQ(Played("4切换武器"), 1u);
    engine::GameObject* camera = &engine.FindFirst<CameraOrbit>()->Object();
    // Taken before the bomb is placed, as the reference for both the shake and the return to rest.
    const glm::vec3 rest = camera->Position();
    Press(ScreenOf({1.0f, 4.0f, 0.0f}));
    ASSERT_EQ(Active("StickyBomb(Clone)").size(), 1u);
    EXPECT_EQ(Played("10放置单位"), 1u);
    EXPECT_EQ(Played("9爆炸"), 0u);

    // Steps only until the bomb disappears, at most 120 steps, instead of running a fixed time, so
    // that the start of the flash can still be seen.
    ASSERT_TRUE(frames.StepUntil([&] { return Active("StickyBomb(Clone)").empty(); }, 120));
    EXPECT_EQ(Played("9爆炸"), 1u);
    frames.Step();  // the blast's bursts start
    const std::vector<engine::GameObject*> blasts = Active("Blast(Clone)");
    ASSERT_EQ(blasts.size(), 1u) << "the flash";
    EXPECT_TRUE(blasts[0]->Get<engine::BurstView>()->IsPlaying());
    const engine::GameObject* smoke = blasts[0]->FindChild("Smoke");
    ASSERT_NE(smoke, nullptr);
    EXPECT_TRUE(smoke->Get<engine::BurstView>()->IsPlaying());
    float shaken = 0.0f;
    for (int i = 0; i < 20; ++i) {
        // The largest offset over 20 frames is kept, because a shaking camera can pass close to
        // its rest position in any single frame.
        shaken = std::max(shaken, glm::length(camera->Position() - rest));
        frames.Step();
    }
    EXPECT_GT(shaken, 0.05f) << "the camera shook";
    frames.RunFor(1.0);
    EXPECT_LT(glm::length(camera->Position() - rest), 1e-4f) << "and came back to rest";
    // The smoke is a child of the blast object, so it must not be read after the next wait, by
    // which time the blast is gone.
    EXPECT_TRUE(smoke->Get<engine::BurstView>()->IsPlaying()) << "the smoke lingers";
    frames.RunFor(3.0);
    EXPECT_TRUE(Active("Blast(Clone)").empty());
}

TEST_F(DestructionDemo, SingleCubesTakeTheColourOfTheirCell) {
    Open();
    Show("house", 2);  // single cubes
    DynamicVoxelObj* building = Building();
    const VoxelData& grid = *building->voxelData;
    // A copy, because grid refers to the building's live data and the press changes those cells.
    const std::vector<Voxel> before(grid.voxels.begin(), grid.voxels.end());
    const engine::GameObject& node = building->targetFilter.Get()->Object();
    const float cell = building->GetSingleVoxelSize();
    struct Spawned {
        glm::vec3 position;
        engine::Color tint;
    };
    std::vector<Spawned> cubes;
    // Position and tint are recorded at the moment of spawning. Read later, a cube could have
    // moved and would round to the wrong cell. Adding the handler after Show keeps loading out of
    // the record.
    building->onFragmentSpawned.Add([&cubes](engine::GameObject* cube) {
        const engine::MeshView* view = cube->Get<engine::MeshView>();
        cubes.push_back({cube->Position(), view != nullptr ? view->tint : engine::Color{}});
    });
    Press(ScreenOf({0.0f, 2.0f, 0.0f}));
    ASSERT_TRUE(Settle());
    ASSERT_FALSE(cubes.empty());
    std::set<std::uint8_t> colours;
    for (const Spawned& cube : cubes) {
        // Turns a world position back into a cell index: cell positions are whole multiples of the
        // cell size in the node's space, and rounding absorbs small float errors. With 0.25 m
        // cells, a local x of 1.26 gives 5.04 and so cell 5.
        const glm::ivec3 c(glm::round(node.WorldToLocalPoint(cube.position) / cell));
        const Voxel& was =
            before[static_cast<std::size_t>(VoxelData::To1D(c.x, c.y, c.z, grid.length))];
        ASSERT_TRUE(was.active) << "a cube stands for a solid cell";
        EXPECT_EQ(cube.tint, grid.palette[was.color]);
        colours.insert(was.color);
    }
    // With a single colour in the cut, a fixed tint given to every cube could pass the comparison
    // above.
    EXPECT_GE(colours.size(), 2u) << "the cut went through more than one colour";
}

TEST_F(DestructionDemo, AModelSwitchClearsThePreviousModelsDebrisAndCubes) {
    Open();
    const struct {
        int setting;
        const char* pieces;
    } cases[] = {{0, "Debris(Clone)"}, {2, "Cube(Clone)"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pieces);
        Show("apartment", c.setting);
        Press(ScreenOf({0.0f, 9.0f, 0.0f}));
        ASSERT_TRUE(Settle());
        // Makes sure there is something to clear; otherwise the check after the switch would prove
        // nothing.
        ASSERT_FALSE(Active(c.pieces).empty());
        Show("tree");
        EXPECT_TRUE(Active(c.pieces).empty()) << "the switch cleared them away";
    }
    // Pieces destroyed at the switch are not handed out again by the pool.
    Press(ScreenOf({0.0f, 3.0f, 0.0f}));
    ASSERT_TRUE(Settle());
    // Show("tree") used the default setting 0, so this cut yields debris again and has to draw on
    // the pool after the earlier pieces were destroyed.
    EXPECT_FALSE(Active("Debris(Clone)").empty());
    frames.RunFor(3.5);
    EXPECT_TRUE(Active("Debris(Clone)").empty());
}

TEST_F(DestructionDemo, ThePathFieldShowsTheModelAndThePanelSpeaksChinese) {
    Open();
    ClickToDestroyDemo* demo = engine.FindFirst<ClickToDestroyDemo>();
    ASSERT_NE(demo, nullptr);
    EXPECT_EQ(demo->pathInput.Get()->Value(), kDestructionDemoModel);
    Show("house");
    // The picker lists bare names, while the path field holds the full relative path with its
    // folder.
    EXPECT_EQ(demo->pathInput.Get()->Value(), "demo/house");

    // The texts say "Model not found: demo/nothing.vox" and "Invalid model path: "../x" (enter a
    // relative path inside the assets folder, without .vox)". They are compared whole, so any
    // change of wording in the demo must be made here too.
    const struct {
        const char* typed;
        const char* says;
    } refusals[] = {{"demo/nothing", "未找到模型：demo/nothing.vox"},
                    {"../x", "模型路径无效：“../x”（请输入素材目录里的相对路径，不带 .vox）"}};
    for (const auto& r : refusals) {
        SCOPED_TRACE(r.typed);
        EXPECT_FALSE(demo->ResetB(r.typed));
        EXPECT_EQ(demo->messageText.Get()->text, r.says);
    }
}

TEST_F(DestructionDemo, TheOpenDropDownListHidesWhatLiesUnderIt) {
    Open();
    ASSERT_TRUE(ui.Click("ModelDropdown")) << ui.LastProblem();
    const engine::GameObject* list = engine.FindObject("Dropdown List");
    ASSERT_NE(list, nullptr);
    const engine::Panel* panel = list->Get<engine::Panel>();
    ASSERT_NE(panel, nullptr);
    // Exactly 1, since any lower alpha would let the controls beneath show through the list.
    EXPECT_EQ(panel->color.a, 1.0f);
}

// Every model, tall or wide, stands whole on the screen once loaded, in landscape and upright.
TEST_F(DestructionDemo, TheCameraFitsEveryModelAtEveryScreenShape) {
    Open();
    const engine::CameraView* camera = engine::CameraView::Main(engine);
    ASSERT_NE(camera, nullptr);
    const std::vector<std::string> models = Pickers().Models();
    for (const glm::vec2 screen :
         {glm::vec2(1920, 1080), glm::vec2(2340, 1080), glm::vec2(1080, 2340)}) {
        // Set before the models are loaded, because Show gives the camera its frames to fit each
        // model and the fit has to use this shape.
        engine::Input::Of(engine).SetScreenSize(screen);
        for (const std::string& model : models) {
            SCOPED_TRACE(model + " at " + std::to_string(static_cast<int>(screen.x)) + "x" +
                         std::to_string(static_cast<int>(screen.y)));
            Show(model);
            const glm::vec3 grid(Building()->voxelData->length);
            // Swaps the grid's z-up axes into the world's y-up ones: the apartment's (24, 20, 48)
            // becomes (24, 48, 20) x 0.25 = 6 m by 12 m by 5 m.
            const glm::vec3 size = glm::vec3(grid.x, grid.z, grid.y) * kDestructionDemoVoxelSize;
            for (int corner = 0; corner < 8; ++corner) {
                // The bits of corner choose the side on x, y and z. The model is centred on x and
                // z and stands on y = 0, so corner 3 of the apartment is (3, 12, -2.5).
                const glm::vec3 world((corner & 1 ? 0.5f : -0.5f) * size.x,
                                      (corner & 2 ? 1.0f : 0.0f) * size.y,
                                      (corner & 4 ? 0.5f : -0.5f) * size.z);
                const glm::vec3 shown = camera->WorldToScreen(world, screen);
                // The z test is needed as well, because a point behind the camera can also project
                // to a spot inside the screen.
                EXPECT_TRUE(shown.x >= 0 && shown.x <= screen.x && shown.y >= 0 &&
                            shown.y <= screen.y && shown.z > 0)
                    << "corner " << corner << " at " << shown.x << ", " << shown.y;
            }
        }
    }
}

// The same pipeline with jobs on worker threads, as in the game: the main thread never waits.
class DestructionDemoOnWorkers : public DestructionDemo {
protected:
    DestructionDemoOnWorkers() : DestructionDemo(engine::JobMode::Workers) {}
};

TEST_F(DestructionDemoOnWorkers, CutsSettleWithoutTheMainThreadWaiting) {
    engine.Scenes().LoadNow(kDestructionDemoScene);
    frames.Step();
    // Workers finish in their own time and not by the next frame, so the number of steps varies
    // from run to run; hence the far larger allowance than in the other tests.
    ASSERT_TRUE(Settle(20000));
    const int before = Cells();
    for (float height : {3.0f, 5.0f, 7.0f, 9.0f}) {
        Press(ScreenOf({0.0f, height, 0.0f}), 3);
        ASSERT_TRUE(Settle(20000));
    }
    // The same band as in the falling-top test, now through a wall that already has holes; it must
    // still leave exactly one loose part.
    ASSERT_TRUE(Building()->AddDestruction_Cube({0.0f, 7.0f, 0.0f}, 13.0f));
    ASSERT_TRUE(Settle(20000));
    EXPECT_LT(Cells(), before);
    EXPECT_EQ(Active("Fragment(Clone)").size(), 1u);
    frames.RunFor(3.5);
    EXPECT_TRUE(Active("Debris(Clone)").empty());
    // Checked at the end, so it covers loading, the small cuts and the large one together.
    EXPECT_EQ(Waits(), 0u);
}

}  // namespace
}  // namespace Frangor::testing

// The destruction demo played through its own controls: the building it opens with, cuts by
// mouse presses with debris lent by the pool and given back, a part cut off from the ground
// falling as a body of its own, thrown and stuck items, the model and setting pickers, the typed
// model path kept inside the packaged files, and the reset and back buttons.

#include <algorithm>
#include <string>
#include <vector>

#include "DemoSceneFixture.h"
#include "engine/physics/Colliders.h"
#include "engine/physics/PhysicsService.h"
#include "engine/physics/RigidBody.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextInput.h"
#include "engine/ui/UiTestDriver.h"
#include "shell/PoolMgr.h"
#include "voxel/VoxFileDataProvider.h"
#include "voxel/demo/ClickToDestroyDemo.h"
#include "voxel/demo/SphereHit.h"
#include "voxel/demo/UIControl.h"

namespace Frangor::testing {
namespace {

class DestructionDemo : public DemoSceneFixture {
protected:
    explicit DestructionDemo(engine::JobMode mode = engine::JobMode::NextFrame)
        : DemoSceneFixture(mode) {}

    /// Active objects called `name`.
    std::vector<engine::GameObject*> Active(std::string_view name) const {
        std::vector<engine::GameObject*> found;
        for (engine::Component* c : engine.FindAll<engine::Component>()) {
            engine::GameObject* o = &c->Object();
            if (o->Name() == name && std::find(found.begin(), found.end(), o) == found.end())
                found.push_back(o);
        }
        return found;
    }
    /// Height of the first surface straight below (x, 40, z), or -1 when there is none.
    float SurfaceBelow(float x, float z) {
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
    engine::UiTestDriver ui{engine};
};

TEST_F(DestructionDemo, OpensWithTheApartmentStandingOnTheGround) {
    Open();
    const VoxelData& grid = *Building()->voxelData;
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
    const std::size_t flying = Active("Debris(Clone)").size();
    EXPECT_GT(flying, 0u);

    frames.RunFor(3.5);  // every piece is back within its lifetime of one to three seconds
    EXPECT_TRUE(Active("Debris(Clone)").empty());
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
    const std::optional<glm::vec2> onPanel = ui.CentreOf("DemoPanel");
    ASSERT_TRUE(onPanel.has_value());
    Press(*onPanel, 3);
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
    EXPECT_LT(top->Position().y, startY - 1.0f) << "the cut-off top falls";
    EXPECT_EQ(Waits(), 0u);
}

TEST_F(DestructionDemo, ThrownBallAndStuckBombCut) {
    Open();
    SphereHit* hit = engine.FindFirst<SphereHit>();
    ASSERT_NE(hit, nullptr);

    int before = Cells();
    ASSERT_TRUE(ui.Click("ToolBtn1")) << ui.LastProblem();  // throw balls
    EXPECT_EQ(hit->SelectedIndex(), 0);
    Press(WallPoint());
    ASSERT_EQ(Active("Ball(Clone)").size(), 1u);
    frames.RunFor(1.5);
    EXPECT_LT(Cells(), before) << "the ball cut into the wall";
    frames.RunFor(3.0);  // its debris is back in the pool: the bomb sticks to the wall itself

    before = Cells();
    ASSERT_TRUE(ui.Click("ToolBtn3")) << ui.LastProblem();  // stick bombs
    Press(ScreenOf({1.0f, 4.0f, 0.0f}));
    ASSERT_EQ(Active("StickyBomb(Clone)").size(), 1u);
    frames.RunFor(1.5);
    EXPECT_TRUE(Active("StickyBomb(Clone)").empty()) << "the bomb went off";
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
    for (const char* refused :
         {"../../etc/passwd", "/etc/passwd", "demo/../../README", "demo/nothing", ""}) {
        SCOPED_TRACE(refused);
        EXPECT_FALSE(demo->ResetB(refused));
        EXPECT_FALSE(demo->messageText.Get()->text.empty());
        EXPECT_EQ(provider->modelPath, kDestructionDemoModel);
    }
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
    ASSERT_LT(Cells(), full);
    ASSERT_TRUE(ui.Click("ResetBtn")) << ui.LastProblem();
    frames.Step(2);
    ASSERT_TRUE(Settle(200));
    EXPECT_EQ(Cells(), full);

    ASSERT_TRUE(ui.Click("BackBtn")) << ui.LastProblem();
    frames.Step(2);
    EXPECT_EQ(engine.Scenes().ActiveName(), "ChooseScene");
}

// The same pipeline with jobs on worker threads, as in the game: the main thread never waits.
class DestructionDemoOnWorkers : public DestructionDemo {
protected:
    DestructionDemoOnWorkers() : DestructionDemo(engine::JobMode::Workers) {}
};

TEST_F(DestructionDemoOnWorkers, CutsSettleWithoutTheMainThreadWaiting) {
    engine.Scenes().LoadNow(kDestructionDemoScene);
    frames.Step();
    ASSERT_TRUE(Settle(20000));
    const int before = Cells();
    for (float height : {3.0f, 5.0f, 7.0f, 9.0f}) {
        Press(ScreenOf({0.0f, height, 0.0f}), 3);
        ASSERT_TRUE(Settle(20000));
    }
    ASSERT_TRUE(Building()->AddDestruction_Cube({0.0f, 7.0f, 0.0f}, 13.0f));
    ASSERT_TRUE(Settle(20000));
    EXPECT_LT(Cells(), before);
    EXPECT_EQ(Active("Fragment(Clone)").size(), 1u);
    frames.RunFor(3.5);
    EXPECT_TRUE(Active("Debris(Clone)").empty());
    EXPECT_EQ(Waits(), 0u);
}

}  // namespace
}  // namespace Frangor::testing

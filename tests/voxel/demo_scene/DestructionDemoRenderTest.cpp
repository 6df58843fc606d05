// The destruction demo drawn offscreen the way the app draws it (scene and UI), before and after
// a series of cuts made by mouse presses and a thrown ball: the building must look different
// where it was cut, and both pictures are written as destruction-demo-before.png and
// destruction-demo-after.png under $BRICKFALL_RENDER_OUT (default <tmp>/brickfall-render). And
// the demo's screen at three shapes (16:9, a wide phone, the phone upright): its panel, tool bar
// and hint line stay on the screen and no two controls overlap (layout-demo-<shape>.png).

#include <cstdlib>
#include <memory>

#include "DemoSceneFixture.h"
#include "engine/render/Image.h"
#include "engine/render/MeshView.h"
#include "engine/render/RenderService.h"
#include "engine/render/Renderer.h"
#include "engine/ui/UiTestDriver.h"
#include "tests/support/GlDriverPin.h"
#include "tests/support/OffscreenScreen.h"
#include "tests/support/ScreenLayout.h"
#include "voxel/demo/UIControl.h"

namespace Frangor::testing {
namespace {

constexpr int kWidth = static_cast<int>(DemoSceneFixture::kScreen.x);
constexpr int kHeight = static_cast<int>(DemoSceneFixture::kScreen.y);

class DestructionDemoRender : public DemoSceneFixture {
protected:
    engine::Image Shot(const char* name) {
        frames.Step();
        engine::Image image = render->ReadLastFrame();
        EXPECT_FALSE(image.Empty());
        EXPECT_TRUE(image.SavePng((brickfall_test_support::RenderOutputFolder() / name).string()));
        return image;
    }
    std::unique_ptr<brickfall_test_support::OffscreenScreen> screen;
    engine::RenderService* render = nullptr;
};

TEST_F(DestructionDemoRender, CutsShowOnTheBuilding) {
    screen = std::make_unique<brickfall_test_support::OffscreenScreen>(engine, kWidth, kHeight);
    render = screen->render;
    ASSERT_NE(render, nullptr) << screen->problem;

    Open();
    const engine::Image before = Shot("destruction-demo-before.png");
    const int cellsBefore = Cells();

    // A row of holes across the front, a held press drilling down, a ball into the top floors.
    for (float x : {-2.0f, -0.5f, 1.0f, 2.5f}) {
        Press(ScreenOf({x, 4.5f, 0.0f}));
        ASSERT_TRUE(Settle());
    }
    const glm::vec2 drill = ScreenOf({0.5f, 8.0f, 0.0f});
    engine::Input& input = engine::Input::Of(engine);
    input.PushPointer(engine::PointerPhase::Down, engine::kMousePointerId, drill);
    for (int i = 0; i < 40; ++i) {
        input.PushPointer(engine::PointerPhase::Move, engine::kMousePointerId,
                          drill - glm::vec2(0.0f, 4.0f * static_cast<float>(i)));
        frames.Step();
    }
    input.PushPointer(engine::PointerPhase::Up, engine::kMousePointerId, drill);
    ASSERT_TRUE(Settle());
    engine::UiTestDriver ui(engine);
    ASSERT_TRUE(ui.Click("ToolBtn1")) << ui.LastProblem();
    Press(ScreenOf({-1.5f, 10.0f, 0.0f}));
    frames.RunFor(0.6);
    ASSERT_TRUE(Settle());
    frames.Step(6);  // debris in the air
    const engine::Image after = Shot("destruction-demo-after.png");
    EXPECT_LT(Cells(), cellsBefore - 300);

    // Where the cuts went, the picture changed.
    int changed = 0, pixels = 0;
    const glm::vec2 low = ScreenOf({-2.5f, 3.0f, 0.0f});
    const glm::vec2 high = ScreenOf({3.0f, 9.0f, 0.0f});
    for (int y = static_cast<int>(std::min(low.y, high.y));
         y < static_cast<int>(std::max(low.y, high.y)); ++y) {
        for (int x = static_cast<int>(std::min(low.x, high.x));
             x < static_cast<int>(std::max(low.x, high.x)); ++x) {
            const engine::Rgba8 a = before.At(x, kHeight - 1 - y);
            const engine::Rgba8 b = after.At(x, kHeight - 1 - y);
            ++pixels;
            if (std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 40) ++changed;
        }
    }
    ASSERT_GT(pixels, 1000);
    EXPECT_GT(changed, pixels / 20) << changed << " of " << pixels;
    EXPECT_EQ(Waits(), 0u);
}

// Single cubes after a few cuts share one mesh: they cost one draw call per pass, not one each.
TEST_F(DestructionDemoRender, SingleCubesDrawInOneCall) {
    screen = std::make_unique<brickfall_test_support::OffscreenScreen>(engine, kWidth, kHeight);
    render = screen->render;
    ASSERT_NE(render, nullptr) << screen->problem;
    Open();
    UIControl* pickers = engine.FindFirst<UIControl>();
    ASSERT_NE(pickers, nullptr);
    pickers->Choose(0, 2);  // the apartment in single cubes
    frames.Step();
    ASSERT_TRUE(Settle(200));
    for (float y : {3.0f, 5.0f, 7.0f}) {
        Press(ScreenOf({0.0f, y, 0.0f}), 3);
        ASSERT_TRUE(Settle());
    }
    std::size_t cubes = 0;
    for (const engine::MeshView* view : engine.FindAll<engine::MeshView>())
        cubes += view->Object().Name() == "Cube(Clone)";
    ASSERT_GT(cubes, 20u);

    engine::Renderer& gpu = *render->GetRenderer();
    gpu.SetInstancing(false);
    frames.Step();
    const engine::FrameStats oneByOne = gpu.LastFrameStats();
    gpu.SetInstancing(true);
    Shot("destruction-demo-cubes.png");
    const engine::FrameStats instanced = gpu.LastFrameStats();
    std::printf("%zu cubes: %d draw calls one by one, %d instanced\n", cubes, oneByOne.drawCalls,
                instanced.drawCalls);
    EXPECT_GE(instanced.instancedDrawCalls, 1);
    EXPECT_LT(instanced.drawCalls, oneByOne.drawCalls - static_cast<int>(cubes));
}

class DemoLayout : public DestructionDemoRender,
                   public ::testing::WithParamInterface<brickfall_test_support::ScreenShape> {};

TEST_P(DemoLayout, ThePanelToolBarAndHintFitTheScreen) {
    const brickfall_test_support::ScreenShape shape = GetParam();
    screen = std::make_unique<brickfall_test_support::OffscreenScreen>(engine, shape.width,
                                                                       shape.height);
    render = screen->render;
    ASSERT_NE(render, nullptr) << screen->problem;
    engine::Input::Of(engine).SetScreenSize(
        {static_cast<float>(shape.width), static_cast<float>(shape.height)});
    Open();
    frames.Step(2);
    Shot((std::string("layout-demo-") + shape.name + ".png").c_str());
    const glm::vec2 size(static_cast<float>(shape.width), static_cast<float>(shape.height));
    for (const std::string& problem : brickfall_test_support::LayoutProblems(engine, size))
        ADD_FAILURE() << problem;
}

INSTANTIATE_TEST_SUITE_P(Shape, DemoLayout,
                         ::testing::ValuesIn(brickfall_test_support::kScreenShapes),
                         [](const auto& p) {
                             return brickfall_test_support::ShapeTestName(p.param);
                         });

}  // namespace
}  // namespace Frangor::testing

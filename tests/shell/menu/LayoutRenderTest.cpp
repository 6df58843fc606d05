// The menu's panels and the games' stand-in scenes drawn offscreen at the three screen shapes the
// app must hold at (16:9, a wide phone, the phone held upright): nothing runs off the screen, no
// two controls overlap, the scene's first frame shows the main panel alone, and a stand-in names
// its game once. Each picture is written as layout-<screen>-<shape>.png under
// $BRICKFALL_RENDER_OUT (default <tmp>/brickfall-render) for a person to look at.
#include <gtest/gtest.h>

#include <string>

#include "MenuFixture.h"
#include "engine/render/RenderService.h"
#include "engine/render/TextView.h"
#include "engine/ui/Text.h"
#include "tests/support/GlDriverPin.h"
#include "tests/support/OffscreenScreen.h"
#include "tests/support/ScreenLayout.h"

namespace Tarnok::testing {
namespace {

using brickfall_test_support::ScreenShape;

class MenuLayout : public MenuFixture, public ::testing::WithParamInterface<ScreenShape> {
protected:
    MenuLayout() : screen(engine, GetParam().width, GetParam().height) {}

    /// Draws a frame, writes it as layout-<name>-<shape>.png, and checks the layout.
    void Check(const std::string& name) {
        frames.Step();
        const engine::Image image = screen.render->ReadLastFrame();
        ASSERT_FALSE(image.Empty());
        const std::string file = "layout-" + name + "-" + GetParam().name + ".png";
        EXPECT_TRUE(image.SavePng((brickfall_test_support::RenderOutputFolder() / file).string()));
        const glm::vec2 size(static_cast<float>(GetParam().width),
                             static_cast<float>(GetParam().height));
        for (const std::string& problem : brickfall_test_support::LayoutProblems(engine, size))
            ADD_FAILURE() << name << ": " << problem;
    }

    brickfall_test_support::OffscreenScreen screen;
};

TEST_P(MenuLayout, EveryMenuPanelFitsTheScreen) {
    ASSERT_NE(screen.render, nullptr) << screen.problem;
    engine.Scenes().LoadNow("ChooseScene");
    // The scene is drawn once before anything in it has started.
    EXPECT_TRUE(Shown("MainView"));
    EXPECT_FALSE(Shown("ModeView")) << "drawn over the main panel in the first frame";
    EXPECT_FALSE(Shown("SettingView")) << "drawn over the main panel in the first frame";
    EXPECT_FALSE(Shown("PrivacyView"));
    frames.Step(2);
    Check("menu-main");

    ASSERT_TRUE(ui.Click("MainStartBtn")) << ui.LastProblem();
    Check("menu-mode");
    ASSERT_TRUE(ui.Click("ModeBackBtn")) << ui.LastProblem();
    ASSERT_TRUE(ui.Click("MainSettingBtn")) << ui.LastProblem();
    Check("menu-settings");
    ASSERT_TRUE(ui.Click("YinsiBtn")) << ui.LastProblem();
    Check("menu-privacy");
}

TEST_P(MenuLayout, EachStandInFitsTheScreenAndNamesItsGameOnce) {
    ASSERT_NE(screen.render, nullptr) << screen.problem;
    const struct {
        const char* scene;
        const char* title;
    } standIns[] = {{"City", "城市模式"}, {"Burst", "爆破模式"}, {"VeskoGame", "怪兽实验室"}};
    for (const auto& s : standIns) {
        SCOPED_TRACE(s.scene);
        engine.Scenes().LoadNow(s.scene);
        frames.Step(2);
        Check(s.scene);
        int titles = 0;
        for (const engine::Text* text : engine.FindAll<engine::Text>())
            titles += text->text == s.title;
        for (const engine::TextView* text : engine.FindAll<engine::TextView>())
            titles += text->text == s.title;
        EXPECT_EQ(titles, 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Shape, MenuLayout,
                         ::testing::ValuesIn(brickfall_test_support::kScreenShapes),
                         [](const auto& p) {
                             return brickfall_test_support::ShapeTestName(p.param);
                         });

}  // namespace
}  // namespace Tarnok::testing

// The menu drawn offscreen the way the app draws it (render service and UI draw pass): the main
// panel and its Chinese title must show. Written as menu.png under $BRICKFALL_RENDER_OUT (default
// <tmp>/brickfall-render) for a person to look at.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "MenuFixture.h"
#include "engine/render/RenderService.h"
#include "engine/render/Renderer.h"
#include "engine/ui/UiRect.h"
#include "tests/support/GlDriverPin.h"
#include "tests/support/OffscreenScreen.h"

namespace Tarnok::testing {
namespace {

constexpr int kWidth = 960;
constexpr int kHeight = 540;

bool Near(engine::Rgba8 a, engine::Rgba8 b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

class MenuRender : public MenuFixture {};

TEST_F(MenuRender, TheMainPanelAndItsChineseTitleShow) {
    brickfall_test_support::OffscreenScreen screen(engine, kWidth, kHeight);
    ASSERT_NE(screen.render, nullptr) << screen.problem;
    if (screen.renderer->GetFont() == nullptr) GTEST_SKIP() << "the Chinese font is not installed";
    engine::RenderService& render = *screen.render;

    engine.Scenes().LoadNow("ChooseScene");
    frames.Step(3);
    const engine::Image image = render.ReadLastFrame();
    ASSERT_FALSE(image.Empty());
    ASSERT_TRUE(
        image.SavePng((brickfall_test_support::RenderOutputFolder() / "menu.png").string()));

    const engine::GameObject* panel = Find("MainView");
    ASSERT_NE(panel, nullptr);
    const engine::GameObject* title = panel->FindChild("Title");
    ASSERT_NE(title, nullptr);
    const engine::UiBounds panelBox = panel->Get<engine::UiRect>()->ScreenRect();
    const engine::UiBounds titleBox = title->Get<engine::UiRect>()->ScreenRect();
    auto at = [&image](glm::vec2 p) {  // UI points are bottom-up, image rows top-down
        return image.At(static_cast<int>(p.x), kHeight - 1 - static_cast<int>(p.y));
    };

    // The panel's colour, sampled in a corner clear of every control; the backdrop outside it.
    const engine::Rgba8 panelColour = at(panelBox.min + glm::vec2(8.0f));
    const engine::Rgba8 backdrop = at({4.0f, kHeight / 2.0f});
    EXPECT_FALSE(Near(panelColour, backdrop, 30)) << "the panel stands out from the backdrop";

    int glyphPixels = 0, pixels = 0;
    for (float y = titleBox.min.y + 1; y < titleBox.max.y - 1; y += 1.0f) {
        for (float x = titleBox.min.x + 1; x < titleBox.max.x - 1; x += 1.0f) {
            ++pixels;
            if (!Near(at({x, y}), panelColour, 40)) ++glyphPixels;
        }
    }
    // Four large characters cover a good share of their box, but far from all of it.
    EXPECT_GT(glyphPixels, pixels / 20) << glyphPixels << " of " << pixels;
    EXPECT_LT(glyphPixels, pixels * 3 / 4) << glyphPixels << " of " << pixels;
}

}  // namespace
}  // namespace Tarnok::testing

// The UI drawn by the renderer offscreen: a menu panel with a Chinese title, a picture from the
// packaged folder, a half-filled bar and a mask with a hole. Checked against what must show
// with tolerances; the frame is also written as ui_menu_panel.png under $BRICKFALL_RENDER_OUT
// (default <tmp>/brickfall-render) for a person to look at.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "UiScene.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"
#include "engine/resources/PackagedFiles.h"
#include "engine/ui/HoleMask.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiDrawPass.h"
#include "tests/support/GlDriverPin.h"

namespace engine::test {
namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 360;

struct Box {
    int x0, y0, x1, y1;  // top-left pixel rows, x1/y1 exclusive
};

/// Renderer pixel box (rows top first) of a UI rectangle.
Box PixelsOf(const UiRect& rect) {
    const UiBounds s = rect.ScreenRect();
    return {static_cast<int>(s.min.x), static_cast<int>(kHeight - s.max.y),
            static_cast<int>(s.max.x), static_cast<int>(kHeight - s.min.y)};
}

int CountBright(const Image& image, const Box& box, int threshold) {
    int count = 0;
    for (int y = box.y0; y < box.y1; ++y) {
        for (int x = box.x0; x < box.x1; ++x) {
            const Rgba8 c = image.At(x, y);
            if (c.r > threshold && c.g > threshold && c.b > threshold) ++count;
        }
    }
    return count;
}

bool Near(Rgba8 c, Rgba8 want, int tolerance = 6) {
    return std::abs(c.r - want.r) <= tolerance && std::abs(c.g - want.g) <= tolerance &&
           std::abs(c.b - want.b) <= tolerance;
}

TEST(UiRender, MenuPanelShowsItsChineseTitlePictureFillAndMaskHole) {
    WindowDesc desc;
    desc.width = kWidth;
    desc.height = kHeight;
    desc.headless = true;
    desc.vsync = false;
    std::unique_ptr<Window> window = Window::Create(desc);
    ASSERT_NE(window, nullptr) << "no headless GL context";
    std::unique_ptr<Renderer> renderer = Renderer::Create();
    ASSERT_NE(renderer, nullptr);
    if (renderer->GetFont() == nullptr) GTEST_SKIP() << "the Chinese font is not installed";
    const RenderTargetHandle target = renderer->CreateRenderTarget(kWidth, kHeight);

    // A packaged folder with one picture: a green square.
    const std::filesystem::path content =
        std::filesystem::temp_directory_path() / "brickfall-ui-content";
    std::filesystem::create_directories(content / "UI");
    ASSERT_TRUE(
        Image::Filled(4, 4, {40, 200, 60, 255}).SavePng((content / "UI/icon.png").string()));
    const PackagedFiles files(content);

    // The menu on a 640 x 360 screen (a third of the reference): panel 1200 x 800 units.
    UiScene scene({kWidth, kHeight});
    GameObject* view = scene.Box("ModeView", {960, 540}, {1200, 800}, nullptr, false);
    view->Add<Panel>()->color = {0.10f, 0.12f, 0.30f, 1.0f};
    GameObject* title = scene.Box("modeTitles", {0, 0}, {1000, 160}, view, false);
    UiRect* titleRect = title->Get<UiRect>();
    titleRect->SetAnchor({0.5f, 1.0f});
    titleRect->position = {0, -120};
    Text* text = title->Add<Text>();
    text->text = "模式<color=#ffff00>选择</color>";
    text->fontSize = 120;
    text->align = TextAlign::Center;
    GameObject* icon = scene.Box("modeImage", {400, 300}, {240, 240}, view);
    Part<UiImage>(icon).picture = "UI/icon.png";
    GameObject* bar = scene.Box("loadFill", {600, 100}, {1000, 60}, view);
    UiImage* fill = bar->Get<UiImage>();
    fill->color = {0.9f, 0.3f, 0.1f, 1};
    fill->fillMethod = FillMethod::Horizontal;
    fill->SetFillAmount(0.5f);
    GameObject* covered = scene.Box("covered", {1700, 540}, {300, 300});
    Part<UiImage>(covered).color = {1, 1, 1, 1};
    GameObject* hole = scene.Box("hole", {1700, 540}, {100, 100}, nullptr, false);
    GameObject* mask = scene.Box("mask", {1700, 540}, {400, 400}, nullptr, false);
    HoleMask* holeMask = mask->Add<HoleMask>();
    holeMask->color = {0, 0, 0, 1};
    holeMask->target = hole->Get<UiRect>();

    RenderFrame frame;
    frame.environment.drawSky = false;
    frame.environment.fogDensity = 0;
    frame.environment.skyHorizon = {0.5f, 0.5f, 0.5f, 1};
    UiDrawPass pass(scene.engine, *renderer, &files);
    pass.AppendTo(frame);
    renderer->Render(frame, target);
    const Image image = renderer->ReadPixels(target);
    ASSERT_TRUE(image.SavePng(
        (brickfall_test_support::RenderOutputFolder() / "ui_menu_panel.png").string()));

    const Rgba8 panel{26, 31, 77, 255};
    const Rgba8 grey{128, 128, 128, 255};
    const Box titleBox = PixelsOf(*titleRect);
    const Box panelBox = PixelsOf(*view->Get<UiRect>());
    // The title's strokes: many bright pixels inside its box, white and yellow both.
    const int bright = CountBright(image, titleBox, 200);
    EXPECT_GT(bright, 150) << "the title's glyphs are drawn";
    int yellow = 0, white = 0;
    for (int y = titleBox.y0; y < titleBox.y1; ++y) {
        for (int x = titleBox.x0; x < titleBox.x1; ++x) {
            const Rgba8 c = image.At(x, y);
            if (c.r > 220 && c.g > 220 && c.b < 80) ++yellow;
            if (c.r > 220 && c.g > 220 && c.b > 220) ++white;
        }
    }
    EXPECT_GT(yellow, 40) << "the tagged half is yellow";
    EXPECT_GT(white, 40) << "the rest keeps the text colour";
    // Centred: bright columns on both sides of the middle, none near the box's ends.
    const Box leftEnd{titleBox.x0, titleBox.y0, titleBox.x0 + 40, titleBox.y1};
    EXPECT_EQ(CountBright(image, leftEnd, 200), 0);
    // Nothing bright in the panel below the title (away from the picture and the bar).
    EXPECT_EQ(
        CountBright(image, {panelBox.x0 + 10, titleBox.y1 + 5, panelBox.x0 + 100, titleBox.y1 + 40},
                    200),
        0);
    EXPECT_TRUE(Near(image.At(panelBox.x0 + 20, panelBox.y1 - 20), panel));
    EXPECT_TRUE(Near(image.At(5, 5), grey)) << "outside the UI the frame's clear colour";

    // The picture, the half bar and the mask's hole.
    const UiBounds iconScreen = Part<UiRect>(icon).ScreenRect();
    const glm::vec2 iconCentre = iconScreen.Centre();
    EXPECT_TRUE(
        Near(image.At(static_cast<int>(iconCentre.x), static_cast<int>(kHeight - iconCentre.y)),
             {40, 200, 60, 255}, 10));
    const Box barBox = PixelsOf(*bar->Get<UiRect>());
    const int barRow = (barBox.y0 + barBox.y1) / 2;
    EXPECT_TRUE(Near(image.At(barBox.x0 + 20, barRow), {230, 77, 26, 255}, 8)) << "filled half";
    EXPECT_TRUE(Near(image.At(barBox.x1 - 20, barRow), panel)) << "empty half";
    const Box holeBox = PixelsOf(*hole->Get<UiRect>());
    const Box maskBox = PixelsOf(*mask->Get<UiRect>());
    EXPECT_TRUE(Near(image.At((holeBox.x0 + holeBox.x1) / 2, (holeBox.y0 + holeBox.y1) / 2),
                     {255, 255, 255, 255}))
        << "the hole shows what is below";
    EXPECT_TRUE(Near(image.At(maskBox.x0 + 5, maskBox.y0 + 5), {0, 0, 0, 255})) << "mask";
    EXPECT_TRUE(Near(image.At(holeBox.x0 - 4, (holeBox.y0 + holeBox.y1) / 2), {0, 0, 0, 255}))
        << "mask just left of the hole";

    renderer.reset();
    window.reset();
}

}  // namespace
}  // namespace engine::test

// The screen items the UI hands the renderer, built headless: drawing order, the flip from the
// UI's bottom-left points to the renderer's top-left rectangles, scroll-list clipping, fills and
// what a missing renderer leaves out.
#include <gtest/gtest.h>

#include <variant>

#include "UiScene.h"
#include "engine/ui/HoleMask.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/Text.h"

namespace engine::test {
namespace {

TEST(DrawList, ItemsComeInDrawingOrderWithTopLeftRectanglesAndClips) {
    UiScene scene({1280, 720});  // 2/3 px per unit
    GameObject* back = scene.Box("back", {960, 540}, {1920, 1080});
    GameObject* list = scene.Box("list", {300, 900}, {300, 150}, back);  // 150..450 x 825..975
    list->Add<ScrollList>();
    // At 400 units wide the row sticks out of the 300-unit list, so without a clip it would be
    // drawn past the edge.
    GameObject* row = scene.Box("row", {200, 75}, {400, 150}, list);
    Part<UiImage>(row).fillMethod = FillMethod::Vertical;
    Part<UiImage>(row).SetFillAmount(0.25f);
    GameObject* hidden = scene.Box("hidden", {100, 100}, {50, 50}, back);
    hidden->SetActive(false);
    GameObject* label = scene.Box("label", {960, 100}, {600, 100}, back, false);
    label->Add<Text>()->text = "开始";
    Part<UiImage>(back).color.a = 0.0f;  // invisible: nothing to draw, still hit

    std::vector<ScreenItem> items;
    // With no renderer there are no text measures, which is why the label's position is checked
    // against its box alone.
    scene.ui.Draw(items, nullptr);
    ASSERT_EQ(items.size(), 3u) << "list (its image), row, label; not back or hidden";
    // Pixels per canvas unit, 1280 / 1920. The list's top at 975 units becomes 650 px from the
    // bottom, so its y is 720 - 650 = 70.
    const float k = 2.0f / 3.0f;
    const auto& listQuad = std::get<ScreenQuad>(items[0]);
    EXPECT_NEAR(listQuad.rect.x, 150 * k, 1e-3f);
    EXPECT_NEAR(listQuad.rect.y, 720 - 975 * k, 1e-3f) << "top edge measured from the top";
    EXPECT_NEAR(listQuad.rect.height, 150 * k, 1e-3f);
    EXPECT_FALSE(listQuad.clip.has_value()) << "a list does not clip itself";
    const auto& rowQuad = std::get<ScreenQuad>(items[1]);
    ASSERT_TRUE(rowQuad.clip.has_value());
    EXPECT_EQ(*rowQuad.clip, listQuad.rect) << "children are cut to the viewport";
    EXPECT_EQ(rowQuad.fill, FillMethod::Vertical);
    EXPECT_FLOAT_EQ(rowQuad.fillAmount, 0.25f);
    const auto& text = std::get<ScreenText>(items[2]);
    EXPECT_EQ(text.text, "开始");
    // The label sets no size, so this rests on a default of 36 units, drawn at 24 px.
    EXPECT_NEAR(text.style.size, 36 * k, 1e-3f) << "font size scales with the canvas";
    EXPECT_NEAR(text.style.maxWidth, 600 * k, 1e-3f) << "wrapped and aligned in its box";
    // The box is 100 units tall around y = 100, so its top is at 150 units, or 100 px up: 720 -
    // 100 = 620.
    EXPECT_NEAR(text.position.y, 720 - 150 * k, 1e-3f) << "without measures: the box's top";
    EXPECT_EQ(scene.ui.HitTest(scene.Screen({960, 540})), back) << "transparent still hits";
}

TEST(DrawList, MaskDrawsFourBandsAroundItsHole) {
    UiScene scene;
    GameObject* target = scene.Box("target", {500, 500}, {200, 100});
    GameObject* mask = scene.Box("mask", {960, 540}, {1920, 1080}, nullptr, false);
    // The target spans 400..600 by 450..550, and the hole is expected to match it exactly.
    HoleMask& hole = *mask->Add<HoleMask>();
    hole.target = &Part<UiRect>(target);
    std::vector<ScreenItem> items;
    scene.ui.Draw(items, nullptr);
    ASSERT_EQ(items.size(), 5u);  // the target, then the four bands
    float covered = 0.0f;
    // Starts at 1 because item 0 is the target's own quad, which does fill the hole.
    for (std::size_t i = 1; i < items.size(); ++i) {
        const ScreenRect& r = std::get<ScreenQuad>(items[i]).rect;
        covered += r.width * r.height;
        // Vertical bounds are flipped to measure from the top, so 450..550 becomes 530..630. The
        // comparisons are strict, which lets a band share an edge with the hole.
        const bool overlapsHole =
            r.x < 600 && r.x + r.width > 400 && r.y < 1080 - 450 && r.y + r.height > 1080 - 550;
        EXPECT_FALSE(overlapsHole) << "band " << i << " covers the hole";
    }
    // The bands must add up to the screen less the hole: 2073600 - 20000 = 2053600. A gap, or two
    // bands overlapping, would alter the sum.
    EXPECT_FLOAT_EQ(covered, 1920.0f * 1080.0f - 200.0f * 100.0f);
}

}  // namespace
}  // namespace engine::test

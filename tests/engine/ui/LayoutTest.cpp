// Canvas scaling and rectangle layout: anchors, pivots, sizes and scales on the reference screen
// and on the screens the game meets (1280 x 720, 2400 x 1080, 1080 x 2400).
#include <gtest/gtest.h>

#include <cmath>

#include "UiScene.h"

namespace engine::test {
namespace {

// Builds a UiScene for a chosen screen size, sets canvas and rectangle fields by hand and compares
// the resulting scale, rectangles and points with literal expected values. Results are read right
// after a field changes, with no frame stepped in between, so scale and layout have to be current
// whenever they are read. Points have their origin at the bottom left with y up. The scale cases
// come first because the rectangle cases build on them: a pixel value is the canvas-unit value
// times the scale factor.
constexpr float kEps = 1e-3f;

// EXPECT rather than ASSERT lets both axes, and the checks after them, report in one run. The text
// in `what` tells which table row or step failed, which a failure inside a shared helper would not
// show.
void ExpectNear(glm::vec2 actual, glm::vec2 expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, kEps) << what;
    EXPECT_NEAR(actual.y, expected.y, kEps) << what;
}

// The expected scale is (width / 1920)^(1 - match) * (height / 1080)^match. For 3840 x 540 at
// match 0.5 the ratios are 2 and 0.5, so the scale is sqrt(2 * 0.5) = 1; a plain average would
// give 1.25. With expand set, match drops out and the smaller ratio, 0.5, is taken.
TEST(CanvasScale, BlendsWidthAndHeightRatiosInLogSpace) {
    struct Case {
        glm::vec2 screen;
        float match;
        float scale;
        // Screen size divided by scale. At 2400 x 1080 with match 0 the scale is 1.25, giving 2400
        // / 1.25 = 1920 by 1080 / 1.25 = 864.
        glm::vec2 canvasSize;
        bool expand = false;
    };
    const Case cases[] = {
        {{1920, 1080}, 0.5f, 1.0f, {1920, 1080}},
        {{1280, 720}, 0.0f, 2.0f / 3.0f, {1920, 1080}},
        {{1280, 720}, 1.0f, 2.0f / 3.0f, {1920, 1080}},
        {{2400, 1080}, 0.0f, 1.25f, {1920, 864}},
        {{2400, 1080}, 1.0f, 1.0f, {2400, 1080}},
        {{2400, 1080}, 0.5f, std::sqrt(1.25f), {2400 / std::sqrt(1.25f), 1080 / std::sqrt(1.25f)}},
        {{1080, 2400}, 1.0f, 2400.0f / 1080.0f, {486, 1080}},
        {{1080, 2400}, 0.0f, 0.5625f, {1920, 4266.667f}},
        // Twice as wide and half as high: the halfway blend is exactly 1.
        {{3840, 540}, 0.5f, 1.0f, {3840, 540}},
        // Expanding: the smaller ratio, whatever the match; the reference always fits.
        {{1280, 720}, 0.5f, 2.0f / 3.0f, {1920, 1080}, true},
        {{2400, 1080}, 0.0f, 1.0f, {2400, 1080}, true},
        {{1080, 2400}, 1.0f, 0.5625f, {1920, 4266.667f}, true},
        {{3840, 540}, 0.5f, 0.5f, {7680, 1080}, true},
    };
    for (const Case& c : cases) {
        UiScene scene(c.screen);
        scene.canvasComponent->matchWidthOrHeight = c.match;
        scene.canvasComponent->expand = c.expand;
        const std::string what = std::to_string(c.screen.x) + "x" + std::to_string(c.screen.y) +
                                 " match " + std::to_string(c.match) + (c.expand ? " expand" : "");
        EXPECT_NEAR(scene.canvasComponent->ScaleFactor(), c.scale, kEps) << what;
        // Sizes here reach 7680, where neighbouring floats lie about 0.0005 apart, so kEps would
        // leave room for only a couple of rounding steps.
        EXPECT_NEAR(scene.canvasComponent->Size().x, c.canvasSize.x, 0.01f) << what;
        EXPECT_NEAR(scene.canvasComponent->Size().y, c.canvasSize.y, 0.01f) << what;
    }
}

TEST(CanvasScale, FollowsTheScreenWhenItIsResized) {
    UiScene scene({1920, 1080});
    GameObject* corner = scene.engine.CreateObject("corner", scene.canvas);
    UiRect* rect = corner->Add<UiRect>();
    // With anchor and pivot both at (1, 1) the rectangle's own top-right corner is pinned to the
    // canvas's, so its max must equal the screen size.
    rect->SetAnchor({1, 1});
    rect->pivot = {1, 1};
    rect->size = {200, 100};
    ExpectNear(rect->ScreenRect().max, {1920, 1080}, "reference screen");
    scene.ui.GetInput().SetScreenSize({1280, 720});
    // Both ratios are 2/3 at 1280 x 720, so this result does not depend on the match value. The
    // 200 x 100 unit box becomes 133.3 x 66.7 pixels and its min lands at (1146.7, 653.3).
    ExpectNear(rect->ScreenRect().min, {1280 - 200 * 2 / 3.0f, 720 - 100 * 2 / 3.0f}, "resized");
}

// One table for anchors, pivot, position, size and object scale, laid out on two screens.
TEST(UiRectLayout, PlacesRectanglesByAnchorsPivotPositionAndSize) {
    // How the expected values follow from the inputs: the unscaled size is the anchor span times
    // the parent size, plus `size`. The pivot sits at the point between the anchors picked by
    // `pivot`, plus `position`. For the top band that is 1920 + 0 by 0 + 120, with the pivot at
    // (960, 1080), so the box runs from (0, 960) to (1920, 1080).
    struct Case {
        const char* name;
        glm::vec2 anchorMin, anchorMax, pivot, position, size;
        glm::vec2 scale;     // object's local scale
        glm::vec2 min, max;  // expected screen rectangle on 1920 x 1080 (canvas units = px)
    };
    const Case cases[] = {
        {"centred box",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0, 0},
         {200, 100},
         {1, 1},
         {860, 490},
         {1060, 590}},
        {"top-left corner, pivot top-left",
         {0, 1},
         {0, 1},
         {0, 1},
         {20, -30},
         {300, 80},
         {1, 1},
         {20, 970},
         {320, 1050}},
        {"bottom-right, pivot bottom-right",
         {1, 0},
         {1, 0},
         {1, 0},
         {-10, 10},
         {100, 50},
         {1, 1},
         {1810, 10},
         {1910, 60}},
        {"stretched, inset 40 each side",
         {0, 0},
         {1, 1},
         {0.5f, 0.5f},
         {0, 0},
         {-80, -80},
         {1, 1},
         {40, 40},
         {1880, 1040}},
        {"stretched across the top band",
         {0, 1},
         {1, 1},
         {0.5f, 1},
         {0, 0},
         {0, 120},
         {1, 1},
         {0, 960},
         {1920, 1080}},
        {"half width, right half",
         {0.5f, 0},
         {1, 1},
         {0, 0},
         {0, 0},
         {0, 0},
         {1, 1},
         {960, 0},
         {1920, 1080}},
        {"scaled 2x about a left pivot",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0, 0.5f},
         {0, 0},
         {100, 40},
         {2, 1},
         {960, 520},
         {1160, 560}},
        {"x scale 0 (an empty bar)",
         {0, 0},
         {0, 0},
         {0, 0},
         {100, 100},
         {400, 20},
         {0, 1},
         {100, 100},
         {100, 120}},
    };
    for (const glm::vec2 screen : {glm::vec2(1920, 1080), glm::vec2(1280, 720)}) {
        for (const Case& c : cases) {
            // A fresh scene for each row keeps one row's objects and canvas state out of the next.
            UiScene scene(screen);
            GameObject* object = scene.engine.CreateObject(c.name, scene.canvas);
            UiRect* rect = object->Add<UiRect>();
            rect->anchorMin = c.anchorMin;
            rect->anchorMax = c.anchorMax;
            rect->pivot = c.pivot;
            rect->position = c.position;
            rect->size = c.size;
            // Scale acts about the pivot. In the 2x row the left edge stays at 960 while the width
            // grows from 100 to 200, ending at 1160. With x scale 0 the width collapses but the
            // height stays 20, so an empty bar still has a definite place.
            object->SetLocalScale({c.scale.x, c.scale.y, 1});
            // One factor serves both axes only because both screens are 16:9. A screen of another
            // shape would need its own expected values, since anchors would then spread over a
            // canvas that is not 1920 x 1080.
            const float k = screen.x / 1920.0f;
            const UiBounds got = rect->ScreenRect();
            const std::string what = std::string(c.name) + " on " + std::to_string(screen.x);
            ExpectNear(got.min, c.min * k, what);
            ExpectNear(got.max, c.max * k, what);
        }
    }
}

TEST(UiRectLayout, ChildrenAnchorInsideTheirParentOnAWideScreen) {
    // 2400 x 1080 matched by height: scale 1, the canvas is 2400 units wide.
    UiScene scene({2400, 1080});
    GameObject* panel = scene.engine.CreateObject("panel", scene.canvas);
    UiRect* panelRect = panel->Add<UiRect>();
    panelRect->FillParent();
    panelRect->size = {-400, -200};  // 200 in from the sides, 100 from top and bottom
    GameObject* title = scene.engine.CreateObject("title", panel);
    UiRect* titleRect = title->Add<UiRect>();
    titleRect->anchorMin = {0, 1};
    titleRect->anchorMax = {1, 1};
    titleRect->pivot = {0.5f, 1};
    titleRect->size = {-40, 100};
    titleRect->position = {0, -20};
    // The panel is 2400 - 400 = 2000 by 1080 - 200 = 880 units, covering 200..2200 x 100..980. The
    // title is 2000 - 40 = 1960 wide, and its top is 20 below the panel's, at 960. The scene
    // leaves matchWidthOrHeight at its default, so these numbers also depend on that default
    // matching by height.
    ExpectNear(titleRect->ScreenRect().min, {220, 860}, "title min");
    ExpectNear(titleRect->ScreenRect().max, {2180, 960}, "title max");
    ExpectNear(titleRect->ActualSize(), {1960, 100}, "title size");

    // The same tree matched by width: scale 1.25, the panel keeps its insets in canvas units.
    scene.canvasComponent->matchWidthOrHeight = 0.0f;
    // Canvas 1920 x 864: panel 200..1720 x 100..764, title 220..1700 x 644..744 (units).
    ExpectNear(titleRect->ScreenRect().min, {275, 805}, "title min, width match");
    ExpectNear(titleRect->ScreenRect().max, {2125, 930}, "title max, width match");

    // Parent scale carries to children; an object without a UiRect passes its parent's through.
    panel->SetLocalScale({0.5f, 0.5f, 1});
    GameObject* plain = scene.engine.CreateObject("plain", title);
    // The dot's parent has no UiRect, so the dot can only be centred in the title if layout looks
    // past `plain` to the nearest rectangle above.
    GameObject* dot = scene.engine.CreateObject("dot", plain);
    UiRect* dotRect = dot->Add<UiRect>();
    dotRect->size = {10, 10};
    const UiBounds titleScreen = titleRect->ScreenRect();
    ExpectNear(dotRect->ScreenRect().Centre(), titleScreen.Centre(), "dot centred in title");
    // The canvas scale 1.25 and the panel's 0.5, set three levels above the dot, multiply: 10
    // units become 6.25 pixels.
    ExpectNear(dotRect->ScreenRect().Size(), glm::vec2(10 * 1.25f * 0.5f), "dot scaled by both");
}

TEST(UiRectGeometry, ConvertsPointsAndReportsCornersAndRelativeBounds) {
    UiScene scene({1280, 720});  // scale 2/3
    GameObject* box = scene.Box("box", {600, 300}, {300, 150});
    UiRect* rect = box->Get<UiRect>();
    const float k = 2.0f / 3.0f;

    ExpectNear(rect->ScreenToLocal({600 * k, 300 * k}), {0, 0}, "centre is the pivot");
    // Local points are canvas units measured from the pivot. The box's centre is at pixel (400,
    // 200) and this corner at (500, 250), so (100, 50) pixels divided by 2/3 gives (150, 75).
    ExpectNear(rect->ScreenToLocal({750 * k, 375 * k}), {150, 75}, "top-right corner");
    ExpectNear(rect->LocalToScreen(rect->ScreenToLocal({123, 45})), {123, 45}, "round trip");
    EXPECT_TRUE(rect->ContainsScreenPoint({450 * k, 225 * k})) << "edges count";
    EXPECT_FALSE(rect->ContainsScreenPoint({449 * k, 300 * k}));

    // The order is clockwise from the bottom left, and callers index by it. On this overlay canvas
    // the world corners are plain screen pixels.
    const auto corners = rect->WorldCorners();
    ExpectNear({corners[0].x, corners[0].y}, {450 * k, 225 * k}, "bottom-left");
    ExpectNear({corners[1].x, corners[1].y}, {450 * k, 375 * k}, "top-left");
    ExpectNear({corners[2].x, corners[2].y}, {750 * k, 375 * k}, "top-right");
    ExpectNear({corners[3].x, corners[3].y}, {750 * k, 225 * k}, "bottom-right");

    GameObject* inner = scene.Box("inner", {0, 0}, {50, 20}, box);
    UiRect* innerRect = inner->Get<UiRect>();
    innerRect->SetAnchor({1, 1});
    innerRect->position = {-25, -10};  // tucked into the top-right corner
    // Box units run from -150 to 150 and -75 to 75 about its pivot. The inner centre is (150 - 25,
    // 75 - 10) = (125, 65), and half of 50 x 20 on each side gives the bounds below.
    const UiBounds bounds = innerRect->BoundsIn(*rect);
    ExpectNear(bounds.min, {100, 55}, "inner min in box units");
    ExpectNear(bounds.max, {150, 75}, "inner max in box units");

    innerRect->SetScreenPosition({450 * k, 225 * k});
    ExpectNear(innerRect->ScreenPosition(), {450 * k, 225 * k}, "moved to the box's corner");
    innerRect->SetActualSize({80, 80});
    ExpectNear(innerRect->ActualSize(), {80, 80}, "size set whatever the anchors");
}

TEST(UiRectGeometry, CameraCanvasCornersLieOnTheCameraPlaneAndProjectBack) {
    UiScene scene({1280, 720});
    scene.canvasComponent->kind = CanvasKind::Camera;
    engine::Camera camera;
    // The camera looks along +z from z = -10, so a plane distance of 5 puts the corners at z = -5.
    // Standing at (3, 2) instead of the axis, it makes the projection check fail if its position
    // is ignored.
    camera.LookAt({3, 2, -10}, {3, 2, 0});
    scene.canvasComponent->camera = camera;
    scene.canvasComponent->planeDistance = 5.0f;
    GameObject* box = scene.Box("box", {1500, 800}, {200, 100});
    const UiRect* rect = box->Get<UiRect>();
    const UiBounds screen = rect->ScreenRect();
    const auto corners = rect->WorldCorners();
    // Listed in the same order as WorldCorners, because the loop pairs the two by index.
    const glm::vec2 expected[4] = {
        screen.min, {screen.min.x, screen.max.y}, screen.max, {screen.max.x, screen.min.y}};
    for (int i = 0; i < 4; ++i) {
        const glm::vec3 corner = corners[static_cast<std::size_t>(i)];
        // The dot product measures depth along the view direction. The straight-line distance to
        // an off-centre corner is more than 5, so it would not do here.
        EXPECT_NEAR(glm::dot(corner - camera.position, camera.Forward()), 5.0f, 1e-3f)
            << "corner " << i << " on the plane";
        ExpectNear(scene.canvasComponent->WorldToScreen(corner), expected[i],
                   "corner " + std::to_string(i) + " back on the screen");
    }
    // An overlay canvas uses its corners unchanged.
    scene.canvasComponent->kind = CanvasKind::Overlay;
    // The expected pixel was taken while the canvas was a camera canvas. It still holds because
    // the kind changes where the corners lie in the world, not the layout on the screen.
    ExpectNear(scene.canvasComponent->WorldToScreen(rect->WorldCorners()[3]), expected[3],
               "overlay corner");
}

}  // namespace
}  // namespace engine::test

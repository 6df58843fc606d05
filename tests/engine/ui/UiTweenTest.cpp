// Tweens of UI rectangles: position, size, scale and the alpha of a subtree's graphics, on the
// tween system's clock and ease, dying with the rectangle.
#include <gtest/gtest.h>

#include "UiScene.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"

namespace engine::test {
namespace {

// Starts tweens through the TweenRect helpers, steps the scene's frames and reads position, size,
// object scale and graphic colours back. With the frame time set to 0.1, a 0.4 tween is half done
// after two steps and finished after four, so the middle and the end can both be checked against
// exact values. The second test destroys the object while its tween is still held by a handle and
// expects the handle to report inactive.
TEST(UiTweens, PositionSizeScaleAndAlphaMoveAlongTheEaseToTheirEnds) {
    UiScene scene{{1280, 720}};
    scene.frames.SetFrameTime(0.1);
    Tweens& tweens = Tweens::Of(scene.engine);
    GameObject* bar = scene.Box("bar", {100, 100}, {200, 50});
    GameObject* label = scene.Box("label", {0, 0}, {50, 50}, bar, false);
    label->Add<Text>()->color.a = 0.5f;
    UiRect& rect = Part<UiRect>(bar);

    TweenRectPosition(tweens, rect, {300, 100}, 0.4).SetEase(Ease::Linear);
    TweenRectSize(tweens, rect, {400, 150}, 0.4).SetEase(Ease::OutQuad);
    TweenRectScale(tweens, rect, {2, 3}, 0.4).SetEase(Ease::Linear);
    TweenRectAlpha(tweens, rect, 0.0f, 0.4).SetEase(Ease::Linear).SetClock(ClockKind::Real);
    scene.frames.Step(2);  // half way
    EXPECT_NEAR(rect.position.x, 200.0f, 1e-3f);
    // The eased fraction at half time is 1 - (1 - 0.5)^2 = 0.75, so the width is 200 + 150 = 350.
    EXPECT_NEAR(rect.size.x, 200.0f + 200.0f * 0.75f, 1e-3f) << "out-quad reads 0.75 at half";
    EXPECT_NEAR(bar->LocalScale().x, 1.5f, 1e-5f);
    EXPECT_NEAR(bar->LocalScale().y, 2.0f, 1e-5f);
    EXPECT_EQ(bar->LocalScale().z, 1.0f);
    EXPECT_NEAR(Part<UiImage>(bar).color.a, 0.5f, 1e-5f);
    // The child starts at alpha 0.5 and fades towards 0 from there, so half way it is 0.25 rather
    // than the bar's 0.5.
    EXPECT_NEAR(Part<Text>(label).color.a, 0.25f, 1e-5f) << "each graphic from its own alpha";
    scene.frames.Step(2);
    EXPECT_EQ(rect.position, glm::vec2(300, 100));
    EXPECT_EQ(rect.size, glm::vec2(400, 150));
    EXPECT_EQ(Part<UiImage>(bar).color.a, 0.0f);
    EXPECT_EQ(Part<Text>(label).color.a, 0.0f);
    EXPECT_EQ(tweens.ActiveCount(), 0u);
    // The hit test sees the moved, grown rectangle.
    EXPECT_EQ(scene.ui.HitTest(scene.Screen({450, 100})), bar);
}

TEST(UiTweens, ARectangleTweenDiesWithItsObject) {
    UiScene scene;
    Tweens& tweens = Tweens::Of(scene.engine);
    GameObject* row = scene.Box("row", {100, 100}, {200, 50});
    const Tween grow = TweenRectSize(tweens, Part<UiRect>(row), {800, 50}, 1.0);
    scene.frames.Step();
    scene.engine.Destroy(row);
    scene.frames.Step(3);
    EXPECT_FALSE(grow.IsActive());
}

}  // namespace
}  // namespace engine::test

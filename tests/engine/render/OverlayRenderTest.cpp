// World overlays: thin and wide lines, particles, camera-facing bars and 3D texts.
#include <gtest/gtest.h>

#include <cmath>

#include "RenderFixture.h"
#include "engine/render/ParticleBurst.h"

namespace engine {
namespace {

using test::Mean;
using test::RenderTest;
using test::Rgb;

// A nearly black background in place of the plain grey, so that a pixel not covered by an overlay
// can be told from one that is.
RenderFrame DarkFrame() {
    RenderFrame frame = test::PlainFrame();
    frame.environment.skyHorizon = {0.05f, 0.05f, 0.1f, 1};
    return frame;
}

// Channels run from 0 to 255. The limits are wide so that blending at an edge or small driver
// differences do not decide the result.
bool IsRed(const Rgb& c) {
    return c.r > 150 && c.g < 90 && c.b < 90;
}
bool IsDark(const Rgb& c) {
    return c.Luma() < 40;
}

TEST_F(RenderTest, ThinAndWideLinesCrossTheExpectedPixels) {
    RenderFrame frame = DarkFrame();
    // The last value is the width in world units. Zero asks for a line one pixel thin, whatever
    // its distance.
    frame.lines.push_back({{-3, 1, 5}, {3, 1, 5}, {1, 0, 0, 1}, 0.0f});
    frame.lines.push_back({{-3, -1, 5}, {3, -1, 5}, {1, 0, 0, 1}, 0.5f});
    const Image image = Draw(frame, "lines");
    // Projects a world point to pixels with the frame's own camera, so the checks follow the
    // camera instead of fixed coordinates.
    const auto at = [&](glm::vec3 p) {
        return glm::vec2(frame.camera.WorldToScreen(p, Viewport()));
    };

    for (float x : {-2.0f, -0.5f, 1.0f, 2.5f}) {
        // Thin: a one-pixel line within a pixel of where it projects.
        const glm::vec2 thin = at({x, 1, 5});
        bool hit = false;
        // Rasterizing may put the line one row above or below its rounded position, so three rows
        // are tried. Each is read as a single pixel, because averaging would mix a thin line with
        // the background.
        for (int dy = -1; dy <= 1; ++dy)
            hit = hit ||
                  IsRed(Mean(image, static_cast<int>(thin.x), static_cast<int>(thin.y) + dy, 0));
        EXPECT_TRUE(hit) << "thin line missing at x=" << x;
        EXPECT_TRUE(IsDark(Mean(image, thin + glm::vec2(0, -6), 1)));
        // Wide: 0.5 units wide, so 0.2 off its axis is covered and 0.4 off it is not.
        EXPECT_TRUE(IsRed(Mean(image, at({x, -1.2f, 5}), 1))) << "wide line at x=" << x;
        EXPECT_TRUE(IsRed(Mean(image, at({x, -0.8f, 5}), 1))) << "wide line at x=" << x;
        EXPECT_TRUE(IsDark(Mean(image, at({x, -1.4f, 5}), 1)));
        EXPECT_TRUE(IsDark(Mean(image, at({x, -0.6f, 5}), 1)));
    }
    EXPECT_TRUE(IsDark(Mean(image, at({3.6f, 1, 5}), 1)));  // past the end
}

TEST_F(RenderTest, ParticleBurstDrawsAroundItsOrigin) {
    ParticleBurstDesc desc;
    desc.origin = {0, 0, 6};
    desc.count = 30;
    // At no more than 1 unit per second, 0.1 s moves a particle at most 0.1 units. With a size of
    // 0.6 they all still overlap at the origin, so the centre pixel is sure to be covered.
    desc.speedMin = 0.5f;
    desc.speedMax = 1.0f;
    desc.sizeStart = desc.sizeEnd = 0.6f;
    desc.colorStart = desc.colorEnd = {1, 0.9f, 0.1f, 1};
    desc.gravity = {0, 0, 0};
    ParticleBurst burst(desc);
    burst.Step(0.1f);
    RenderFrame frame = DarkFrame();
    burst.AppendTo(frame);
    const Image image = Draw(frame, "particles");
    const Rgb centre = Mean(image, kWidth / 2, kHeight / 2, 2);
    EXPECT_GT(centre.r, 180);
    EXPECT_GT(centre.g, 150);
    EXPECT_LT(centre.b, 90);
    EXPECT_TRUE(IsDark(Mean(image, 10, 10, 2)));
    // 80 pixels below the centre is already clear of the burst, which shows that it stays small as
    // well as present.
    EXPECT_TRUE(IsDark(Mean(image, kWidth / 2, kHeight / 2 + 80, 2)));
}

// Bars and texts face the camera wherever it stands.
class FacingTest : public RenderTest, public ::testing::WithParamInterface<glm::vec3> {};

TEST_P(FacingTest, BarShowsItsFillFromTheLeftAsSeenByTheCamera) {
    RenderFrame frame = DarkFrame();
    frame.camera.LookAt(GetParam(), {0, 0, 0});
    // Centre, size, filled share, then the colours of the filled and the empty part.
    frame.bars.push_back({{0, 0, 0}, {2.0f, 0.4f}, 0.25f, {0, 1, 0, 1}, {1, 0, 0, 1}});
    const Image image = Draw(frame, "bar_" + std::to_string(static_cast<int>(GetParam().x)));
    const glm::vec3 right = frame.camera.Right();
    // Walks along the camera's right axis, not a world axis, so the same offsets fit each camera.
    // The bar runs from -1 to 1 and its fill from -1 to -0.5: -0.75 is mid-fill, 0.5 is in the
    // empty part and 1.3 is past the end.
    const auto at = [&](float along) {
        return glm::vec2(frame.camera.WorldToScreen(right * along, Viewport()));
    };
    const Rgb filled = Mean(image, at(-0.75f), 2);
    const Rgb empty = Mean(image, at(0.5f), 2);
    EXPECT_GT(filled.g, 200);
    EXPECT_LT(filled.r, 60);
    EXPECT_TRUE(IsRed(empty));
    EXPECT_TRUE(IsDark(Mean(image, at(1.3f), 1)));
}

TEST_P(FacingTest, TextDrawsInsideItsBoxAroundItsPosition) {
    RenderFrame frame = DarkFrame();
    frame.camera.LookAt(GetParam(), {0, 0, 0});
    frame.texts.push_back({{0, 0, 0}, "你好", 1.0f, {1, 1, 1, 1}});
    const Image image = Draw(frame, "text3d_" + std::to_string(static_cast<int>(GetParam().x)));
    // "你好" is two ems wide and about one em high: count bright pixels inside and outside.
    const glm::vec3 c = frame.camera.WorldToScreen({0, 0, 0}, Viewport());
    // One world unit to the camera's right, in pixels. The text height is 1 unit, so this is the
    // size of an em on screen.
    const float em = std::abs(frame.camera.WorldToScreen(frame.camera.Right(), Viewport()).x - c.x);
    int inside = 0, outside = 0;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            if (image.At(x, y).r < 128) continue;
            // The text reaches one em to each side of its centre. The box adds a small margin, and
            // no bright pixel may fall outside it.
            const bool in = std::abs(x - c.x) <= em * 1.1f && std::abs(y - c.y) <= em * 0.75f;
            (in ? inside : outside)++;
        }
    }
    // Strokes fill only part of a glyph's square, so it is enough to find 30 percent of one em
    // square lit. This still fails when the glyphs are missing.
    EXPECT_GT(inside, static_cast<int>(em * em * 0.3f)) << "em " << em;
    EXPECT_EQ(outside, 0);
}

// One camera in front, one to the side and one raised behind. An overlay lying in a fixed world
// plane would be seen nearly edge-on by one of them. The x values differ because they name the
// saved images.
INSTANTIATE_TEST_SUITE_P(Cameras, FacingTest,
                         ::testing::Values(glm::vec3(0, 0, -6), glm::vec3(6, 0.5f, 0),
                                           glm::vec3(-4, 3, 4)));

}  // namespace
}  // namespace engine

// Screen-space drawing for the UI: quads, pictures, fill amounts, clipping, texts and batching.
#include <gtest/gtest.h>

#include <filesystem>

#include "RenderFixture.h"
#include "engine/base/Log.h"

namespace engine {
namespace {

using test::Distance;
using test::Mean;
using test::RenderTest;
using test::Rgb;

// The white horizon is the background that the tests below compare against: a pixel that nothing
// drew on must read exactly 255, 255, 255, 255.
RenderFrame WhiteFrame() {
    RenderFrame frame = test::PlainFrame();
    frame.environment.skyHorizon = {1, 1, 1, 1};
    return frame;
}

// Sets only the rectangle and colour. Texture, clip and fill keep the defaults of ScreenQuad, so a
// test that needs one of them sets it on the returned copy before pushing it.
ScreenQuad Quad(ScreenRect rect, Color color) {
    ScreenQuad q;
    q.rect = rect;
    q.color = color;
    return q;
}

TEST_F(RenderTest, QuadsCoverTheirRectanglesBlendAndClip) {
    RenderFrame frame = WhiteFrame();
    frame.screen.push_back(Quad({40, 30, 100, 60}, {1, 0, 0, 1}));
    // The red quad spans x 40 to 140 and this one 90 to 190, so they overlap from 90 to 140. It is
    // pushed second and must blend over the red, which makes x = 115 show both colours and x = 170
    // blue over the white background.
    frame.screen.push_back(Quad({90, 30, 100, 60}, {0, 0, 1, 0.5f}));
    ScreenQuad clipped = Quad({200, 100, 100, 100}, {0, 0.6f, 0, 1});
    // The clip keeps the top-left quarter of a 100 by 100 quad. The points (260, 125) and (225,
    // 160) lie inside the rectangle but outside the clip, one to the right and one below, so each
    // checks a different clip edge.
    clipped.clip = ScreenRect{200, 100, 50, 50};
    frame.screen.push_back(clipped);
    const Image image = Draw(frame, "screen_quads");
    // These four points sit close to the edges of the red quad, which ends at x = 140 and y = 90.
    // Two are just inside opposite corners, with (88, 88) still left of the blue quad, and two are
    // just outside the left and bottom edges.
    EXPECT_EQ(image.At(41, 31), (Rgba8{255, 0, 0, 255}));
    EXPECT_EQ(image.At(88, 88), (Rgba8{255, 0, 0, 255}));
    EXPECT_EQ(image.At(38, 60), (Rgba8{255, 255, 255, 255}));
    EXPECT_EQ(image.At(60, 92), (Rgba8{255, 255, 255, 255}));
    const Rgb both = Mean(image, 115, 60);  // half blue over red
    EXPECT_NEAR(both.r, 128, 3);
    EXPECT_NEAR(both.b, 128, 3);
    const Rgb overWhite = Mean(image, 170, 60);
    EXPECT_NEAR(overWhite.r, 128, 3);
    EXPECT_NEAR(overWhite.b, 255, 3);
    // 0.6 of 255 is 153, so the colour must reach the image without any gamma conversion.
    EXPECT_EQ(image.At(225, 125).g, 153);
    EXPECT_EQ(image.At(260, 125), (Rgba8{255, 255, 255, 255}));
    EXPECT_EQ(image.At(225, 160), (Rgba8{255, 255, 255, 255}));
}

TEST_F(RenderTest, PicturesLoadFromPngWithTheirTopRowAtTheTop) {
    // Each texel gets its own colour, so a flip in either direction or a swap of the axes puts a
    // wrong colour in at least one quadrant.
    Image picture = Image::Filled(2, 2, {255, 0, 0, 255});
    picture.Set(1, 0, {0, 255, 0, 255});
    picture.Set(0, 1, {0, 0, 255, 255});
    picture.Set(1, 1, {255, 255, 255, 255});
    const std::string path =
        (std::filesystem::temp_directory_path() / "brickfall-render-picture.png").string();
    ASSERT_TRUE(picture.SavePng(path));
    const TextureHandle texture = renderer_->LoadTexture(path);
    ASSERT_TRUE(texture);
    EXPECT_EQ(renderer_->TextureSize(texture), glm::ivec2(2, 2));

    RenderFrame frame = WhiteFrame();
    // Two texels stretched over 160 by 120 pixels give each texel an 80 by 60 quadrant. Their
    // centres are (40, 30), (120, 30), (40, 90) and (120, 90), the points read below.
    ScreenQuad q = Quad({0, 0, 160, 120}, {1, 1, 1, 1});
    q.texture = texture;
    frame.screen.push_back(q);
    ScreenQuad tinted = q;
    tinted.rect = {160, 120, 160, 120};
    tinted.color = {1, 1, 1, 0.0f};  // fully transparent: nothing
    frame.screen.push_back(tinted);
    const Image image = Draw(frame, "screen_picture");
    // Linear filtering may blend a hair of the neighbour in at the quadrant centres.
    EXPECT_LT(Distance(Mean(image, 40, 30, 0), Rgb{255, 0, 0}), 8);
    EXPECT_LT(Distance(Mean(image, 120, 30, 0), Rgb{0, 255, 0}), 8);
    EXPECT_LT(Distance(Mean(image, 40, 90, 0), Rgb{0, 0, 255}), 8);
    EXPECT_LT(Distance(Mean(image, 120, 90, 0), Rgb{255, 255, 255}), 8);
    EXPECT_EQ(image.At(200, 150), (Rgba8{255, 255, 255, 255}));

    // A released picture draws nothing and says nothing more.
    renderer_->ReleaseTexture(texture);
    // The frame still holds the old handle in both quads when it is drawn again, so the renderer
    // has to cope with a dead handle and leave the white background, not draw a plain white or
    // stale picture.
    EXPECT_FALSE(renderer_->IsAlive(texture));
    const Image after = Draw(frame, "screen_picture_released");
    EXPECT_EQ(after.At(40, 30), (Rgba8{255, 255, 255, 255}));
    // The capture begins after the released picture was drawn, so the one warning counted belongs
    // to the failed load.
    LogCapture log;
    EXPECT_FALSE(renderer_->LoadTexture("/nonexistent.png"));
    EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
}

TEST_F(RenderTest, FillAmountCutsImagesHorizontallyVerticallyAndRadially) {
    struct Sample {
        float u, v;  // inside the rectangle, 0..1 from its top-left
        bool filled;
    };
    struct Case {
        const char* name;
        FillMethod method;
        bool reverse;
        float amount;
        std::vector<Sample> samples;
    };
    // The samples fix where each fill starts. Horizontal grows from the left and vertical from the
    // bottom, and reverse swaps the side. Radial starts at the top centre and runs clockwise: a
    // quarter fills only the top right, three quarters leave only the top left empty, and a
    // reversed quarter fills the top left instead.
    const Case cases[] = {
        {"horizontal",
         FillMethod::Horizontal,
         false,
         0.25f,
         {{0.1f, 0.5f, true}, {0.4f, 0.5f, false}}},
        {"horizontal reverse",
         FillMethod::Horizontal,
         true,
         0.25f,
         {{0.9f, 0.5f, true}, {0.6f, 0.5f, false}}},
        {"vertical", FillMethod::Vertical, false, 0.25f, {{0.5f, 0.9f, true}, {0.5f, 0.6f, false}}},
        {"vertical reverse",
         FillMethod::Vertical,
         true,
         0.25f,
         {{0.5f, 0.1f, true}, {0.5f, 0.4f, false}}},
        {"radial quarter",
         FillMethod::Radial360,
         false,
         0.25f,
         {{0.75f, 0.25f, true},
          {0.75f, 0.75f, false},
          {0.25f, 0.75f, false},
          {0.25f, 0.25f, false}}},
        {"radial three quarters",
         FillMethod::Radial360,
         false,
         0.75f,
         {{0.75f, 0.25f, true}, {0.75f, 0.75f, true}, {0.25f, 0.75f, true}, {0.25f, 0.25f, false}}},
        {"radial reverse quarter",
         FillMethod::Radial360,
         true,
         0.25f,
         {{0.25f, 0.25f, true}, {0.75f, 0.25f, false}, {0.75f, 0.75f, false}}},
        {"empty", FillMethod::Horizontal, false, 0.0f, {{0.1f, 0.5f, false}, {0.9f, 0.5f, false}}},
        {"full", FillMethod::Radial360, false, 1.0f, {{0.25f, 0.25f, true}, {0.1f, 0.9f, true}}},
    };
    // The rectangle is away from the image corner and is not square, so mixing up offset, width or
    // height moves the samples. For example, u = 0.75, v = 0.25 lands at 60 + 150 = 210, 40 + 40 =
    // 80.
    const ScreenRect rect{60, 40, 200, 160};
    for (const Case& c : cases) {
        RenderFrame frame = WhiteFrame();
        ScreenQuad q = Quad(rect, {0, 0, 0, 1});
        q.fill = c.method;
        q.fillReverse = c.reverse;
        q.fillAmount = c.amount;
        frame.screen.push_back(q);
        const Image image = Draw(frame, std::string("fill_") + c.name);
        for (const Sample& s : c.samples) {
            const Rgb p =
                Mean(image, glm::vec2(rect.x + s.u * rect.width, rect.y + s.v * rect.height), 2);
            // The quad is black on white, so low luma means filled. Comparing the two booleans
            // tests the filled and the empty samples with one line.
            EXPECT_EQ(p.Luma() < 10, s.filled) << c.name << " at " << s.u << "," << s.v;
        }
    }
}

// Checks that MeasureText and the drawing agree: callers lay out their UI by the measured size, so
// the ink must stay within the box that starts at the text's position.
TEST_F(RenderTest, ChineseTextDrawsInkOnlyInsideItsMeasuredBox) {
    ScreenText text;
    text.position = {20, 40};
    text.text = "你好，世界！开始游戏";
    text.style.size = 28;
    text.style.color = {0, 0, 0, 1};
    const glm::vec2 size = renderer_->MeasureText(text.text, text.style);
    // The string has ten full-width characters, about 280 pixels at size 28. The bound of 9 * 28 *
    // 0.9 = 226.8 leaves room for the font's real advances but fails if characters are dropped
    // from the measure.
    ASSERT_GT(size.x, 9 * 28 * 0.9f);
    ASSERT_GT(size.y, 28);
    RenderFrame frame = WhiteFrame();
    frame.screen.push_back(text);
    const Image image = Draw(frame, "text_chinese");
    int inside = 0, outside = 0;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            // Text is black on white, so the red channel alone tells ink from background. Faint
            // antialiased edge pixels above 128 are ignored.
            if (image.At(x, y).r > 128) continue;
            // The box is widened by one pixel on each side to allow for rounding of glyph
            // positions.
            const bool in = x >= text.position.x - 1 && x <= text.position.x + size.x + 1 &&
                            y >= text.position.y - 1 && y <= text.position.y + size.y + 1;
            (in ? inside : outside)++;
        }
    }
    // Ink on at least 8 percent of the box shows that real strokes were drawn, since an empty
    // image would also have no ink outside.
    EXPECT_GT(inside, static_cast<int>(size.x * size.y * 0.08f));
    EXPECT_EQ(outside, 0);
    // All ten characters differ, so the atlas must hold at least ten glyphs.
    EXPECT_GT(renderer_->Resources().atlasGlyphs, 9u);
}

TEST_F(RenderTest, TextsOfNearbyLargeSizesShareGlyphBitmaps) {
    ScreenText text;
    text.position = {10, 10};
    text.text = "开始";
    RenderFrame frame = WhiteFrame();
    // Three sizes of two characters would make six bitmaps if each size had its own. Only two are
    // expected, so these sizes must be served from one shared bitmap size and scaled when drawn.
    for (float size : {40.5f, 41.0f, 41.9f}) {
        text.style.size = size;
        frame.screen.push_back(text);
    }
    Draw(frame, "text_sizes");
    EXPECT_EQ(renderer_->Resources().atlasGlyphs, 2u);
    // Small sizes keep their own bitmaps for sharpness.
    frame.screen.clear();
    for (float size : {12.0f, 13.0f}) {
        text.style.size = size;
        frame.screen.push_back(text);
    }
    Draw(frame, "text_small_sizes");
    // The two large glyphs are still in the atlas from the first draw. Two characters at two small
    // sizes add four more: 2 + 4 = 6.
    EXPECT_EQ(renderer_->Resources().atlasGlyphs, 6u);
}

TEST_F(RenderTest, RichTextRunsDrawInTheirOwnColours) {
    ScreenText text;
    text.position = {20, 60};
    text.text = "<color=#ff0000>红红</color><color=#0000ff>蓝蓝</color>";
    text.style.size = 48;
    const glm::vec2 size = renderer_->MeasureText(text.text, text.style);
    RenderFrame frame = WhiteFrame();
    frame.screen.push_back(text);
    const Image image = Draw(frame, "text_rich");
    // Both runs have two full-width characters at the same size, so the middle of the measured
    // width is the border between red and blue. This holds only if the tags add no width.
    const float middle = text.position.x + size.x / 2;
    int redLeft = 0, redRight = 0, blueLeft = 0, blueRight = 0;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const Rgba8 p = image.At(x, y);
            // The strict limits skip antialiased edges: half red over white is about (255, 128,
            // 128) and fails the green limit. Only solid stroke pixels are counted, so the zero
            // counts below are not upset by blending.
            if (p.r > 200 && p.g < 80 && p.b < 80) (x < middle ? redLeft : redRight)++;
            if (p.b > 200 && p.g < 80 && p.r < 80) (x < middle ? blueLeft : blueRight)++;
        }
    }
    EXPECT_GT(redLeft, 100);
    EXPECT_GT(blueRight, 100);
    EXPECT_EQ(redRight, 0);
    EXPECT_EQ(blueLeft, 0);
}

TEST_F(RenderTest, ScreenItemsShareDrawCallsUntilTheTextureOrClipChanges) {
    const TextureHandle picture = renderer_->CreateTexture(Image::Filled(4, 4, {0, 0, 255, 255}));
    ScreenText label;
    label.text = "分数 100";
    label.style.size = 16;
    struct Case {
        const char* name;
        std::vector<ScreenItem> items;
        int drawCalls;
    };
    std::vector<ScreenItem> quadsAndTexts;
    for (int i = 0; i < 50; ++i)
        quadsAndTexts.push_back(Quad({i * 6.0f, 10, 5, 5}, {1, 0, 0, 1}));
    // Texts and plain quads alternate here, so the single draw call expected for these 90 items is
    // possible only if glyphs and untextured quads are drawn from the same texture.
    for (int i = 0; i < 20; ++i) {
        label.position = {10, 20.0f + i * 10};
        quadsAndTexts.push_back(label);
        quadsAndTexts.push_back(Quad({200, 20.0f + i * 10, 20, 5}, {0, 1, 0, 1}));
    }
    ScreenQuad image = Quad({100, 100, 40, 40}, {1, 1, 1, 1});
    image.texture = picture;
    // The label keeps its last loop position, (10, 210), which is below the 100 pixel clip. It
    // shows nothing when clipped, yet the change of clip still has to split the batch.
    ScreenText clippedLabel = label;
    clippedLabel.clip = ScreenRect{0, 0, 100, 100};
    // Items must be drawn in the order they were pushed, so the two labels around a picture or
    // around a clipped label cannot be joined, which gives three calls. Two pictures in a row
    // share their texture and give one.
    const Case cases[] = {
        {"plain quads and texts", quadsAndTexts, 1},
        {"text, picture, text", {label, image, label}, 3},
        {"picture, picture", {image, image}, 1},
        {"clip change", {label, clippedLabel, label}, 3},
        {"nothing", {}, 0},
    };
    for (const Case& c : cases) {
        RenderFrame frame = WhiteFrame();
        frame.screen = c.items;
        Draw(frame, std::string("batch_") + c.name);
        EXPECT_EQ(renderer_->LastFrameStats().screenDrawCalls, c.drawCalls) << c.name;
        // The frame has no world items, so the total must equal the screen count. The empty case
        // expects 0, which means the background is not counted as a draw call.
        EXPECT_EQ(renderer_->LastFrameStats().drawCalls, c.drawCalls) << c.name;
    }
}

}  // namespace
}  // namespace engine

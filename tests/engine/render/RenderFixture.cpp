/*
 * Draws frames without a visible window and reads the pixels back, so that render tests can check
 * colours at chosen places. A test calls Open once to get a window, a renderer and an offscreen
 * target, and Draw then renders into that target, saves the picture as a PNG and returns it. The
 * free functions do the rest: they build a neutral starting frame, average a patch of pixels and
 * measure how far apart two colours are.
 */
#include "RenderFixture.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "tests/support/GlDriverPin.h"

namespace engine::test {

// Averages a square of 2r + 1 pixels a side, so r = 0 reads a single pixel.
Rgb Mean(const Image& image, int x, int y, int r) {
    Rgb sum;
    int n = 0;
    for (int dy = -r; dy <= r; ++dy) {
        for (int dx = -r; dx <= r; ++dx) {
            // Past the border the edge pixel is read again, so n is the same everywhere. At x = 0
            // with r = 1 the columns are 0, 0 and 1.
            const int px = std::clamp(x + dx, 0, image.width - 1);
            const int py = std::clamp(y + dy, 0, image.height - 1);
            const Rgba8 c = image.At(px, py);
            sum.r += c.r;
            sum.g += c.g;
            sum.b += c.b;
            ++n;
        }
    }
    return {sum.r / n, sum.g / n, sum.b / n};
}

// Rounds to the nearest pixel, so a projected 99.6 reads pixel 100 and not 99.
Rgb Mean(const Image& image, glm::vec2 at, int r) {
    return Mean(image, static_cast<int>(std::lround(at.x)), static_cast<int>(std::lround(at.y)), r);
}

float Distance(const Rgb& a, const Rgb& b) {
    return std::sqrt((a.r - b.r) * (a.r - b.r) + (a.g - b.g) * (a.g - b.g) +
                     (a.b - b.b) * (a.b - b.b));
}

void RenderTest::Open(GlApi api) {
    // The renderer's GL objects belong to the window's context, so it must go before the window
    // and be created after it.
    renderer_.reset();
    window_.reset();
    WindowDesc desc;
    desc.width = kWidth;
    desc.height = kHeight;
    desc.headless = true;
    desc.vsync = false;
    desc.api = api;
    window_ = Window::Create(desc);
    // ASSERT only returns from this function, so a caller has to check for a fatal failure itself
    // before drawing.
    ASSERT_NE(window_, nullptr) << "no headless GL context";
    renderer_ = Renderer::Create();
    ASSERT_NE(renderer_, nullptr);
    target_ = renderer_->CreateRenderTarget(kWidth, kHeight);
    ASSERT_TRUE(target_);
}

void SaveForReview(const Image& image, const std::string& name) {
    const std::filesystem::path out = brickfall_test_support::RenderOutputFolder();
    // Spaces and commas become underscores to keep the file name simple: "a, b" is saved as
    // a__b.png.
    std::string file = name;
    for (char& ch : file)
        if (ch == ' ' || ch == ',') ch = '_';
    image.SavePng((out / (file + ".png")).string());
}

Image RenderTest::Draw(const RenderFrame& frame, const std::string& name) {
    renderer_->Render(frame, target_);
    Image image = renderer_->ReadPixels(target_);
    // Saved before the caller checks anything, so a failing test still leaves its picture behind.
    // Drawing again under the same name replaces it.
    SaveForReview(image, name);
    return image;
}

// No fog and no sky, just flat mid-grey, so that a colour in the image comes from what the test
// itself put in the frame.
RenderFrame PlainFrame() {
    RenderFrame frame;
    frame.environment.fogDensity = 0;
    frame.environment.drawSky = false;
    frame.environment.skyHorizon = {0.5f, 0.5f, 0.5f, 1};
    return frame;
}

}  // namespace engine::test

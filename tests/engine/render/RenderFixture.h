#pragma once
// Shared set-up of the frame tests: a headless window (SDL offscreen driver), a renderer and an
// offscreen target; helpers to read patches of the result. Frames are checked against what they
// must show with tolerances, never against golden images. Every frame is also written as a PNG
// under $BRICKFALL_RENDER_OUT (default: <tmp>/brickfall-render) for a person to look at.

#include <gtest/gtest.h>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <string>

#include "engine/render/Renderer.h"
#include "engine/render/Window.h"

namespace engine::test {

struct Rgb {
    float r = 0, g = 0, b = 0;
    float Luma() const { return 0.299f * r + 0.587f * g + 0.114f * b; }
};

/// Mean colour (0..255 per channel) of the square patch of radius `r` around (x, y).
Rgb Mean(const Image& image, int x, int y, int r = 2);
Rgb Mean(const Image& image, glm::vec2 at, int r = 2);
float Distance(const Rgb& a, const Rgb& b);
/// Writes the PNG under $BRICKFALL_RENDER_OUT (default <tmp>/brickfall-render).
void SaveForReview(const Image& image, const std::string& name);

class RenderTest : public ::testing::Test {
protected:
    static constexpr int kWidth = 320;
    static constexpr int kHeight = 240;

    void SetUp() override { Open(GlApi::Core33); }
    void Open(GlApi api);
    /// Renders into the offscreen target, saves the PNG as `name`, returns the pixels.
    Image Draw(const RenderFrame& frame, const std::string& name);
    glm::vec2 Viewport() const { return {kWidth, kHeight}; }

    std::unique_ptr<Window> window_;
    std::unique_ptr<Renderer> renderer_;
    RenderTargetHandle target_;
};

inline std::string ApiName(const ::testing::TestParamInfo<GlApi>& info) {
    return info.param == GlApi::Core33 ? "Core33" : "Gles30";
}

/// A frame with plain settings the tests can reason about: no fog, a flat sky colour.
RenderFrame PlainFrame();

}  // namespace engine::test

// Window and context creation, the clear errors when no context can be had, resizes, and reading
// back the window's own framebuffer.
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "RenderFixture.h"
#include "engine/base/Log.h"
#include "engine/render/BoxMesh.h"

namespace engine {
namespace {

// Runs the same checks once for each API listed in the instantiation below, so a new API needs
// only another value there and its minimum version in the test.
class ContextApi : public ::testing::TestWithParam<GlApi> {};

TEST_P(ContextApi, HeadlessContextIsTheAskedApiAtLeastAtTheAskedVersion) {
    WindowDesc desc;
    desc.headless = true;
    desc.api = GetParam();
    auto window = Window::Create(desc);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->Api(), GetParam());
    const bool es = GetParam() == GlApi::Gles30;
    // Epoxy asks the context that is current, so this checks what the driver really gave and not
    // what the window claims. Its version number is ten times the major plus the minor: 30 for ES
    // 3.0, 33 for core 3.3. A driver may return a newer version, hence the lower bound.
    EXPECT_EQ(!epoxy_is_desktop_gl(), es);
    EXPECT_GE(epoxy_gl_version(), es ? 30 : 33);
    EXPECT_FALSE(window->GlVersion().empty());
    auto renderer = Renderer::Create();
    ASSERT_NE(renderer, nullptr);
    EXPECT_EQ(renderer->IsGles(), es);
}

INSTANTIATE_TEST_SUITE_P(Apis, ContextApi, ::testing::Values(GlApi::Core33, GlApi::Gles30),
                         test::ApiName);

TEST(Window, SaysWhatCouldNotBeHad) {
    struct Case {
        const char* name;
        WindowDesc desc;
        const char* message;
    };
    WindowDesc badDriver;
    badDriver.videoDriver = "no-such-driver";
    WindowDesc badVersion;
    badVersion.headless = true;
    // No OpenGL 9.1 exists, so the request fails on every driver. The numbers must also turn up in
    // the message.
    badVersion.glMajor = 9;
    badVersion.glMinor = 1;
    const Case cases[] = {
        {"driver", badDriver, "Window: could not start the SDL video driver 'no-such-driver'"},
        {"version", badVersion, "Window: no OpenGL 9.1 core context could be created"},
    };
    for (const Case& c : cases) {
        // A new capture for each case, so exactly one error has to come from each failed creation.
        LogCapture log;
        EXPECT_EQ(Window::Create(c.desc), nullptr) << c.name;
        const auto errors = log.Texts(LogLevel::Error);
        ASSERT_EQ(errors.size(), 1u) << c.name;
        // Searching backwards from position 0 makes this a test for the start of the text, so
        // details may follow the expected message.
        EXPECT_EQ(errors[0].rfind(c.message, 0), 0u) << errors[0];
    }
}

// Relies on no context being current on this thread. A test that left its Window open would make
// this one fail.
TEST(Renderer, RefusesToStartWithoutAContext) {
    LogCapture log;
    EXPECT_EQ(Renderer::Create(), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error,
                             "Renderer: there is no current OpenGL context (open a Window first)"));
}

TEST(Window, ResizeReachesTheCallbackAndTheWindowFramebufferFollows) {
    WindowDesc desc;
    desc.headless = true;
    desc.width = 320;
    desc.height = 200;
    auto window = Window::Create(desc);
    ASSERT_NE(window, nullptr);
    // Declared after the window and so destroyed before it, while the context that owns its GL
    // objects still exists.
    auto renderer = Renderer::Create();
    ASSERT_NE(renderer, nullptr);
    std::vector<glm::ivec2> sizes;
    window->SetResizeCallback([&](int w, int h) { sizes.push_back({w, h}); });
    window->SetSize(200, 100);
    window->PumpEvents();
    window->SetSize(200, 100);  // unchanged: no second call
    // One entry means that the repeated size was not reported, and also that setting the callback
    // did not report the 320 by 200 the window opened with.
    ASSERT_EQ(sizes.size(), 1u);
    EXPECT_EQ(sizes[0], glm::ivec2(200, 100));
    EXPECT_EQ(window->Size(), glm::ivec2(200, 100));

    RenderFrame frame = test::PlainFrame();
    // With nothing in the scene the horizon colour fills the image. Reading (199, 99), the last
    // pixel of the new size, shows that drawing covers the whole resized framebuffer.
    frame.environment.skyHorizon = {0, 1, 0, 1};
    renderer->Render(frame, window->Size());
    const Image image = renderer->ReadPixels();
    ASSERT_EQ(image.width, 200);
    ASSERT_EQ(image.height, 100);
    EXPECT_EQ(image.At(10, 10), (Rgba8{0, 255, 0, 255}));
    EXPECT_EQ(image.At(199, 99), (Rgba8{0, 255, 0, 255}));
    // Comes after the read, because the contents of the back buffer are undefined once it has been
    // swapped.
    window->Present();
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// One frame with every kind of item, drawn through a context of the given API.
Image EveryItemFrame(GlApi api, GLenum& error) {
    WindowDesc desc;
    desc.headless = true;
    desc.width = 240;
    desc.height = 160;
    desc.api = api;
    auto window = Window::Create(desc);
    // An early return gives an empty image and leaves error as the caller set it.
    if (!window) return {};
    auto renderer = Renderer::Create();
    if (!renderer) return {};
    const RenderTargetHandle target = renderer->CreateRenderTarget(240, 160);
    const Box box{{-1, 0, -1}, {1, 2, 1}, {0.8f, 0.5f, 0.3f, 1}};
    RenderFrame frame;
    frame.camera.LookAt({-3, 4, -5}, {0, 1, 0});
    frame.meshes.push_back({renderer->CreateMesh(MakeBoxMesh(std::span(&box, 1), 1))});
    frame.lines.push_back({{-2, 0, 0}, {2, 3, 0}, {1, 0, 0, 1}, 0.1f});
    frame.lines.push_back({{-2, 3, 0}, {2, 0, 0}, {0, 1, 0, 1}, 0.0f});
    frame.bars.push_back({{0, 2.6f, 0}, {1.5f, 0.2f}, 0.6f});
    frame.particles.push_back({{1, 2, -1}, 0.5f, {1, 1, 0, 1}});
    frame.texts.push_back({{0, 3.2f, 0}, "城市 <color=#00ff00>City</color>", 0.6f});
    frame.screen.push_back(ScreenQuad{{10, 10, 80, 30}, {0, 0, 0.5f, 0.7f}});
    ScreenText label;
    label.position = {14, 14};
    label.text = "设置";
    label.style.size = 20;
    frame.screen.push_back(label);
    renderer->Render(frame, target);
    Image image = renderer->ReadPixels(target);
    // Read while the window still lives, since glGetError needs a current context, and after
    // ReadPixels, so that errors from reading back count too. The image holds its own pixels and
    // outlives the context.
    error = glGetError();
    return image;
}

TEST(Renderer, OneShaderSourceDrawsTheSameFrameInCoreAndEsContexts) {
    // Starts at 1 because GL_NO_ERROR is 0: a context that could not be created must not look like
    // a run without errors.
    GLenum coreError = 1, esError = 1;
    const Image core = EveryItemFrame(GlApi::Core33, coreError);
    const Image es = EveryItemFrame(GlApi::Gles30, esError);
    ASSERT_FALSE(core.Empty());
    ASSERT_FALSE(es.Empty());
    EXPECT_EQ(coreError, static_cast<GLenum>(GL_NO_ERROR));
    EXPECT_EQ(esError, static_cast<GLenum>(GL_NO_ERROR));
    test::SaveForReview(core, "every_item_core");
    test::SaveForReview(es, "every_item_es");
    ASSERT_EQ(core.rgba.size(), es.rgba.size());
    double total = 0;
    int far = 0;
    // Compares each channel value on its own, 240 * 160 * 4 = 153600 of them. The mean limit
    // catches a slight shift over the whole frame, and the count of large differences catches an
    // item that is missing or misplaced.
    for (std::size_t i = 0; i < core.rgba.size(); ++i) {
        const int d = std::abs(static_cast<int>(core.rgba[i]) - static_cast<int>(es.rgba[i]));
        total += d;
        if (d > 24) ++far;
    }
    EXPECT_LT(total / static_cast<double>(core.rgba.size()), 1.0);
    EXPECT_LT(far, 40);  // a few edge pixels may round the other way
}

}  // namespace
}  // namespace engine

// Window and context creation, the clear errors when no context can be had, resizes, and reading
// back the window's own framebuffer.
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "engine/base/Log.h"

namespace engine {
namespace {

class ContextApi : public ::testing::TestWithParam<GlApi> {};

TEST_P(ContextApi, HeadlessContextIsTheAskedApiAtLeastAtTheAskedVersion) {
    WindowDesc desc;
    desc.headless = true;
    desc.api = GetParam();
    auto window = Window::Create(desc);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->Api(), GetParam());
    const bool es = GetParam() == GlApi::Gles30;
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
    badVersion.glMajor = 9;
    badVersion.glMinor = 1;
    const Case cases[] = {
        {"driver", badDriver, "Window: could not start the SDL video driver 'no-such-driver'"},
        {"version", badVersion, "Window: no OpenGL 9.1 core context could be created"},
    };
    for (const Case& c : cases) {
        LogCapture log;
        EXPECT_EQ(Window::Create(c.desc), nullptr) << c.name;
        const auto errors = log.Texts(LogLevel::Error);
        ASSERT_EQ(errors.size(), 1u) << c.name;
        EXPECT_EQ(errors[0].rfind(c.message, 0), 0u) << errors[0];
    }
}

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
    auto renderer = Renderer::Create();
    ASSERT_NE(renderer, nullptr);
    std::vector<glm::ivec2> sizes;
    window->SetResizeCallback([&](int w, int h) { sizes.push_back({w, h}); });
    window->SetSize(200, 100);
    window->PumpEvents();
    window->SetSize(200, 100);  // unchanged: no second call
    ASSERT_EQ(sizes.size(), 1u);
    EXPECT_EQ(sizes[0], glm::ivec2(200, 100));
    EXPECT_EQ(window->Size(), glm::ivec2(200, 100));

    RenderFrame frame = test::PlainFrame();
    frame.environment.skyHorizon = {0, 1, 0, 1};
    renderer->Render(frame, window->Size());
    const Image image = renderer->ReadPixels();
    ASSERT_EQ(image.width, 200);
    ASSERT_EQ(image.height, 100);
    EXPECT_EQ(image.At(10, 10), (Rgba8{0, 255, 0, 255}));
    EXPECT_EQ(image.At(199, 99), (Rgba8{0, 255, 0, 255}));
    window->Present();
}

}  // namespace
}  // namespace engine

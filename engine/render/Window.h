#pragma once
// The SDL2 window and its OpenGL context (3.3 core, or OpenGL ES 3.0 when asked). The app owns
// one; the Renderer draws into its context. Headless runs use SDL's offscreen driver (EGL, no
// display) and render into offscreen targets. Resizes reach the owner through a callback.

#include <SDL.h>

#include <functional>
#include <glm/vec2.hpp>
#include <memory>
#include <string>

namespace engine {

enum class GlApi { Core33, Gles30 };

struct WindowDesc {
    std::string title = "Brickfall";
    int width = 1280;
    int height = 720;
    bool resizable = true;
    bool vsync = true;
    /// Picks SDL's offscreen video driver and a hidden window: no display needed.
    bool headless = false;
    GlApi api = GlApi::Core33;
    /// Lowest context version accepted; the request is made for exactly this version and the
    /// driver may hand out a newer one (a 3.3 core request usually returns 4.5).
    int glMajor = 3;
    int glMinor = 3;  ///< for Gles30 the default 3.3 is read as 3.0
    /// SDL video driver to force; empty leaves the choice to SDL (and SDL_VIDEODRIVER).
    std::string videoDriver;
};

class Window {
public:
    /// Opens the window and makes its context current. On failure logs an error that says what
    /// could not be had (video driver, window, GL context, version) and returns nullptr.
    static std::unique_ptr<Window> Create(const WindowDesc& desc);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    /// Drawable size in pixels.
    glm::ivec2 Size() const;
    void SetSize(int width, int height);
    /// Called with the new drawable size whenever the window size changes.
    void SetResizeCallback(std::function<void(int width, int height)> callback);
    /// Reads window events of this window (size changes); true when the event was one of them.
    bool HandleEvent(const SDL_Event& event);
    /// Drains SDL's queue: window events are handled here, every event is passed to `forward`.
    /// Returns false once a quit was requested.
    bool PumpEvents(const std::function<void(const SDL_Event&)>& forward = {});

    void SetVsync(bool on);
    /// Desktop-sized borderless full screen, or back to a window.
    void SetFullscreen(bool on);
    void Present();

    GlApi Api() const { return api_; }
    bool Headless() const { return headless_; }
    /// GL_VERSION and GL_RENDERER of the context, for logs.
    const std::string& GlVersion() const { return glVersion_; }
    const std::string& GlRenderer() const { return glRenderer_; }
    SDL_Window* Native() const { return window_; }

private:
    Window() = default;
    void NotifySize();

    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    GlApi api_ = GlApi::Core33;
    bool headless_ = false;
    bool videoStarted_ = false;
    glm::ivec2 lastSize_{0, 0};
    std::string glVersion_;
    std::string glRenderer_;
    std::function<void(int, int)> onResize_;
};

}  // namespace engine

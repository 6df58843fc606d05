/*
 * Opens an SDL window with an OpenGL or OpenGL ES context and passes on its size changes, swaps
 * and events. Create does the start-up in a fixed order: video driver, context attributes, window,
 * context, version check. Size changes from events, SetSize and SetFullscreen meet in NotifySize,
 * which compares with lastSize_ and calls the callback only on a real change.
 */
#include "engine/render/Window.h"

#include <epoxy/gl.h>

#include "engine/base/Log.h"

namespace engine {

namespace {

// glGetString returns null on an error, and a std::string must not be built from null.
std::string GlString(GLenum name) {
    const GLubyte* s = glGetString(name);
    return s ? std::string(reinterpret_cast<const char*>(s)) : std::string();
}

}  // namespace

// Returns null after logging the reason. Each early return destroys the partly built window, whose
// destructor releases just what was started.
std::unique_ptr<Window> Window::Create(const WindowDesc& desc) {
    std::unique_ptr<Window> w(new Window());
    w->api_ = desc.api;
    w->headless_ = desc.headless;

    std::string driver = desc.videoDriver;
    if (driver.empty() && desc.headless) driver = "offscreen";
    // An explicit choice wins over the environment, and only for this start-up.
    if (!driver.empty())
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, driver.c_str(), SDL_HINT_OVERRIDE);
    const int started = SDL_InitSubSystem(SDL_INIT_VIDEO);
    if (!driver.empty()) SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    if (started != 0) {
        Log::Error(std::string("Window: could not start the SDL video driver '") +
                   (driver.empty() ? "default" : driver) + "': " + SDL_GetError());
        return nullptr;
    }
    w->videoStarted_ = true;

    const bool es = desc.api == GlApi::Gles30;
    const int major = desc.glMajor;
    // OpenGL ES has no version 3.3, so a request for the desktop's 3.3 is taken as ES 3.0.
    const int minor = (es && desc.glMajor == 3 && desc.glMinor == 3) ? 0 : desc.glMinor;
    // These attributes are global to SDL and persist, so earlier settings are cleared first. They
    // must be set before the window is created, as its pixel format depends on them.
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                        es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, major);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, minor);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (desc.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (desc.headless) flags |= SDL_WINDOW_HIDDEN;
    w->window_ = SDL_CreateWindow(desc.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                  SDL_WINDOWPOS_CENTERED, desc.width, desc.height, flags);
    if (w->window_ == nullptr) {
        Log::Error(std::string("Window: could not open a window: ") + SDL_GetError());
        return nullptr;
    }
    const std::string wanted = std::string(es ? "OpenGL ES " : "OpenGL ") + std::to_string(major) +
                               "." + std::to_string(minor) + (es ? "" : " core");
    w->context_ = SDL_GL_CreateContext(w->window_);
    if (w->context_ == nullptr) {
        Log::Error("Window: no " + wanted + " context could be created: " + SDL_GetError());
        return nullptr;
    }
    // The version and string queries below need a current context.
    SDL_GL_MakeCurrent(w->window_, w->context_);

    // Drivers may hand out a newer version than asked for, never accept an older one.
    const int got = epoxy_gl_version();
    const bool gotEs = !epoxy_is_desktop_gl();
    // epoxy reports the version as major * 10 + minor: a 4.6 context gives 46 and passes a request
    // for 3.3, which needs 33.
    if (gotEs != es || got < major * 10 + minor) {
        Log::Error("Window: the context is " + GlString(GL_VERSION) + ", not " + wanted +
                   " or newer");
        return nullptr;
    }
    w->glVersion_ = GlString(GL_VERSION);
    w->glRenderer_ = GlString(GL_RENDERER);
    w->SetVsync(desc.vsync);
    // Recorded before a callback can be set, so the callback reports changes from this size on,
    // not the initial size.
    w->lastSize_ = w->Size();
    return w;
}

// Released in reverse order of creation: the context belongs to the window, and both need the
// video subsystem.
Window::~Window() {
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// In pixels, which on high-DPI displays can exceed the window size that SetSize takes.
glm::ivec2 Window::Size() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return {w, h};
}

void Window::SetSize(int width, int height) {
    SDL_SetWindowSize(window_, width, height);
    // Some drivers (offscreen) never post a size event for programmatic changes.
    NotifySize();
}

void Window::SetResizeCallback(std::function<void(int, int)> callback) {
    onResize_ = std::move(callback);
}

// lastSize_ is updated before the callback runs, so a nested call with the same size returns at
// once. An event that arrives after SetSize has reported the change is likewise ignored.
void Window::NotifySize() {
    const glm::ivec2 size = Size();
    if (size == lastSize_) return;
    lastSize_ = size;
    if (onResize_) onResize_(size.x, size.y);
}

// True for any window event of this window, not just for size changes.
bool Window::HandleEvent(const SDL_Event& event) {
    if (event.type != SDL_WINDOWEVENT || event.window.windowID != SDL_GetWindowID(window_))
        return false;
    if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
        event.window.event == SDL_WINDOWEVENT_RESIZED)
        NotifySize();
    return true;
}

// Empties the queue even after a quit event, and forwards every event, including those HandleEvent
// has dealt with.
bool Window::PumpEvents(const std::function<void(const SDL_Event&)>& forward) {
    bool running = true;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        HandleEvent(event);
        if (event.type == SDL_QUIT) running = false;
        if (forward) forward(event);
    }
    return running;
}

// An interval of -1 asks for adaptive vsync; a nonzero result means it was refused, and plain
// vsync is requested instead.
void Window::SetVsync(bool on) {
    // Adaptive vsync first where the driver has it; headless swaps never wait anyway.
    if (on && SDL_GL_SetSwapInterval(-1) == 0) return;
    SDL_GL_SetSwapInterval(on ? 1 : 0);
}

// Desktop fullscreen covers the screen without changing the display mode.
void Window::SetFullscreen(bool on) {
    SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    NotifySize();
}

void Window::Present() {
    SDL_GL_SwapWindow(window_);
}

}  // namespace engine

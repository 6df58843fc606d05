#include "AppLoop.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <chrono>
#include <cstdio>

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/FrameStepper.h"
#include "engine/render/OrbitCamera.h"
#include "engine/render/RenderService.h"
#include "shell/scenes/DemoScenes.h"

namespace app {

namespace {

std::string SceneNames(const engine::Engine& engine) {
    std::string names;
    for (std::size_t i = 0; i < engine.Scenes().Count(); ++i) {
        if (!names.empty()) names += ", ";
        names += engine.Scenes().NameAt(static_cast<int>(i));
    }
    return names;
}

// A window and a renderer on it, or nothing (the window's error is already logged).
struct Display {
    std::unique_ptr<engine::Window> window;
    std::unique_ptr<engine::Renderer> renderer;
};

Display OpenDisplay(const AppOptions& options, bool headless) {
    engine::WindowDesc desc;
    desc.width = options.width;
    desc.height = options.height;
    desc.headless = headless;
    desc.resizable = true;
    Display display;
    display.window = engine::Window::Create(desc);
    if (display.window) display.renderer = engine::Renderer::Create();
    if (!display.renderer) display.window.reset();
    return display;
}

int RunHeadless(engine::Engine& engine, const AppOptions& options) {
    engine::FrameStepper stepper(engine);
    const std::uint64_t resumesBefore = engine.Routines().ResumeCount();
    stepper.Step(options.frames);
    std::fputs(Tarnok::DescribeRun(engine, options.frames, resumesBefore).c_str(), stdout);
    return 0;
}

// Mouse drags turn the orbiting camera; the wheel moves it closer or further away.
class MouseOrbit {
public:
    static constexpr float kDegreesPerPixel = 0.3f;

    void Handle(const SDL_Event& event) {
        if (event.type == SDL_MOUSEMOTION && (event.motion.state & SDL_BUTTON_LMASK) != 0) {
            dx_ += static_cast<float>(event.motion.xrel);
            dy_ += static_cast<float>(event.motion.yrel);
        } else if (event.type == SDL_MOUSEWHEEL) {
            wheel_ += static_cast<float>(event.wheel.y);
        }
    }

    /// Turns the drag since the last frame into axis inputs for a frame of `dt` seconds.
    void Apply(engine::Engine& engine, float dt) {
        if (engine::OrbitCamera* orbit = engine.FindFirst<engine::OrbitCamera>()) {
            const float x = dx_ * kDegreesPerPixel / std::max(orbit->maxHeadingSpeed * dt, 1e-4f);
            const float y = dy_ * kDegreesPerPixel / std::max(orbit->maxPitchSpeed * dt, 1e-4f);
            orbit->SetInput(x, y);
            orbit->distance = std::clamp(orbit->distance * (1.0f - 0.1f * wheel_), 2.0f, 200.0f);
        }
        dx_ = dy_ = wheel_ = 0.0f;
    }

private:
    float dx_ = 0, dy_ = 0, wheel_ = 0;
};

int RunWindow(engine::Engine& engine, engine::RenderService& render, const AppOptions& options) {
    MouseOrbit mouse;
    const int listener =
        render.AddEventListener([&mouse](const SDL_Event& event) { mouse.Handle(event); });
    engine::Log::Info("Brickfall: " + render.GetWindow()->GlVersion() + " on " +
                      render.GetWindow()->GlRenderer());
    using Clock = std::chrono::steady_clock;
    Clock::time_point last = Clock::now();
    int frames = 0;
    while (render.PumpEvents() && (!options.framesGiven || frames < options.frames)) {
        const Clock::time_point now = Clock::now();
        // A long stall (window dragged, debugger) counts as a tenth of a second at most.
        const double dt = std::clamp(std::chrono::duration<double>(now - last).count(), 1e-4, 0.1);
        last = now;
        mouse.Apply(engine, static_cast<float>(dt));
        engine.RunFrame(dt);
        ++frames;
    }
    render.RemoveEventListener(listener);
    std::printf("Brickfall: closed after %d frames of scene '%s'\n", frames,
                engine.Scenes().ActiveName().c_str());
    return 0;
}

int RunScreenshot(engine::Engine& engine, engine::RenderService& render,
                  const AppOptions& options) {
    engine::FrameStepper stepper(engine);
    const std::uint64_t resumesBefore = engine.Routines().ResumeCount();
    stepper.Step(options.frames);
    std::fputs(Tarnok::DescribeRun(engine, options.frames, resumesBefore).c_str(), stdout);
    const engine::Image image = render.ReadLastFrame();
    if (image.Empty() || !image.SavePng(options.screenshot)) {
        std::fprintf(stderr, "Brickfall: could not write the screenshot %s\n",
                     options.screenshot.c_str());
        return 1;
    }
    const engine::FrameStats& stats = render.GetRenderer()->LastFrameStats();
    std::printf("  wrote %s (%dx%d): %d draw calls, %lld triangles\n", options.screenshot.c_str(),
                image.width, image.height, stats.drawCalls,
                static_cast<long long>(stats.triangles));
    return 0;
}

}  // namespace

void AddAppOptions(CLI::App& cli, AppOptions& options) {
    cli.add_flag("--headless", options.headless, "Run without a window");
    cli.add_option("--frames", options.frames,
                   "Frames to run headless (with a window: stop after this many)")
        ->check(CLI::PositiveNumber);
    cli.add_option("--screenshot", options.screenshot,
                   "With --headless: render offscreen and write the last frame to this PNG");
    cli.add_option("--scene", options.scene, "Scene to start in");
    cli.add_option("--width", options.width, "Window or screenshot width")
        ->check(CLI::Range(16, 8192));
    cli.add_option("--height", options.height, "Window or screenshot height")
        ->check(CLI::Range(16, 8192));
}

int RunApp(engine::Engine& engine, AppOptions options) {
    const std::string& scene = options.scene;
    if (engine.Scenes().IndexOf(scene) < 0) {
        std::fprintf(stderr, "Brickfall: unknown scene '%s' (scenes: %s)\n", scene.c_str(),
                     SceneNames(engine).c_str());
        return 2;
    }
    const bool wantsDrawing = !options.headless || !options.screenshot.empty();
    Display display;
    if (wantsDrawing) {
        display = OpenDisplay(options, options.headless);
        if (!display.renderer) {
            std::fprintf(stderr,
                         "Brickfall: no %s with OpenGL 3.3 is available; running %d frames "
                         "headless without drawing\n",
                         options.headless ? "offscreen context" : "display", options.frames);
        }
    }
    const bool drawing = display.renderer != nullptr;
    engine::RenderService& render = engine::RenderService::Install(
        engine, std::move(display.window), std::move(display.renderer));
    if (drawing && options.headless) render.SetOffscreen({options.width, options.height});
    engine.Scenes().LoadNow(scene);

    if (drawing && !options.headless) return RunWindow(engine, render, options);
    if (drawing) return RunScreenshot(engine, render, options);
    const int code = RunHeadless(engine, options);
    if (!options.screenshot.empty()) {
        std::fprintf(stderr, "Brickfall: no screenshot written (%s)\n", options.screenshot.c_str());
        return 1;
    }
    return code;
}

}  // namespace app

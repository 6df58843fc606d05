#include "AppLoop.h"

#include <SDL.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "FrameLimiter.h"
#include "RunStats.h"
#include "ScriptedSession.h"
#include "SessionRecorder.h"
#include "SessionScript.h"
#include "StopSignal.h"
#include "engine/base/Log.h"
#include "engine/base/Platform.h"
#include "engine/core/Engine.h"
#include "engine/core/FrameStepper.h"
#include "engine/render/OrbitCamera.h"
#include "engine/render/RenderService.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"
#include "shell/scenes/DemoScenes.h"

namespace app {

namespace {

using Clock = std::chrono::steady_clock;

// The frame rate the loop is paced to when the display does not pace it.
constexpr int kDefaultFrameRate = 60;

std::string SceneNames(const engine::Engine& engine) {
    std::string names;
    for (std::size_t i = 0; i < engine.Scenes().Count(); ++i) {
        if (!names.empty()) names += ", ";
        names += engine.Scenes().NameAt(static_cast<int>(i));
    }
    return names;
}

bool EnvSet(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

// SDL drivers that open no window anyone can see. A window on one of them is only wanted when
// the environment asks for it by name (tests do).
bool InvisibleDriver(std::string_view driver) {
    return driver == "offscreen" || driver == "dummy" || driver == "evdev";
}

// True when a window could be seen: a display server is named, or a driver chosen on purpose.
bool DisplayNamed() {
    return EnvSet("DISPLAY") || EnvSet("WAYLAND_DISPLAY") || EnvSet("SDL_VIDEODRIVER");
}

void SayNoDisplay(const std::string& why) {
    std::fprintf(stderr,
                 "Brickfall: no display to open a window on (%s); try --headless, or --headless "
                 "--screenshot FILE.png for a picture\n",
                 why.c_str());
}

// Frame time of the frames the stats count: the work of the frame, without the cap's wait.
struct FrameClock {
    Clock::time_point start = Clock::now();
    double Seconds() const { return std::chrono::duration<double>(Clock::now() - start).count(); }
};

void AddFrameStats(RunStats& stats, double seconds, const engine::RenderService* render) {
    const engine::Renderer* renderer = render ? render->GetRenderer() : nullptr;
    if (renderer == nullptr) {
        stats.AddFrame(seconds, false, 0, 0);
        return;
    }
    const engine::FrameStats& frame = renderer->LastFrameStats();
    stats.AddFrame(seconds, true, frame.drawCalls, frame.triangles);
}

// Steps `frames` frames of 1/60 s, stopping early at SIGTERM or SIGINT; returns how many ran.
// The first frame always runs, so a stop that came during start-up still leaves a frame to
// write a requested picture from.
int StepFrames(engine::Engine& engine, int frames, RunStats& stats) {
    engine::FrameStepper stepper(engine);
    int ran = 0;
    for (; ran < frames && (ran == 0 || StopSignal::Received() == 0); ++ran) {
        const FrameClock clock;
        stepper.Step();
        AddFrameStats(stats, clock.Seconds(), engine::RenderService::Of(engine));
    }
    return ran;
}

int RunHeadless(engine::Engine& engine, const AppOptions& options, RunStats& stats) {
    const std::uint64_t resumesBefore = engine.Routines().ResumeCount();
    const int ran = StepFrames(engine, options.frames, stats);
    std::fputs(Tarnok::DescribeRun(engine, ran, resumesBefore).c_str(), stdout);
    return StopSignal::ExitCode(0);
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

// Applies what the rules asked of the display: a resolution (the window's size or full screen)
// and a frame-rate target (the limiter's rate; vsync paces the loop when it is on and the
// target does not ask for less).
class DisplayRequests {
public:
    DisplayRequests(engine::Engine& engine, engine::Window& window)
        : engine_(engine), window_(window) {
        vsync_ = SDL_GL_GetSwapInterval() != 0 && !InvisibleDriver(CurrentDriver());
        Apply();
    }

    void Apply() {
        engine::Platform* platform = engine_.Service<engine::Platform>();
        if (platform == nullptr) {
            if (!limiter_.Active() && !vsync_) limiter_.SetRate(kDefaultFrameRate);
            return;
        }
        if (std::optional<engine::ResolutionRequest> request = platform->TakePendingResolution()) {
            window_.SetFullscreen(request->fullScreen);
            if (!request->fullScreen && request->width > 0 && request->height > 0)
                window_.SetSize(request->width, request->height);
        }
        if (platform->targetFrameRate != rate_ || !applied_) {
            applied_ = true;
            rate_ = platform->targetFrameRate;
            // A target of its own paces the loop even under vsync (it may ask for less than the
            // refresh); the platform's choice is vsync, or the default rate without it.
            const int rate = rate_ > 0 ? rate_ : (vsync_ ? 0 : kDefaultFrameRate);
            limiter_.SetRate(rate);
            engine::Log::Info(rate > 0 ? "Brickfall: frames capped at " + std::to_string(rate) +
                                             " a second"
                                       : std::string("Brickfall: frames paced by vsync"));
        }
    }

    void Wait() { limiter_.Wait(); }

private:
    static std::string_view CurrentDriver() {
        const char* driver = SDL_GetCurrentVideoDriver();
        return driver != nullptr ? driver : "";
    }

    engine::Engine& engine_;
    engine::Window& window_;
    FrameLimiter limiter_;
    bool vsync_ = false;
    bool applied_ = false;
    int rate_ = -1;
};

int RunWindow(engine::Engine& engine, engine::RenderService& render, const AppOptions& options,
              RunStats& stats) {
    MouseOrbit mouse;
    const int listener =
        render.AddEventListener([&mouse](const SDL_Event& event) { mouse.Handle(event); });
    std::unique_ptr<SessionRecorder> recorder;
    if (!options.record.empty()) {
        recorder = std::make_unique<SessionRecorder>(engine, render, options.record);
        if (!recorder->Ok()) {
            render.RemoveEventListener(listener);
            return 2;
        }
    }
    engine::Log::Info("Brickfall: " + render.GetWindow()->GlVersion() + " on " +
                      render.GetWindow()->GlRenderer());
    DisplayRequests requests(engine, *render.GetWindow());
    Clock::time_point last = Clock::now();
    int frames = 0;
    while (StopSignal::Received() == 0 && render.PumpEvents() &&
           (!options.framesGiven || frames < options.frames)) {
        const Clock::time_point now = Clock::now();
        const FrameClock clock;
        // A long stall (window dragged, debugger) counts as a tenth of a second at most.
        const double dt = std::clamp(std::chrono::duration<double>(now - last).count(), 1e-4, 0.1);
        last = now;
        mouse.Apply(engine, static_cast<float>(dt));
        engine.RunFrame(dt);
        if (recorder) recorder->EndFrame();
        requests.Apply();
        AddFrameStats(stats, clock.Seconds(), &render);
        ++frames;
        requests.Wait();
    }
    render.RemoveEventListener(listener);
    std::printf("Brickfall: closed after %d frames of scene '%s'\n", frames,
                engine.Scenes().ActiveName().c_str());
    if (recorder && !recorder->Finish()) return 1;
    return StopSignal::ExitCode(0);
}

int RunScreenshot(engine::Engine& engine, engine::RenderService& render, const AppOptions& options,
                  RunStats& stats) {
    const std::uint64_t resumesBefore = engine.Routines().ResumeCount();
    const int ran = StepFrames(engine, options.frames, stats);
    std::fputs(Tarnok::DescribeRun(engine, ran, resumesBefore).c_str(), stdout);
    const engine::Image image = render.ReadLastFrame();
    if (image.Empty() || !image.SavePng(options.screenshot)) {
        std::fprintf(stderr, "Brickfall: could not write the screenshot %s\n",
                     options.screenshot.c_str());
        return 1;
    }
    const engine::FrameStats& frame = render.GetRenderer()->LastFrameStats();
    std::printf("  wrote %s (%dx%d): %d draw calls, %lld triangles\n", options.screenshot.c_str(),
                image.width, image.height, frame.drawCalls,
                static_cast<long long>(frame.triangles));
    return StopSignal::ExitCode(0);
}

}  // namespace

Display::Display() = default;
Display::~Display() {
    // The renderer's GL objects go before the context that holds them.
    renderer.reset();
    window.reset();
}
Display::Display(Display&&) noexcept = default;
Display& Display::operator=(Display&&) noexcept = default;

void AddAppOptions(CLI::App& cli, AppOptions& options) {
    cli.add_flag("--headless", options.headless, "Run without a window");
    cli.add_option("--frames", options.frames,
                   "Frames to run headless (with a window: stop after this many)")
        ->check(CLI::Validator(
            [](const std::string& text) -> std::string {
                try {
                    std::size_t used = 0;
                    const long value = std::stol(text, &used);
                    if (used == text.size() && value >= 1 && value <= 100000000) return {};
                } catch (const std::exception&) {
                }
                return "--frames takes a whole number of frames from 1 to 100000000, not '" + text +
                       "'";
            },
            "1..100000000"));
    cli.add_option("--screenshot", options.screenshot,
                   "With --headless: render offscreen and write the last frame to this PNG");
    cli.add_option("--scene", options.scene, "Scene to start in");
    cli.add_option("--width", options.width, "Window or screenshot width")
        ->check(CLI::Range(16, 8192));
    cli.add_option("--height", options.height, "Window or screenshot height")
        ->check(CLI::Range(16, 8192));
    cli.add_flag("--stats", options.stats,
                 "At exit: mean and 95th-percentile frame time, draw calls and triangles per "
                 "frame, peak resident memory");
    cli.add_option("--script", options.script,
                   "With --headless: play the session script FILE (see README)");
    cli.add_option("--report", options.report, "With --script: write a JSON report to FILE");
    cli.add_option("--seed", options.seed, "Seed of every random source of the run");
    cli.add_option("--data-dir", options.dataDir,
                   "Folder of the stored settings for this run (a fresh folder: a fresh install)");
    cli.add_option("--screenshot-dir", options.screenshotDir,
                   "With --script: folder for the script's pictures (turns drawing on)");
    cli.add_option("--record", options.record,
                   "With a window: write what the player does as a session script to FILE");
    cli.add_option("--setting", options.settings,
                   "KEY=NUMBER stored in the settings before the first scene (repeatable)");
}

std::optional<std::pair<std::string, int>> ParseSetting(std::string_view text) {
    const std::size_t eq = text.find('=');
    if (eq == 0 || eq == std::string_view::npos || eq + 1 == text.size()) return std::nullopt;
    const std::string_view number = text.substr(eq + 1);
    int value = 0;
    const auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), value);
    if (ec != std::errc() || end != number.data() + number.size()) return std::nullopt;
    return std::pair{std::string(text.substr(0, eq)), value};
}

bool WantsDrawing(const AppOptions& options) {
    return !options.headless || !options.screenshot.empty() || !options.screenshotDir.empty();
}

int OpenDisplay(const AppOptions& options, Display& display) {
    if (!WantsDrawing(options)) return 0;
    if (!options.headless && !DisplayNamed()) {
        SayNoDisplay("neither DISPLAY nor WAYLAND_DISPLAY is set");
        return 1;
    }
    engine::WindowDesc desc;
    desc.width = options.width;
    desc.height = options.height;
    desc.headless = options.headless;
    desc.resizable = true;
    // The engine's own SIGTERM and SIGINT handling stands (see StopSignal); SDL's would only
    // post a quit event that a headless loop never reads.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    display.window = engine::Window::Create(desc);
    if (display.window) display.renderer = engine::Renderer::Create();
    if (!display.renderer) {
        display.window.reset();
        if (!options.headless) {
            SayNoDisplay("the window or its OpenGL 3.3 context could not be opened");
        } else {
            std::fprintf(stderr,
                         "Brickfall: no offscreen OpenGL 3.3 context is available, so no picture "
                         "can be drawn\n");
        }
        return 1;
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    if (!options.headless && driver != nullptr && InvisibleDriver(driver) &&
        (asked == nullptr || std::string_view(asked) != driver)) {
        display = {};
        SayNoDisplay(std::string("SDL fell back to its '") + driver + "' driver");
        return 1;
    }
    return 0;
}

int CheckOptions(const AppOptions& options) {
    if (!options.script.empty() && !options.headless) {
        std::fprintf(stderr, "Brickfall: --script runs headless; add --headless\n");
        return 2;
    }
    if (options.script.empty() && (!options.report.empty() || !options.screenshotDir.empty())) {
        std::fprintf(stderr, "Brickfall: --report and --screenshot-dir belong to a --script run\n");
        return 2;
    }
    if (!options.record.empty() && options.headless) {
        std::fprintf(stderr,
                     "Brickfall: --record writes what a player does in the window; "
                     "it cannot be used with --headless\n");
        return 2;
    }
    for (const std::string& setting : options.settings) {
        if (!ParseSetting(setting)) {
            std::fprintf(stderr, "Brickfall: --setting '%s' is not KEY=NUMBER\n", setting.c_str());
            return 2;
        }
    }
    if (!options.script.empty()) {
        std::string error;
        if (!LoadSessionScript(options.script, error)) {
            std::fprintf(stderr, "Brickfall: %s\n", error.c_str());
            return 2;
        }
    }
    return 0;
}

int RunApp(engine::Engine& engine, AppOptions options, Display display) {
    const std::string scene = options.scene;
    if (engine.Scenes().IndexOf(scene) < 0) {
        std::fprintf(stderr, "Brickfall: unknown scene '%s' (scenes: %s)\n", scene.c_str(),
                     SceneNames(engine).c_str());
        return 2;
    }
    StopSignal::Install();
    const bool drawing = display.renderer != nullptr;
    engine::RenderService& render = engine::RenderService::Install(
        engine, std::move(display.window), std::move(display.renderer));
    if (drawing && options.headless) render.SetOffscreen({options.width, options.height});
    engine.Scenes().LoadNow(scene);

    RunStats stats;
    int code = 0;
    if (!options.script.empty()) {
        code = RunScriptedSession(engine, options, stats);
    } else if (drawing && !options.headless) {
        code = RunWindow(engine, render, options, stats);
    } else if (drawing) {
        code = RunScreenshot(engine, render, options, stats);
    } else {
        code = RunHeadless(engine, options, stats);
    }
    if (options.stats) std::fputs(stats.Summary().c_str(), stdout);
    return code;
}

}  // namespace app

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
// The game time of a recorded frame: a replay's frame.
constexpr double kRecordedFrameTime = 1.0 / 60.0;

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

// How the recorded run starts, for the recording's header.
RecordedStart StartOf(const AppOptions& options, const engine::Window& window) {
    RecordedStart start;
    start.seed = options.seed.value_or(0);
    if (options.sceneGiven) start.scene = options.scene;
    int width = options.width, height = options.height;
    SDL_GetWindowSize(window.Native(), &width, &height);
    start.width = width;
    start.height = height;
    start.settings = options.settings;
    return start;
}

int RunWindow(engine::Engine& engine, engine::RenderService& render, const AppOptions& options,
              RunStats& stats) {
    const bool recording = !options.record.empty();
    MouseOrbit mouse;
    // While recording, the mouse reaches the game only through the input, as a replay's does:
    // the loop's own camera drag would turn a camera the replay never turns.
    const int listener = recording ? -1 : render.AddEventListener([&mouse](const SDL_Event& event) {
        mouse.Handle(event);
    });
    std::unique_ptr<SessionRecorder> recorder;
    if (recording) {
        recorder = std::make_unique<SessionRecorder>(render, options.record,
                                                     StartOf(options, *render.GetWindow()));
        if (!recorder->Ok()) return 2;
    }
    engine::Log::Info("Brickfall: " + render.GetWindow()->GlVersion() + " on " +
                      render.GetWindow()->GlRenderer());
    DisplayRequests requests(engine, *render.GetWindow());
    // From here on the log is the run's, as a scripted session's is from its first frame.
    std::optional<engine::LogCapture> capture;
    if (!options.report.empty()) capture.emplace();
    Clock::time_point last = Clock::now();
    int frames = 0;
    double gameSeconds = 0.0;
    while (StopSignal::Received() == 0 && render.PumpEvents() &&
           (!options.framesGiven || frames < options.frames)) {
        const Clock::time_point now = Clock::now();
        const FrameClock clock;
        const double dt =
            WindowFrameDelta(recording, std::chrono::duration<double>(now - last).count());
        last = now;
        if (!recording) mouse.Apply(engine, static_cast<float>(dt));
        engine.RunFrame(dt);
        gameSeconds += dt;
        if (recorder) recorder->EndFrame();
        requests.Apply();
        AddFrameStats(stats, clock.Seconds(), &render);
        ++frames;
        requests.Wait();
    }
    if (listener >= 0) render.RemoveEventListener(listener);
    std::printf("Brickfall: closed after %d frames of scene '%s'\n", frames,
                engine.Scenes().ActiveName().c_str());
    // A signal is how a recording is stopped from outside (Ctrl-C, a driving script): it ends
    // the recording as closing the window does, complete with its end marker.
    int code = recording ? 0 : StopSignal::ExitCode(0);
    if (recorder && !recorder->Finish()) code = 1;
    if (capture) {
        // Game time as a replay counts it, frames of 1/60 s, so the two reports match.
        if (recording) gameSeconds = static_cast<double>(frames) * kRecordedFrameTime;
        if (!WriteRunReport(engine, options, *capture, {frames, gameSeconds, code, ""}) &&
            code == 0)
            code = 1;
        const std::vector<engine::LogRecord> records = capture->Records();
        capture.reset();
        for (const engine::LogRecord& record : records)
            if (record.level != engine::LogLevel::Info)
                std::fprintf(stderr, "%s\n", record.text.c_str());
    }
    return code;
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

double WindowFrameDelta(bool recording, double elapsedSeconds) {
    if (recording) return kRecordedFrameTime;
    return std::clamp(elapsedSeconds, 1e-4, 0.1);
}

int AdoptRecordedStart(AppOptions& options) {
    if (options.script.empty()) return 0;
    std::string error;
    const std::optional<SessionScript> script = LoadSessionScript(options.script, error);
    if (!script) {
        std::fprintf(stderr, "Brickfall: %s\n", error.c_str());
        return 2;
    }
    if (!script->recorded) return 0;
    const RecordedStart& start = *script->recorded;
    const auto refuse = [&](const std::string& given, const std::string& recorded) {
        std::fprintf(stderr,
                     "Brickfall: %s was recorded with %s; %s contradicts it, so nothing plays\n",
                     options.script.c_str(), recorded.c_str(), given.c_str());
        return 2;
    };
    if (options.seed && *options.seed != start.seed)
        return refuse("--seed " + std::to_string(*options.seed),
                      "--seed " + std::to_string(start.seed));
    if (options.sceneGiven && options.scene != start.scene)
        return refuse("--scene " + options.scene,
                      start.scene.empty() ? "the default start" : "--scene " + start.scene);
    if (options.sizeGiven && (options.width != start.width || options.height != start.height))
        return refuse(
            "--width " + std::to_string(options.width) + " --height " +
                std::to_string(options.height),
            "a " + std::to_string(start.width) + " x " + std::to_string(start.height) + " window");
    for (const std::string& setting : options.settings) {
        if (std::find(start.settings.begin(), start.settings.end(), setting) ==
            start.settings.end())
            return refuse("--setting " + setting,
                          start.settings.empty() ? "no --setting" : "other settings");
    }
    options.seed = start.seed;
    options.scene = start.scene;
    options.sceneGiven = !start.scene.empty();
    options.width = start.width;
    options.height = start.height;
    options.settings = start.settings;
    return 0;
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
    if (options.script.empty() && !options.screenshotDir.empty()) {
        std::fprintf(stderr, "Brickfall: --screenshot-dir belongs to a --script run\n");
        return 2;
    }
    if (options.script.empty() && options.record.empty() && !options.report.empty()) {
        std::fprintf(stderr, "Brickfall: --report belongs to a --script or a --record run\n");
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
    // Without drawing the screen is still the size asked for: the input, the UI's layout and
    // the camera's rays are as in a window of that size (as in the one a replay was recorded in).
    if (!drawing) render.SetViewportSize({options.width, options.height});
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

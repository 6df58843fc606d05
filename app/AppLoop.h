#pragma once
// The app's run modes over an engine whose scenes are registered: a real window (resizable,
// the mouse drags the orbiting camera, capped to the display's refresh or the target frame
// rate), offscreen frames written to a PNG, plain headless frames without any drawing, or a
// scripted session played from a file (ScriptedSession). main() parses the command line into
// AppOptions, opens the display with OpenDisplay() before the engine starts any thread, and
// calls RunApp.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "SessionScript.h"

namespace CLI {
class App;
}
namespace engine {
class Engine;
class Renderer;
class Window;
}  // namespace engine

namespace app {

struct AppOptions {
    bool headless = false;
    int frames = 60;  ///< headless: frames to run; window: stop after this many if given
    bool framesGiven = false;
    std::string screenshot;  ///< PNG of the last frame (headless, offscreen rendering)
    std::string scene;       ///< empty: the default scene
    int width = 1280;
    int height = 720;
    bool stats = false;  ///< print frame times, draw calls, triangles and peak memory at exit
    std::string script;  ///< with --headless: play this session script
    std::string report;  ///< JSON report of a scripted session
    std::optional<std::uint64_t> seed;
    std::string dataDir;        ///< stored settings for this run; empty: the user's data folder
    std::string screenshotDir;  ///< where a script's `shot` pictures go (and turns drawing on)
    std::string record;         ///< window: write the player's actions as a recording
    bool sceneGiven = false;    ///< --scene was on the command line
    bool sizeGiven = false;     ///< --width or --height was
    /// KEY=NUMBER pairs stored in the settings before the first scene (a script's starting
    /// state, e.g. CityGuided=0 for a player who has seen the guide).
    std::vector<std::string> settings;
};

/// Adds every option above to the command line.
void AddAppOptions(CLI::App& cli, AppOptions& options);

/// A window and a renderer on it, or nothing.
struct Display {
    std::unique_ptr<engine::Window> window;
    std::unique_ptr<engine::Renderer> renderer;
    ~Display();
    Display();
    Display(Display&&) noexcept;
    Display& operator=(Display&&) noexcept;
};

/// Whether the options need drawing (a window, a screenshot, a script's pictures).
bool WantsDrawing(const AppOptions& options);
/// Opens what the options need to draw. Returns 0, or the exit code after one line on stderr
/// saying what is missing (no display: 1, with a hint at --headless and --screenshot).
int OpenDisplay(const AppOptions& options, Display& display);

/// The game time the window's loop gives a frame that took `elapsedSeconds` of wall time: the
/// fixed 1/60 s a replay steps while recording, else the wall time (a long stall, a window
/// dragged or a debugger, counts as a tenth of a second at most).
double WindowFrameDelta(bool recording, double elapsedSeconds);

/// When --script names a recording, takes the seed, scene, size and settings from its header.
/// Returns 0, or 2 after one line on stderr naming the file when the command line contradicts
/// the header or the file cannot be read.
int AdoptRecordedStart(AppOptions& options);

/// Checks the options that need no engine (the script parses, --data-dir is usable). Returns 0
/// or the exit code after a message on stderr.
int CheckOptions(const AppOptions& options);

/// Runs the app; returns the process exit code: 2 for an unknown scene or a bad script or data
/// folder, 1 when something asked for (a screenshot, an expectation) did not come out, 3 for a
/// script's press of a missing or covered control, 128 + signal after SIGTERM or SIGINT.
int RunApp(engine::Engine& engine, AppOptions options, Display display);

}  // namespace app

#pragma once
// The app's run modes over an engine whose scenes are registered: a real window (resizable,
// the mouse drags the orbiting camera), offscreen frames written to a PNG, or plain headless
// frames without any drawing. main() parses the command line into AppOptions and calls RunApp.

#include <string>

namespace CLI {
class App;
}
namespace engine {
class Engine;
}

namespace app {

struct AppOptions {
    bool headless = false;
    int frames = 60;  ///< headless: frames to run; window: stop after this many if given
    bool framesGiven = false;
    std::string screenshot;  ///< PNG of the last frame (headless, offscreen rendering)
    std::string scene;       ///< empty: the default scene
    int width = 1280;
    int height = 720;
};

/// Adds --headless, --frames, --screenshot, --scene, --width and --height.
void AddAppOptions(CLI::App& cli, AppOptions& options);
/// Runs the app; returns the process exit code (2 for an unknown scene, 1 when a screenshot
/// was asked for and could not be written).
int RunApp(engine::Engine& engine, AppOptions options);

}  // namespace app

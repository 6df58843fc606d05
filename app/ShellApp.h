#pragma once
// Wires the app shell into the program: the device facts (Platform), the shell's scenes, and,
// once the first scene is up and a renderer exists, the UI toolkit on the render service (its
// draw pass appended to every frame, window events to Input, resizes to the UI's screen size).

#include <string>

namespace engine {
class Engine;
}

namespace app {

struct AppOptions;

/// Registers the shell's scenes. With no scene asked for, the app starts at the start-up notice
/// (which leads to the menu); a scene asked for by name starts as it is.
void SetUpShell(engine::Engine& engine, AppOptions& options);

}  // namespace app

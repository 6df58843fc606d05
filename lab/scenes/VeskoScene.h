#pragma once
// The monster lab's scene `VeskoGame`: registers its builder on the engine's scene list (the
// menu's lab button loads it directly; its "Home" control goes back to `ChooseScene`), and the
// builder itself, which reads top to bottom like the scene: light, rooms, console, stage and
// monsters, the intro hall with the scientist, the cameras, the screens, the guide.

#include "lab/scenes/LabSceneParts.h"
#include "lab/scenes/LabScreens.h"

namespace engine {
class Engine;
}

namespace Vesko {

inline constexpr const char* kLabSceneName = "VeskoGame";

/// Everything the builder made, for the rule classes to be wired to and for tests.
struct LabScene {
    scene::IntroParts intro;
    scene::ConsoleParts console;
    scene::StageParts stage;
    scene::ConsoleCameraParts playerCamera;
    scene::ScreenParts screens;
};

/// Builds the lab into the engine's current (empty) scene.
LabScene BuildLabWorld(engine::Engine& engine);
/// The scene builder registered as `VeskoGame`.
void BuildVeskoGame(engine::Engine& engine);
/// Registers `VeskoGame` (replacing a stand-in of that name).
void RegisterLabScenes(engine::Engine& engine);

}  // namespace Vesko

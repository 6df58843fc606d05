#pragma once
// The monster lab's scene `VeskoGame`: registers its builder on the engine's scene list (the
// menu's lab button loads it directly; its "Home" control goes back to `ChooseScene`), and the
// builder itself, which reads top to bottom like the scene: light, rooms, console, stage and
// monsters, the intro hall with the scientist, the cameras, the screens, the guide.

#include "lab/scenes/LabSceneParts.h"
#include "lab/scenes/LabScreens.h"
#include "lab/scenes/LabStage.h"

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

/// The monsters the world is built with: the base monsters (ids 1..5) and the fusion table.
struct LabContent {
    std::vector<scene::BaseMonsterSpec> baseMonsters;
    std::vector<scene::FusedMonsterSpec> fusedMonsters;
};
/// The scene's own monsters, for builds without the lab's tables.
LabContent DefaultLabContent();

/// Builds the lab into the engine's current (empty) scene.
LabScene BuildLabWorld(engine::Engine& engine, const LabContent& content);
/// The scene builder registered as `VeskoGame`.
void BuildVeskoGame(engine::Engine& engine);
/// Registers `VeskoGame` (replacing a stand-in of that name).
void RegisterLabScenes(engine::Engine& engine);

}  // namespace Vesko

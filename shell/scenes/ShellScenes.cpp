/*
 * Fills the engine's scene list, pairing each name with its builder; the three placeholder names
 * share one builder that receives the name.
 */
#include "shell/scenes/ShellScenes.h"

#include "engine/core/Engine.h"
#include "shell/Health.h"

namespace Tarnok {

void RegisterShellScenes(engine::Engine& engine) {
    engine::SceneList& scenes = engine.Scenes();
    scenes.Register(Health::kSceneName, BuildHealthScene);
    scenes.Register("ChooseScene", BuildChooseScene);
    for (const char* name : {"City", "Burst", "VeskoGame"}) {
        // The copied pointer outlives the loop, since string literals last for the whole program.
        scenes.Register(name, [name](engine::Engine& e) { BuildPlaceholderScene(e, name); });
    }
}

}  // namespace Tarnok

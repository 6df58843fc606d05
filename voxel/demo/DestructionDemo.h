#pragma once
// The playable destruction demo scene: a model from the packaged "demo" folder standing on a
// ground plate as a destructible voxel object. The camera orbits it (right-drag, two fingers, the
// wheel zooms); a click or a held pointer cuts spheres out of it (radius from the slider); item
// buttons switch to throwing balls, throwing bombs or sticking bombs on walls; bombs go off with a
// flash, smoke, a camera shake and the explosion sound. Debris pieces come from the object pool
// and go back to it; single cubes take their cell's colour; parts cut off from the ground fall as
// bodies of their own. Drop-downs pick the model and the destruction setting (clearing away what
// the last model left), "重置" reloads the scene, "返回" goes back to the menu, and the path field
// shows the model's path and loads any model of the packaged files typed in it. The camera fits
// each model as it loads. Sounds go through the shell's sound service and its switch.
//
// The scene sets up the run's voxel manager over the engine's packaged files when there is none.

#include <string>

namespace engine {
class Engine;
}

namespace Frangor {

class DynamicVoxelObj;
class VoxelManager;

inline constexpr const char* kDestructionDemoScene = "DestructionDemo";
/// The model the scene opens with.
inline constexpr const char* kDestructionDemoModel = "demo/apartment";
/// World length of one cell of the demo models.
inline constexpr float kDestructionDemoVoxelSize = 0.25f;

/// Registers the scene under kDestructionDemoScene.
void RegisterDestructionDemo(engine::Engine& engine);
void BuildDestructionDemo(engine::Engine& engine);

/// The run's voxel manager; when none is registered, one is made on a scene object that
/// survives scene changes, reading models from the engine's packaged files (installed from the
/// content folder when the engine has none).
VoxelManager& EnsureVoxelManager(engine::Engine& engine);

/// The demo's destructible building (the voxel object with a model provider), or null.
DynamicVoxelObj* DemoBuilding(const engine::Engine& engine);

}  // namespace Frangor

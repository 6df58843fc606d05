#pragma once
// Builders of the lab's 3D world, each one call: the light, the rooms (the intro hall with its
// two doors, the lab room), the console (desk, table with two slots, fusion button, lever,
// reagent shelf with one capsule per kind, rack of seven two-half capsules, the view triggers),
// the scientist with his arrow, and the two cameras with their poses. Models come from
// content/lab/ and the figure kit; tap targets sit on kTapLayer with the tags the console
// reads ("Capsule", "FusionButton", "MetalBars", "V_Right", "V_Left", "Glass", "Scientist").

#include "lab/scenes/LabSceneParts.h"

namespace engine {
class Engine;
}
namespace game {
class FigureModels;
}

namespace Vesko::scene {

/// A prop: an object showing the lab model `file` (under content/lab/), its bottom centre at
/// the object's origin, `cell` metres a cell.
engine::GameObject* MakeProp(engine::Engine& e, game::FigureModels& models, const std::string& name,
                             engine::GameObject* parent, const std::string& file,
                             glm::vec3 position, float yaw = 0.0f, float cell = 0.1f);
/// A box collider on the tap layer with a tag.
void MakeTapTarget(engine::GameObject& object, const std::string& tag, glm::vec3 size,
                   glm::vec3 center);

void BuildLight(engine::Engine& e);
void BuildRooms(engine::Engine& e, game::FigureModels& models);
ConsoleParts BuildConsole(engine::Engine& e, game::FigureModels& models);
/// The scientist, the arrow and the two doors; the intro camera rig comes from BuildCameras.
IntroParts BuildIntroHall(engine::Engine& e, game::FigureModels& models);
/// The intro camera rig (into `intro`) and the console camera with its four poses.
ConsoleCameraParts BuildCameras(engine::Engine& e, IntroParts& intro, const ConsoleParts& console);

}  // namespace Vesko::scene

#pragma once
// Helpers shared by the demo controls: the destructible voxel object a physics hit belongs to,
// the camera ray through a pointer, the demo's sounds, and clearing away the debris of a model.

#include <glm/vec2.hpp>
#include <string_view>

#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraView.h"

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

namespace Frangor {

class DynamicVoxelObj;

namespace demo {

/// The DynamicVoxelObj on `hitObject` or its nearest active parent holding one; null for none.
DynamicVoxelObj* VoxelObjAt(const engine::GameObject* hitObject);

/// The ray from `camera` through `point` (Input's bottom-left pixels) over Input's screen.
engine::Ray PointerRay(const engine::CameraView& camera, const engine::Input& input,
                       glm::vec2 point);

/// Plays one of the shell's sounds (a name of Tarnok::Sounds) through its sound service, so the
/// player's sound switch holds in the demo too.
void PlaySound(std::string_view name);

/// Destroys what a model left lying about: every voxel object without a model file of its own
/// (debris, cut-off parts; with `otherModels` the other models too), every object under the
/// target's fragment parent (single cubes), and every thrown or placed item (objects with a
/// VoxCollider or an Explosive). `target` and the objects it hangs under stay.
void ClearDebris(engine::Engine& engine, const engine::GameObject& target, bool otherModels);

}  // namespace demo
}  // namespace Frangor

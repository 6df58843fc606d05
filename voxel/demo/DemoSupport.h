#pragma once
// Helpers shared by the demo controls: the destructible voxel object a physics hit belongs to,
// and the camera ray through a pointer.

#include <glm/vec2.hpp>

#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraView.h"

namespace engine {
class GameObject;
}

namespace Frangor {

class DynamicVoxelObj;

namespace demo {

/// The DynamicVoxelObj on `hitObject` or its nearest active parent holding one; null for none.
DynamicVoxelObj* VoxelObjAt(const engine::GameObject* hitObject);

/// The ray from `camera` through `point` (Input's bottom-left pixels) over Input's screen.
engine::Ray PointerRay(const engine::CameraView& camera, const engine::Input& input,
                       glm::vec2 point);

}  // namespace demo
}  // namespace Frangor

#pragma once
// Helpers shared by the demo controls: the destructible voxel object a physics hit belongs to,
// the camera ray through a pointer, and a model reload that waits for the object's running work.

#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraView.h"

namespace engine {
class GameObject;
}

namespace Frangor {

class DynamicVoxelObj;
class VoxelObjBase;
class VoxFileDataProvider;

namespace demo {

/// The DynamicVoxelObj on `hitObject` or its nearest active parent holding one; null for none.
DynamicVoxelObj* VoxelObjAt(const engine::GameObject* hitObject);

/// The ray from `camera` through `point` (Input's bottom-left pixels) over Input's screen.
engine::Ray PointerRay(const engine::CameraView& camera, const engine::Input& input,
                       glm::vec2 point);

/// True while `obj` has a cut, its debris, an isolation, a mesh rebuild or a collider bake under
/// way: clearing it then would drop the new grid or strand the work in flight.
bool IsBusy(const VoxelObjBase& obj);

/// ResetVoxelObject on `provider` as soon as the voxel object beside it is not busy: at once
/// when it is free (the routine then ends without waiting), else in the first frame it is.
/// Start it with StartRoutine on the component asking for the reload.
engine::Routine ResetWhenIdle(engine::Ref<VoxFileDataProvider> provider);

}  // namespace demo
}  // namespace Frangor

/*
 * Turns an object by the main camera's direction, not its position, so objects side by side stay
 * parallel instead of each angling toward the lens.
 */
#include "classic/game/Billboard.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/CameraView.h"

namespace Classic {

void FaceMainCamera(engine::GameObject& object) {
    const engine::CameraView* camera = engine::CameraView::Main(object.OwnerEngine());
    if (camera == nullptr) return;
    const engine::GameObject& eye = camera->Object();
    object.FaceTowards(object.Position() - eye.Forward(), eye.Up());
}

}  // namespace Classic

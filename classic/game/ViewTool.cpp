/*
 * Keeps the last setting it read in view_Value and compares the stored one with it in each physics
 * step, so the camera is written only at start and after a change.
 */
#include "classic/game/ViewTool.h"

#include "classic/DataMgr.h"
#include "engine/core/GameObject.h"
#include "engine/render/CameraView.h"

namespace Classic {

void ViewTool::Apply() {
    // The lookup runs only while the handle is empty.
    if (!cameraCom) cameraCom = Object().Get<engine::CameraView>();
    view_Value = DataMgr::View();
    if (engine::CameraView* camera = cameraCom.Get()) {
        camera->fieldOfView = view_Base + static_cast<float>(view_Value);
    }
}

void ViewTool::OnStart() {
    Apply();
}

void ViewTool::OnPhysicsStep() {
    if (DataMgr::View() != view_Value) Apply();
}

}  // namespace Classic

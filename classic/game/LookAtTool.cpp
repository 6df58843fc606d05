/*
 * Turns its object to the main camera on each physics step.
 */
#include "classic/game/LookAtTool.h"

#include "classic/game/Billboard.h"

namespace Classic {

void LookAtTool::OnPhysicsStep() {
    FaceMainCamera(Object());
}

}  // namespace Classic

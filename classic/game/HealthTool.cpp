/*
 * Turns its object to the main camera on each physics step.
 */
#include "classic/game/HealthTool.h"

#include "classic/game/Billboard.h"

namespace Classic {

void HealthTool::OnPhysicsStep() {
    FaceMainCamera(Object());
}

}  // namespace Classic

/*
 * Copies the ship's roll to the crosshair line each physics step, zeroing the line's other two
 * angles; without either object, nothing changes.
 */
#include "classic/game/CrosshairTool.h"

#include "classic/game/Ship.h"
#include "engine/core/GameObject.h"

namespace Classic {

void CrosshairTool::OnPhysicsStep() {
    const Ship* followed = ship.Get();
    engine::GameObject* shown = line.Get();
    if (followed == nullptr || shown == nullptr) return;
    const float roll = followed->Object().LocalEulerAngles().z;
    shown->SetLocalEulerAngles({0.0f, 0.0f, roll});
}

}  // namespace Classic

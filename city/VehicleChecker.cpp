/*
 * Tells the game which vehicle the player can enter, by message, as bodies tagged "Player" cross
 * the trigger; other bodies are ignored.
 */
#include "city/VehicleChecker.h"

#include "city/Vehicle.h"
#include "engine/core/Contact.h"
#include "engine/core/GameObject.h"
#include "shell/GameMsg.h"
#include "shell/Msg.h"

namespace Tarnok {

void VehicleChecker::OnTriggerEnter(const engine::Contact& contact) {
    const engine::GameObject* other = contact.other.Get();
    if (other == nullptr || !other->CompareTag("Player")) return;
    GameMsg::Send(Msg::UPDATE_GETVEHICLE, vehicle.Get());
}

void VehicleChecker::OnTriggerExit(const engine::Contact& contact) {
    const engine::GameObject* other = contact.other.Get();
    if (other == nullptr || !other->CompareTag("Player")) return;
    // The cast keeps the payload a Vehicle pointer, as on entry; a bare nullptr has a type of its
    // own.
    GameMsg::Send(Msg::UPDATE_GETVEHICLE, static_cast<Vehicle*>(nullptr));
}

}  // namespace Tarnok

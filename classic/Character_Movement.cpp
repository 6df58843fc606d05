#include "classic/Character_Movement.h"

#include "engine/physics/CharacterController.h"

namespace Classic {

bool Character_Movement::IsGrounded() const {
    const engine::CharacterController* controller = character.Get();
    return controller != nullptr && controller->IsGrounded();
}
void Character_Movement::Jump() {
    Use_Gravity = false;
}
void Character_Movement::Fall() {
    Use_Gravity = true;
}
bool Character_Movement::HumanMode() const {
    return true;
}
float Character_Movement::PaperSpeed() const {
    return 1.0f;
}
float Character_Movement::Speed() const {
    return speed_Move;
}
void Character_Movement::Footsteps(bool) {
}
void Character_Movement::OnPhysicsStep() {
}

}  // namespace Classic

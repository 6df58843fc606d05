/*
 * Turns an object about the vertical axis to face the player, after each frame for the component
 * or on demand through FacePlayer.
 */
#include "city/LookAtPlayer.h"

#include "city/Player.h"
#include "engine/core/GameObject.h"

namespace Tarnok {

bool FacePlayer(engine::GameObject& object) {
    if (!Player::IsActive()) return false;
    glm::vec3 to = Player::Position() - object.Position();
    to.y = 0.0f;
    // This is a squared length: nearer than 0.001 horizontally there is no usable direction, and
    // the object keeps its rotation.
    if (to.x * to.x + to.z * to.z < 1e-6f) return false;
    object.SetForward(to);
    return true;
}

void LookAtPlayer::OnAfterFrame() {
    FacePlayer(Object());
}

}  // namespace Tarnok

#pragma once
// InvadeCamera: the free camera over the Invade field. Every physics step, unless the match is
// paused, it turns by the touch surface's drag (Sensitivity / 10 × input × speed_Look; the pitch
// kept within -85..85 degrees), easing its rotation toward the wanted one by step × damping,
// and moves with the keyboard's axes (or the virtual stick's when the keys give 0) along its
// right and forward at speed_Move units per second, through its character controller when it
// has one.

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class VirtualJoystick;
}

namespace Classic {

class PlacingJoystick;

class InvadeCamera final : public engine::ComponentOf<InvadeCamera> {
public:
    float speed_Move = 5.0f;
    float speed_Look = 5.0f;
    float damping = 20.0f;
    engine::Ref<engine::VirtualJoystick> joy_Move;
    engine::Ref<PlacingJoystick> joy_Look;
    float angle_H = 0.0f;
    float angle_V = 0.0f;
    glm::vec3 velocity{0.0f};
    glm::quat rotation{1, 0, 0, 0};

    /// Starts from the object's current heading and pitch.
    void OnStart() override;
    void OnPhysicsStep() override;
};

}  // namespace Classic

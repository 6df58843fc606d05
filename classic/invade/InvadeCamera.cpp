/*
 * Steers a free-flying camera in two halves per physics step: look input first accumulates into
 * heading and pitch angles and the object is eased toward them, then move input becomes a step
 * along the object's freshly turned axes. OnStart seeds the angles from the placed pose, so the
 * first step does not swing the view. The pause test comes before both halves.
 */
#include "classic/invade/InvadeCamera.h"

#include <algorithm>
#include <cmath>

#include "classic/DataMgr.h"
#include "classic/invade/PlacingJoystick.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Maths.h"
#include "engine/input/Input.h"
#include "engine/physics/CharacterController.h"
#include "engine/ui/VirtualJoystick.h"

namespace Classic {

void InvadeCamera::OnStart() {
    const glm::vec3 euler = Object().EulerAngles();
    angle_H = euler.y;
    // Pitch in -180..180, so a camera looking down starts at a small positive angle.
    angle_V = euler.x > 180.0f ? euler.x - 360.0f : euler.x;
    rotation = Object().Rotation();
}

void InvadeCamera::OnPhysicsStep() {
    if (DataMgr::paused) return;
    engine::Engine& e = OwnerEngine();
    const float dt = e.Time().DeltaTime();
    const float sensitivity = static_cast<float>(DataMgr::Sensitivity()) / 10.0f;
    if (const PlacingJoystick* look = joy_Look.Get()) {
        angle_H += sensitivity * look->Horizontal() * speed_Look;
        angle_V -= sensitivity * look->vertical() * speed_Look;
        // Stopping short of 90 degrees keeps the view from tipping over the vertical.
        angle_V = std::clamp(angle_V, -85.0f, 85.0f);
    }
    rotation = engine::QuatFromEuler({angle_V, angle_H, 0.0f});
    // With damping 20 and a 0.02 s step the factor is 0.4, so 40 percent of the remaining turn is
    // made; the cap at 1 prevents overshoot on a long step.
    Object().SetRotation(glm::slerp(Object().Rotation(), rotation, std::min(1.0f, dt * damping)));

    const engine::Input& in = engine::Input::Of(e);
    float h = in.Axis("Horizontal");
    float v = in.Axis("Vertical");
    if (h == 0.0f && v == 0.0f) {
        if (const engine::VirtualJoystick* stick = joy_Move.Get()) {
            h = stick->Horizontal();
            v = stick->Vertical();
        }
    }
    velocity = (Object().Right() * h + Object().Forward() * v) * speed_Move;
    const glm::vec3 step = velocity * dt;
    if (step == glm::vec3(0.0f)) return;
    if (auto* controller = Get<engine::CharacterController>())
        controller->Move(step);
    else
        Object().SetPosition(Object().Position() + step);
}

}  // namespace Classic

#pragma once
// StarAutoAim: the desktop's aim-and-fire assist of the Star arena, switched on and off with
// the Return key. While on and the match is not paused, the player turns to the nearest living
// enemy or boss and holds the trigger; paused (cards, revive, result) it lets go. Scripted
// sessions use it as their player. It sits on the player's object and fires through the
// character's ShootState.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace Classic {

class Camera_Rotation;
class Character;

class StarAutoAim final : public engine::ComponentOf<StarAutoAim> {
public:
    engine::Ref<Character> character;
    /// The look rig it steers (its guide angle); unset, it turns its own object.
    engine::Ref<Camera_Rotation> look;
    /// Pitch of the aim while assisted, degrees.
    float pitch = 0.0f;
    bool on = false;
    /// Turn rate towards the target, degrees per second.
    float turnSpeed = 720.0f;

    void OnFrame() override;

private:
    void Turn(float yaw);
    void Release();
    bool firing_ = false;
    bool steering_ = false;
};

}  // namespace Classic

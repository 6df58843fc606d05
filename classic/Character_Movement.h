#pragma once
// Character_Movement: the classic character's feet on the engine's character controller, every
// physics step: the movement stick (keyboard axes first), gravity, the jump and the jetpack's
// lift (EnergyTool calls Jump and Fall), footsteps, and the Battle paper figure's dash energy.
//
// Contracts:
//  - While DataMgr::paused only the footsteps stop.
//  - Grounded with a downward velocity, the vertical velocity is -2.
//  - Jump sets the vertical velocity to sqrt(-(speed_Jump * gravity)) and turns gravity off until
//    Fall; the character rises at that speed meanwhile.
//  - Speeds: CheatSpeed 20; Star endless speed_Move * (1 + Add_PlayerSpeed); human speed_Move;
//    the paper figure PaperSpeed() (10 with energy, else 1).

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"

namespace engine {
class AudioPlayerComponent;
class CharacterController;
class VirtualJoystick;
}  // namespace engine

namespace Classic {

class Character;

class Character_Movement final : public engine::ComponentOf<Character_Movement> {
public:
    float speed_Move = 6.0f;
    float speed_Jump = 2.0f;
    float gravity = -9.81f;

    engine::Ref<engine::VirtualJoystick> joy;
    engine::Ref<engine::CharacterController> character;
    engine::Ref<engine::AudioPlayerComponent> audioSource;
    engine::Ref<Character> owner;
    glm::vec3 velocity{0.0f};

    static inline bool Use_Gravity = true;
    /// The developer switch "cheat speed" (20 units a second).
    static inline bool CheatSpeed = false;

    bool IsGrounded() const;
    void Jump();
    void Fall();
    /// False only in Battle's paper team.
    bool HumanMode() const;
    float PaperSpeed() const;
    /// The axes the last step moved by (keyboard first, then the stick).
    glm::vec2 LastInput() const { return input_; }

    void OnPhysicsStep() override;

    /// The move speed of this step's rules (see the contracts).
    float Speed() const;

private:
    Character* Owner() const;
    engine::CharacterController* Controller() const;
    void Footsteps(bool on);

    glm::vec2 input_{0.0f};
};

}  // namespace Classic

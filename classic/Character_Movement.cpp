/*
 * Turns the input axes into controller moves once per physics step and keeps the vertical velocity
 * between steps. Jump and Fall only set that velocity and the gravity switch; the next
 * OnPhysicsStep carries them out. The step settles the ground first, then reads input, updates
 * footsteps, paper energy and animation, and moves last, so the speed already reflects the energy
 * just spent. Use_Gravity and CheatSpeed are static and so shared by every instance.
 */
#include "classic/Character_Movement.h"

#include <cmath>

#include "classic/BattleLink.h"
#include "classic/Character.h"
#include "classic/Character_Animation.h"
#include "classic/ClassicSound.h"
#include "classic/DataMgr.h"
#include "classic/RunLink.h"
#include "classic/StarLink.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/physics/CharacterController.h"
#include "engine/ui/VirtualJoystick.h"

namespace Classic {

namespace {

// Not zero, so that each step still presses the controller against the ground.
constexpr float kGroundedVelocity = -2.0f;
constexpr float kAxisEpsilon = 1e-4f;
constexpr float kCheatSpeed = 20.0f;
constexpr float kPaperDashSpeed = 10.0f;
constexpr float kPaperSlowSpeed = 1.0f;
// Energy per second: standing still for half a second wins back one second of dashing.
constexpr float kPaperRefill = 2.0f;
constexpr float kPaperDrain = 1.0f;

}  // namespace

// The explicit reference wins; otherwise the component on the same object is used. Controller()
// follows the same order.
Character* Character_Movement::Owner() const {
    if (Character* self = owner.Get()) return self;
    return Get<Character>();
}

engine::CharacterController* Character_Movement::Controller() const {
    if (engine::CharacterController* set = character.Get()) return set;
    return Get<engine::CharacterController>();
}

bool Character_Movement::IsGrounded() const {
    const engine::CharacterController* controller = Controller();
    return controller != nullptr && controller->IsGrounded();
}

void Character_Movement::Jump() {
    Use_Gravity = false;
    // With the defaults this is sqrt(19.62), about 4.43 units a second. speed_Jump and gravity
    // must have opposite signs, or the root is not a number.
    velocity.y = std::sqrt(-(speed_Jump * gravity));
    const Character* self = Owner();
    const bool battle = self != nullptr && self->mode == GAMEMODE::Battle;
    if (!battle || DataMgr::BattleTeamIndex != 1) {
        if (self != nullptr && self->animation) self->animation->SetBool("Aim", true);
    }
}

void Character_Movement::Fall() {
    // The velocity is kept, so a figure rising at 4.43 climbs for about 0.45 s more before it
    // drops.
    Use_Gravity = true;
}

bool Character_Movement::HumanMode() const {
    // Without an owner the figure counts as human.
    const Character* self = Owner();
    return !(self != nullptr && self->mode == GAMEMODE::Battle && DataMgr::BattleTeamIndex == 1);
}

float Character_Movement::PaperSpeed() const {
    return Character::Energy_Paper() > 0.0f ? kPaperDashSpeed : kPaperSlowSpeed;
}

float Character_Movement::Speed() const {
    // Tested first, so it overrides the mode and the paper figure's energy.
    if (CheatSpeed) return kCheatSpeed;
    const Character* self = Owner();
    if (self != nullptr && self->mode == GAMEMODE::Star) {
        const StarLink* star = StarLink::Current();
        if (star != nullptr && star->Endless())
            return speed_Move * (1.0f + star->Add_PlayerSpeed());
    }
    return HumanMode() ? speed_Move : PaperSpeed();
}

void Character_Movement::Footsteps(bool on) {
    engine::AudioPlayerComponent* steps = audioSource.Get();
    if (steps == nullptr) return;
    const bool playing = steps->Player().IsPlaying();
    if (!on) {
        if (playing) StopSound(steps);
        return;
    }
    // Started only when silent, because PlayAtVolume plays from the start and would restart the
    // sound at every step.
    if (!playing) PlayAtVolume(steps);
}

void Character_Movement::OnPhysicsStep() {
    // Returning before anything else is touched keeps velocity and energy, so a jump goes on where
    // it stopped.
    if (DataMgr::paused) {
        Footsteps(false);
        return;
    }
    Character* self = Owner();
    engine::CharacterController* controller = Controller();
    const float dt = OwnerEngine().Time().DeltaTime();
    const bool human = HumanMode();
    // Only a downward velocity is reset; a fresh jump may still be grounded and would lose its
    // lift here.
    if (IsGrounded() && velocity.y < 0.0f) {
        velocity.y = kGroundedVelocity;
        if (human && self != nullptr && self->animation) self->animation->SetBool("Aim", false);
    }
    if (self != nullptr && self->mode == GAMEMODE::Run) {
        const RunLink* run = RunLink::Current();
        if (run != nullptr && run->GuideShowing()) return;
    }

    const engine::Input& keys = engine::Input::Of(OwnerEngine());
    const engine::VirtualJoystick* stick = joy.Get();
    float x = keys.Axis("Horizontal");
    float y = keys.Axis("Vertical");
    // Each axis falls back on its own, so a key can drive x while the stick drives y.
    if (x == 0.0f) x = stick != nullptr ? stick->Horizontal() : 0.0f;
    if (y == 0.0f) y = stick != nullptr ? stick->Vertical() : 0.0f;
    input_ = glm::vec2(x, y);

    BattleLink* battle = BattleLink::Current();
    if (std::abs(x) < kAxisEpsilon && std::abs(y) < kAxisEpsilon) {
        Footsteps(false);
        if (!human && Character::Energy_Paper() < Character::kEnergyMax) {
            if (battle != nullptr) battle->CameraState(0);
            Character::SetEnergy_Paper(Character::Energy_Paper() + kPaperRefill * dt);
        }
    } else {
        Footsteps(true);
        if (!human) {
            // Once the energy is used up, moving drains no more and PaperSpeed() gives 1; only
            // standing still refills it.
            if (Character::Energy_Paper() > 0.0f) {
                if (battle != nullptr) battle->CameraState(1);
                Character::SetEnergy_Paper(Character::Energy_Paper() - kPaperDrain * dt);
            } else if (battle != nullptr) {
                battle->CameraState(0);
            }
        }
    }
    if (human && self != nullptr && self->animation) {
        const bool grounded = IsGrounded();
        // In the air both floats are 0, while x and y still steer the move below.
        self->animation->SetFloat("Horizontal", grounded ? x : 0.0f);
        self->animation->SetFloat("Vertical", grounded ? y : 0.0f);
    }
    if (controller == nullptr) return;
    const glm::vec3 move = Object().Right() * x + Object().Forward() * y;
    controller->Move(move * Speed() * dt);
    // Gravity is added before the move: at a step of 0.02 s, -2 becomes about -2.196. While
    // Use_Gravity is off, the velocity stays constant.
    if (Use_Gravity) velocity.y += gravity * dt;
    controller->Move(velocity * dt);
}

}  // namespace Classic

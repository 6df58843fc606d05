/*
 * Turns a held button into jet pack flight and shows the remaining energy on a gauge. With energy
 * left, Press starts flight and sound, OnFrame burns fuel, and Release ends both. Without energy,
 * Press starts a hop that OnFrame ends by the clock. The used flag marks a flight and a
 * non-negative hopEnds_ marks a hop, so the two endings stay apart.
 */
#include "classic/EnergyTool.h"

#include "classic/Character.h"
#include "classic/Character_Movement.h"
#include "classic/ClassicSound.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioPlayerComponent.h"
#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/resources/Resources.h"
#include "engine/ui/UiImage.h"

namespace Classic {

namespace {
// Lets a hop end on a frame whose clock falls a rounding error short of the deadline.
constexpr double kTimeTolerance = 1e-6;
constexpr float kFuelPerSecond = 1.0f;
}  // namespace

EnergyTool& EnergyTool::Fit(engine::GameObject& button, engine::Ref<Character_Movement> movement,
                            engine::UiImage* gauge) {
    // An existing tool and its audio player are reused, so fitting the same button again adds no
    // second component.
    EnergyTool* tool = button.Get<EnergyTool>();
    if (tool == nullptr) tool = button.Add<EnergyTool>();
    tool->movement = movement;
    tool->fill = gauge;
    if (gauge != nullptr) gauge->SetFillAmount(tool->Fill());
    engine::AudioPlayerComponent* sound = tool->audioSource.Get();
    if (sound == nullptr) sound = button.Add<engine::AudioPlayerComponent>();
    sound->Player().SetLoop(true);
    tool->audioSource = sound;
    const engine::Resources* resources = button.OwnerEngine().Service<engine::Resources>();
    auto clip =
        resources != nullptr ? engine::AudioClip::Load(*resources, kJetpackSound) : std::nullopt;
    if (clip) {
        sound->Player().SetClip(*clip);
    } else {
        // A missing clip is only logged; the controls work without it.
        engine::Log::Warning(std::string("EnergyTool: no jet pack sound ") + kJetpackSound);
    }
    return *tool;
}

Character_Movement* EnergyTool::Movement() const {
    // A movement set through Fit wins; otherwise the current character's is used, which may be
    // null.
    if (Character_Movement* set = movement.Get()) return set;
    const Character* self = Character::Instance();
    return self != nullptr ? self->movement.Get() : nullptr;
}

void EnergyTool::Press() {
    Character_Movement* feet = Movement();
    if (feet == nullptr) return;
    if (Character::Energy() > 0.0f) {
        used = true;
        // Cancels a pending hop, whose deadline would otherwise call Fall in the middle of this
        // flight.
        hopEnds_ = -1.0;
        PlayAtVolume(audioSource.Get());
        feet->Jump();
        return;
    }
    // One hop at a time, and only from the ground, so repeated presses cannot extend it.
    if (!feet->IsGrounded() || hopEnds_ >= 0.0) return;
    // No fuel: a short hop, always the same length whatever the button does meanwhile.
    feet->Jump();
    const Character* self = Character::Instance();
    const bool battle = self != nullptr && self->mode == GAMEMODE::Battle;
    hopEnds_ = OwnerEngine().Time().RealTime() + (battle ? kHopTimeBattle : kHopTime);
}

void EnergyTool::Release() {
    // A hop never sets used, so letting go of the button does not cut it short.
    if (!used) return;
    used = false;
    StopSound(audioSource.Get());
    if (Character_Movement* feet = Movement()) feet->Fall();
}

float EnergyTool::Fill() const {
    return Character::Energy() / Character::kEnergyMax;
}

void EnergyTool::OnPointerDown(const engine::PointerEvent&) {
    Press();
}
void EnergyTool::OnPointerUp(const engine::PointerEvent&) {
    Release();
}

void EnergyTool::OnFrame() {
    const engine::Clocks& clocks = OwnerEngine().Time();
    if (hopEnds_ >= 0.0 && clocks.RealTime() + kTimeTolerance >= hopEnds_) {
        hopEnds_ = -1.0;
        if (Character_Movement* feet = Movement()) feet->Fall();
    }
    if (used) {
        // Running dry ends the flight as if the button were let go; a new press is needed to go
        // on.
        if (Character::Energy() <= 0.0f) {
            Release();
        } else if (!CheatJetpack) {
            // Scaled by frame time: a 0.02 s frame costs 0.02 energy at any frame rate.
            Character::SetEnergy(Character::Energy() - kFuelPerSecond * clocks.DeltaTime());
        }
    }
    if (engine::UiImage* gauge = fill.Get()) gauge->SetFillAmount(Fill());
}

void EnergyTool::OnDisabled() {
    // OnFrame may no longer run and the pointer-up may not arrive, so a flight and its looping
    // sound are ended here.
    Release();
}

}  // namespace Classic

#include "classic/EnergyTool.h"

#include "classic/Character.h"
#include "classic/Character_Movement.h"
#include "classic/ClassicSound.h"
#include "engine/core/Engine.h"
#include "engine/ui/UiImage.h"

namespace Classic {

namespace {
constexpr double kTimeTolerance = 1e-6;
constexpr float kFuelPerSecond = 1.0f;
}  // namespace

Character_Movement* EnergyTool::Movement() const {
    if (Character_Movement* set = movement.Get()) return set;
    const Character* self = Character::Instance();
    return self != nullptr ? self->movement.Get() : nullptr;
}

void EnergyTool::Press() {
    Character_Movement* feet = Movement();
    if (feet == nullptr) return;
    if (Character::Energy() > 0.0f) {
        used = true;
        hopEnds_ = -1.0;
        PlayAtVolume(audioSource.Get());
        feet->Jump();
        return;
    }
    if (!feet->IsGrounded() || hopEnds_ >= 0.0) return;
    // No fuel: a short hop, always the same length whatever the button does meanwhile.
    feet->Jump();
    const Character* self = Character::Instance();
    const bool battle = self != nullptr && self->mode == GAMEMODE::Battle;
    hopEnds_ = OwnerEngine().Time().RealTime() + (battle ? kHopTimeBattle : kHopTime);
}

void EnergyTool::Release() {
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
        if (Character::Energy() <= 0.0f) {
            Release();
        } else if (!CheatJetpack) {
            Character::SetEnergy(Character::Energy() - kFuelPerSecond * clocks.DeltaTime());
        }
    }
    if (engine::UiImage* gauge = fill.Get()) gauge->SetFillAmount(Fill());
}

void EnergyTool::OnDisabled() {
    Release();
}

}  // namespace Classic

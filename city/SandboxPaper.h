#pragma once
// SandboxPaper: a flat paper figure fighting against the player and the allies. It has no
// animation and does not turn: a melee paper figure hurts its target the moment an attack
// starts. Death recycles it on the next frame. `renderer` is its picture among its children.

#include "city/SandboxFighter.h"

namespace Tarnok {

class SandboxPaper final : public engine::ComponentOf<SandboxPaper, SandboxFighter> {
public:
    SandboxPaper() { type = SandboxType::Paper; }

    void StateDeath() override;

protected:
    void BeginAttack() override;
    bool FacesTarget() const override { return false; }
};

}  // namespace Tarnok

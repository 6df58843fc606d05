#pragma once
// FireField: a pooled fire patch (a trigger with the fire-patch emitter). It returns to the pool
// `duration` seconds after it is shown; the character entering it starts burning
// (Character::Flaming(true)) and leaving or the patch's recycling stops it; a flammable sandbox
// unit entering starts burning.

#include "engine/core/Component.h"

namespace Classic {

class FireField final : public engine::ComponentOf<FireField> {
public:
    double duration = 5.0;

    void Recycle();

    void OnEnabled() override;
    void OnFrame() override;
    void OnTriggerEnter(const engine::Contact& contact) override;
    void OnTriggerExit(const engine::Contact& contact) override;

private:
    double shownAt_ = 0.0;
};

}  // namespace Classic

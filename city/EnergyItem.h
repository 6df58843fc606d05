#pragma once
// EnergyItem: the jet-pack button of the HUD. Pressed with fuel left it switches the jet on
// and burns 0.1 of Player::Energy every 0.1 s (at once on the press, then on a real-time
// ticker), showing energy / 10 on its ring, until the fuel is out or the finger lifts; pressed
// with no fuel it makes the player jump. A second press while the jet runs starts nothing new.
// Fuel is never refilled in a match.

#include "engine/core/Component.h"
#include "engine/core/Ticker.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/UiImage.h"

namespace Tarnok {

class EnergyItem final : public engine::ComponentOf<EnergyItem>,
                         public engine::PointerDownListener,
                         public engine::PointerUpListener,
                         public engine::PointerCancelListener {
public:
    static constexpr double kTick = 0.1;

    engine::Ref<engine::UiImage> energyRing;

    bool Jetting() const { return jetting_; }

    void OnPointerDown(const engine::PointerEvent& event) override;
    void OnPointerUp(const engine::PointerEvent& event) override;
    void OnPointerCancel(const engine::PointerEvent& event) override;
    void OnStart() override { Refresh(); }
    void OnFrame() override;
    void OnDisabled() override;

private:
    /// One tick of the jet: false (and the jet off) once the fuel is out.
    bool Burn();
    void StopJet();
    void Refresh();

    engine::Ticker jetTicker_{kTick, engine::ClockKind::Real};
    bool jetting_ = false;
};

}  // namespace Tarnok

#pragma once
// HoldButton: a HUD button held down rather than clicked, for the car screen's pedals, steering
// and handbrake. A press runs pressEvent (the scene sets its GameInput flag), a release or a
// cancel runs releaseEvent (the flag clears); so does being disabled while held (the car screen
// hiding under the thumb), so a flag never sticks. The button stays where it was laid out: a
// thumb sliding on it changes nothing.

#include "engine/core/Component.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/UiEvent.h"

namespace Tarnok {

class HoldButton final : public engine::ComponentOf<HoldButton>,
                         public engine::PointerDownListener,
                         public engine::PointerUpListener,
                         public engine::PointerCancelListener {
public:
    engine::UiEvent<> pressEvent;
    engine::UiEvent<> releaseEvent;

    /// A pointer holds the button down.
    bool Held() const { return held_; }

    void OnDisabled() override { Release(); }
    void OnPointerDown(const engine::PointerEvent&) override;
    void OnPointerUp(const engine::PointerEvent&) override { Release(); }
    void OnPointerCancel(const engine::PointerEvent&) override { Release(); }

private:
    void Release();

    bool held_ = false;
};

}  // namespace Tarnok

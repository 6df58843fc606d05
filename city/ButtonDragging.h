#pragma once
// ButtonDragging: the HUD's fire button. The finger that presses it drags it along and its
// motion goes on to a look pad, so one finger aims and fires. Press fires pointDownEvent (the
// player's Attacking on), release or cancel fires pointUpEvent (Attacking off) and puts the
// button back where it was laid out; so does being disabled (a fire held while the HUD hides
// is released) and a pointer leaving it while dragging (taken as a cancel).

#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/UiEvent.h"

namespace Tarnok {

class NewLookJoystick;

class ButtonDragging final : public engine::ComponentOf<ButtonDragging>,
                             public engine::PointerDownListener,
                             public engine::PointerUpListener,
                             public engine::PointerCancelListener,
                             public engine::PointerExitListener,
                             public engine::DragListener {
public:
    engine::Ref<NewLookJoystick> lookJoy;
    engine::UiEvent<> pointDownEvent;
    engine::UiEvent<> pointUpEvent;
    bool dragging = false;
    /// The button's laid-out position (its UiRect's `position`), taken when created.
    glm::vec2 initPos{0.0f};

    void OnCreated() override;
    void OnEnabled() override;
    void OnDisabled() override;
    void OnPointerDown(const engine::PointerEvent& event) override;
    void OnDrag(const engine::PointerEvent& event) override;
    void OnPointerUp(const engine::PointerEvent& event) override;
    void OnPointerCancel(const engine::PointerEvent& event) override;
    void OnPointerExit(const engine::PointerEvent& event) override;

private:
    void BackHome();
};

}  // namespace Tarnok

#pragma once
// Selectable: the base of the controls a finger works (Button, Toggle, Slider, Dropdown,
// TextInput). It holds `interactable` and the press state, and tints the Graphic on its object:
// pressed and not-interactable controls draw darker. A control that is not interactable still
// stops pointers (its graphic is hit) but does nothing.

#include <vector>

#include "engine/base/Color.h"
#include "engine/core/Component.h"
#include "engine/ui/PointerEvents.h"

namespace engine {

class Selectable : public Component,
                   public PointerDownListener,
                   public PointerUpListener,
                   public PointerCancelListener {
public:
    bool interactable = true;
    Color normalTint{1.0f, 1.0f, 1.0f, 1.0f};
    Color pressedTint{0.78f, 0.78f, 0.78f, 1.0f};
    Color disabledTint{0.78f, 0.78f, 0.78f, 0.5f};

    /// interactable, alive, active and enabled.
    bool IsInteractable() const { return interactable && IsActiveAndEnabled(); }
    /// Held down by at least one pointer.
    bool IsPressed() const { return !pressedBy_.empty(); }
    Color CurrentTint() const;

    void OnPointerDown(const PointerEvent& event) override;
    void OnPointerUp(const PointerEvent& event) override;
    void OnPointerCancel(const PointerEvent& event) override;
    void OnDisabled() override { pressedBy_.clear(); }

protected:
    Selectable() = default;
    Selectable(const Selectable& other)
        : Component(other),
          interactable(other.interactable),
          normalTint(other.normalTint),
          pressedTint(other.pressedTint),
          disabledTint(other.disabledTint) {}

private:
    std::vector<int> pressedBy_;
};

}  // namespace engine

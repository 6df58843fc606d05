#pragma once
// Button: a control that reports clicks. A click is a press and release over the button by the
// same pointer (see PointerEvents.h); each runs the onClick listeners, unless the button is not
// interactable. Press() clicks from code under the same rule.

#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class Button final : public ComponentOf<Button, Selectable>, public PointerClickListener {
public:
    UiEvent<> onClick;

    /// Runs the listeners when interactable; true when it did.
    bool Press();
    void OnPointerClick(const PointerEvent&) override { Press(); }
};

}  // namespace engine

#pragma once
// NewLookJoystick: the relative look pad of the city HUD. It reports how far the finger moved
// since the last frame, one unit per 10 pixels and at most 1 (a move over 10 pixels reads as its
// direction), not where the finger is; PlayerController turns the view by it. ButtonDragging
// forwards its finger's events here, so aiming and firing share one finger.
//
// Every frame while a finger drags: b = touch - delta. Under one pixel, input = b / 10 and the
// drag rests until the finger moves again (the next frame reads 0); else input = b / 10 (or b
// normalised beyond 10 pixels) and delta = touch. Up counts only for the finger that pressed;
// a drag takes any finger's position.

#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/ui/PointerEvents.h"

namespace Tarnok {

class NewLookJoystick final : public engine::ComponentOf<NewLookJoystick>,
                              public engine::PointerDownListener,
                              public engine::PointerUpListener,
                              public engine::PointerCancelListener,
                              public engine::DragListener {
public:
    glm::vec2 delta{0.0f};
    glm::vec2 touch{0.0f};
    glm::vec2 input{0.0f};
    glm::vec2 shootPoint{0.0f};
    glm::vec2 gravyPoint{0.0f};
    bool drag = false;
    bool touched = false;
    int pointer_Id = 0;

    float Horizontal() const { return input.x; }
    float Vertical() const { return input.y; }
    bool HaveInput() const { return input.x != 0.0f || input.y != 0.0f; }

    void OnPointerDown(const engine::PointerEvent& event) override;
    void OnDrag(const engine::PointerEvent& event) override;
    void OnPointerUp(const engine::PointerEvent& event) override;
    void OnPointerCancel(const engine::PointerEvent& event) override;
    void OnEnabled() override { touched = false; }
    void OnStart() override { touched = false; }
    void OnFrame() override;
};

}  // namespace Tarnok

#pragma once
// LookJoystick: the right half of a classic screen, a look pad carrying the shoot button and the
// gravity button. It takes one pointer at a time. The scene binds its four events (on foot to
// Character::ShootState / GravyState; vehicles bind their own). Camera_Rotation reads input.
//
// Contracts:
//  - A press on a shown button makes it follow the finger and fires shootDownEvent or
//    gravyDownEvent. While the Run guide shows a step, a shoot press is a guide click and the
//    press ends at once.
//  - Every frame while dragging: d = touch - delta; |d| >= 1 gives input d / 10 (|d| <= 10) or
//    d / |d|, and delta = touch; |d| < 1 gives input d and the drag stops until the next move.
//    Without a drag, input is zero.
//  - Release or exit of that pointer: both follows end, shootUpEvent and gravyUpEvent fire,
//    input is zero.

#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/UiEvent.h"

namespace engine {
class UiRect;
}

namespace Classic {

class LookJoystick final : public engine::ComponentOf<LookJoystick>,
                           public engine::PointerDownListener,
                           public engine::PointerUpListener,
                           public engine::PointerExitListener,
                           public engine::PointerCancelListener,
                           public engine::DragListener {
public:
    engine::Ref<engine::UiRect> shoot_Btn;
    engine::Ref<engine::UiRect> gravy_Btn;
    engine::UiEvent<> shootDownEvent;
    engine::UiEvent<> shootUpEvent;
    engine::UiEvent<> gravyDownEvent;
    engine::UiEvent<> gravyUpEvent;

    glm::vec2 delta{0.0f};
    glm::vec2 touch{0.0f};
    glm::vec2 input{0.0f};
    glm::vec2 shootPoint{0.0f};
    glm::vec2 gravyPoint{0.0f};
    engine::Ref<engine::UiRect> baseRect;
    bool shoot_follow = false;
    bool gravy_follow = false;
    bool drag = false;
    bool touched = false;
    int pointer_Id = -1;

    float Horizontal() const { return input.x; }
    float vertical() const { return input.y; }

    /// The newest pad made in the running scene, or null.
    static LookJoystick* Current() { return current.Get(); }

    /// The same steps as the pointer hooks, by screen point (scripts and tests).
    void Press(int pointerId, glm::vec2 screenPoint);
    void Move(int pointerId, glm::vec2 screenPoint);
    void Release(int pointerId);

    void OnPointerDown(const engine::PointerEvent& event) override;
    void OnPointerUp(const engine::PointerEvent& event) override;
    void OnPointerExit(const engine::PointerEvent& event) override;
    void OnPointerCancel(const engine::PointerEvent& event) override;
    void OnDrag(const engine::PointerEvent& event) override;
    void OnCreated() override;
    void OnStart() override;
    void OnFrame() override;

private:
    void PlaceFollowers();

    static inline engine::Ref<LookJoystick> current;
};

}  // namespace Classic

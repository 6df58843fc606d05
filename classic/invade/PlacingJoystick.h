#pragma once
// PlacingJoystick: the full-screen touch surface under the Invade screens. A drag turns the
// camera (InvadeCamera reads Horizontal() and vertical()) and never places; a tap (down and up
// without a drag) casts a ray from the main camera, 100 units over the Invade ground and units:
// the ground while placing calls InvadeMgr::Placing, a unit of the player's side while deleting
// calls InvadeMgr::Deleted. Pointer downs also advance the guide's last two tips.

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/ui/PointerEvents.h"

namespace Classic {

class PlacingJoystick final : public engine::ComponentOf<PlacingJoystick>,
                              public engine::PointerDownListener,
                              public engine::PointerUpListener,
                              public engine::DragListener,
                              public engine::PointerExitListener {
public:
    static constexpr float kRayLength = 100.0f;

    glm::vec2 delta{0.0f};
    glm::vec2 touch{0.0f};
    glm::vec2 input{0.0f};
    bool drag = false;
    bool place = false;
    /// Taps that placed or deleted, for tests.
    int taps = 0;

    float Horizontal() const { return input.x; }
    float vertical() const { return input.y; }

    /// The tap rule at a screen point (bottom-left origin).
    void Tap(glm::vec2 screenPoint);
    /// The camera input for a drag of `m` screen pixels since the last frame.
    static glm::vec2 InputFor(glm::vec2 m);

    void OnPointerDown(const engine::PointerEvent& event) override;
    void OnPointerUp(const engine::PointerEvent& event) override;
    void OnDrag(const engine::PointerEvent& event) override;
    void OnPointerExit(const engine::PointerEvent& event) override;
    void OnFrame() override;
};

}  // namespace Classic

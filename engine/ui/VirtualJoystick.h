#pragma once
// VirtualJoystick: an on-screen stick with two axes in -1..1. Put it on the touch area's object
// (it needs a Graphic there to be hit). The first pointer that presses the area owns the stick
// until it lifts or is cancelled; the handle follows it, held within `radius` of the centre of
// `background`, and the axes are the handle's offset over the radius with a radial dead zone
// (below deadZone the axes read 0; above it they rise smoothly from 0 to 1 at the rim).
//
// Fixed: the background stays where it was laid out. Floating: the background jumps to where
// the finger lands and goes back when it lifts. onPressed runs when a finger takes the stick (the
// guides' click hook), onReleased when it lets go. `handle` should be a child of `background`
// anchored at its centre: the stick moves it through its `position`.

#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/UiEvent.h"
#include "engine/ui/UiRect.h"

namespace engine {

enum class JoystickMode { Fixed, Floating };

class VirtualJoystick final : public ComponentOf<VirtualJoystick>,
                              public PointerDownListener,
                              public PointerUpListener,
                              public PointerCancelListener,
                              public DragListener {
public:
    Ref<UiRect> background;  ///< null: the joystick's own rectangle
    Ref<UiRect> handle;
    /// Canvas units; 0 means half the smaller side of the background.
    float radius = 0.0f;
    /// Fraction of the radius, 0..1.
    float deadZone = 0.1f;
    JoystickMode mode = JoystickMode::Fixed;
    UiEvent<> onPressed;
    UiEvent<> onReleased;

    float Horizontal() const { return axes_.x; }
    float Vertical() const { return axes_.y; }
    glm::vec2 Axes() const { return axes_; }
    bool IsHeld() const { return held_; }
    int PointerId() const { return pointerId_; }

    /// Radius in canvas units (after the 0 default).
    float Radius() const;
    /// Screen point of the stick's centre now.
    glm::vec2 CentreOnScreen() const;
    /// Screen pixels per canvas unit at the background.
    float ScreenScale() const;
    /// The screen point a finger must be at for the stick to read `axes` (inside the unit
    /// disc), with the background where it is now. Tests drive the stick with it.
    glm::vec2 ScreenPointFor(glm::vec2 axes) const;

    void OnPointerDown(const PointerEvent& event) override;
    void OnDrag(const PointerEvent& event) override;
    void OnPointerUp(const PointerEvent& event) override;
    void OnPointerCancel(const PointerEvent& event) override;
    void OnDisabled() override;

private:
    const UiRect* Base() const;
    void Follow(glm::vec2 screenPoint);
    void Release(bool notify);

    glm::vec2 axes_{0.0f};
    glm::vec2 restPosition_{0.0f};
    bool held_ = false;
    int pointerId_ = 0;
};

}  // namespace engine

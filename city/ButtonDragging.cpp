/*
 * Turns one button's pointer events into a dragging flag, two UI events and calls on a look pad. A
 * press sets the flag and drags move the rect while it is set. Release, cancel and disabling clear
 * it, invoke pointUpEvent and return the rect to initPos before the pad is told.
 */
#include "city/ButtonDragging.h"

#include <cmath>

#include "city/NewLookJoystick.h"
#include "engine/core/GameObject.h"
#include "engine/ui/UiRect.h"

namespace Tarnok {

void ButtonDragging::OnCreated() {
    if (const engine::UiRect* rect = Get<engine::UiRect>()) initPos = rect->position;
}

void ButtonDragging::BackHome() {
    if (engine::UiRect* rect = Get<engine::UiRect>()) rect->position = initPos;
}

void ButtonDragging::OnEnabled() {
    dragging = false;
    BackHome();
}

void ButtonDragging::OnDisabled() {
    // Read before the flag is cleared: the pad is cancelled only if a finger was dragging, while
    // pointUpEvent fires on every disable.
    const bool wasDragging = dragging;
    dragging = false;
    pointUpEvent.Invoke();
    BackHome();
    if (wasDragging) {
        if (NewLookJoystick* pad = lookJoy.Get()) pad->OnPointerCancel({});
    }
}

void ButtonDragging::OnPointerDown(const engine::PointerEvent& event) {
    dragging = true;
    pointDownEvent.Invoke();
    if (NewLookJoystick* pad = lookJoy.Get()) pad->OnPointerDown(event);
}

void ButtonDragging::OnDrag(const engine::PointerEvent& event) {
    // A NaN or infinite position never reaches the rect, though the pad still gets the event.
    if (dragging && std::isfinite(event.position.x) && std::isfinite(event.position.y)) {
        if (engine::UiRect* rect = Get<engine::UiRect>()) rect->SetScreenPosition(event.position);
    }
    if (NewLookJoystick* pad = lookJoy.Get()) pad->OnDrag(event);
}

void ButtonDragging::OnPointerUp(const engine::PointerEvent& event) {
    dragging = false;
    pointUpEvent.Invoke();
    BackHome();
    if (NewLookJoystick* pad = lookJoy.Get()) pad->OnPointerUp(event);
}

void ButtonDragging::OnPointerCancel(const engine::PointerEvent& event) {
    dragging = false;
    pointUpEvent.Invoke();
    BackHome();
    if (NewLookJoystick* pad = lookJoy.Get()) pad->OnPointerCancel(event);
}

void ButtonDragging::OnPointerExit(const engine::PointerEvent& event) {
    // After a release the flag is already false, so a later exit does not fire pointUpEvent again.
    if (dragging) OnPointerCancel(event);
}

}  // namespace Tarnok

/*
 * Turns actions on named widgets into pointer samples that UiSystem dispatches at once. A by-name
 * action gets a screen point from CentreOf, checks the hit or the pressed state, then calls the
 * point overload that sends the sample. SetToggle and HoldJoystick build on those actions, while
 * SetSlider writes the value directly and the key and SDL calls go to Input instead. Failure text
 * stays in problem_ after a later success, so read it only after a false result.
 */
#include "engine/ui/UiTestDriver.h"

#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/VirtualJoystick.h"

namespace engine {

UiTestDriver::UiTestDriver(Engine& engine) : engine_(engine), ui_(UiSystem::Of(engine)) {
}

// The result is false in every case, so a bool caller can record the problem and leave with one
// return statement.
bool UiTestDriver::Fail(std::string problem) {
    problem_ = std::move(problem);
    return false;
}

GameObject* UiTestDriver::Find(std::string_view name) const {
    return engine_.FindObject(name);
}

std::optional<glm::vec2> UiTestDriver::CentreOf(std::string_view name) {
    ui_.InvalidateHits();  // the test may have moved things since the last action
    const GameObject* object = Find(name);
    if (object == nullptr) {
        Fail("no active object '" + std::string(name) + "'");
        return std::nullopt;
    }
    return UiRect::PlacementOf(*object).Screen().Centre();
}

bool UiTestDriver::Reached(const GameObject& target, const GameObject* hit) {
    // A child counts because the topmost graphic is often a label or image inside the control. A
    // hit on the control's parent does not count.
    if (hit != nullptr && (hit == &target || hit->IsChildOf(target))) return true;
    return Fail(
        "'" + target.Name() + "' is covered by " +
        (hit != nullptr ? "'" + hit->Name() + "'" : std::string("nothing that takes rays")));
}

// A pointer the UI has not seen yet gives (0, 0), the bottom-left corner, so a release or cancel
// sent for it lands there.
glm::vec2 UiTestDriver::Last(int pointerId) const {
    return ui_.PointerPosition(pointerId).value_or(glm::vec2(0.0f));
}

GameObject* UiTestDriver::HitAt(glm::vec2 at) const {
    ui_.InvalidateHits();
    return ui_.HitTest(at);
}

void UiTestDriver::PointerDown(glm::vec2 at, int pointerId) {
    ui_.InvalidateHits();
    ui_.Dispatch({pointerId, PointerPhase::Down, at});
}

void UiTestDriver::Drag(glm::vec2 to, int pointerId) {
    ui_.InvalidateHits();
    ui_.Dispatch({pointerId, PointerPhase::Move, to});
}

void UiTestDriver::PointerUp(int pointerId) {
    PointerUp(Last(pointerId), pointerId);
}

void UiTestDriver::PointerUp(glm::vec2 at, int pointerId) {
    ui_.InvalidateHits();
    ui_.Dispatch({pointerId, PointerPhase::Up, at});
}

void UiTestDriver::Cancel(int pointerId) {
    ui_.InvalidateHits();
    ui_.Dispatch({pointerId, PointerPhase::Cancel, Last(pointerId)});
}

void UiTestDriver::Tap(glm::vec2 at, int pointerId) {
    PointerDown(at, pointerId);
    PointerUp(at, pointerId);
}

bool UiTestDriver::Click(std::string_view name, int pointerId) {
    const std::optional<glm::vec2> at = CentreOf(name);
    if (!at) return false;
    const GameObject* target = Find(name);
    // Tested before the tap, because handlers run inside Tap and may change what lies at this
    // point. The tap is sent even when the test fails, so a covering object receives it.
    const bool reached = Reached(*target, ui_.HitTest(*at));
    Tap(*at, pointerId);
    return reached;
}

bool UiTestDriver::PointerDown(std::string_view name, int pointerId) {
    const std::optional<glm::vec2> at = CentreOf(name);
    if (!at) return false;
    const bool reached = Reached(*Find(name), ui_.HitTest(*at));
    // The press is sent whatever the test said. After a false result here the pointer is still
    // down and needs a PointerUp or Cancel.
    PointerDown(*at, pointerId);
    return reached;
}

bool UiTestDriver::DragTo(std::string_view name, int pointerId) {
    const std::optional<glm::vec2> at = CentreOf(name);
    if (!at) return false;
    if (!ui_.IsPressed(pointerId)) return Fail("pointer " + std::to_string(pointerId) + " is up");
    Drag(*at, pointerId);
    return true;
}

bool UiTestDriver::PointerUp(std::string_view name, int pointerId) {
    const std::optional<glm::vec2> at = CentreOf(name);
    if (!at) return false;
    if (!ui_.IsPressed(pointerId)) return Fail("pointer " + std::to_string(pointerId) + " is up");
    PointerUp(*at, pointerId);
    return true;
}

bool UiTestDriver::SetToggle(std::string_view name, bool on) {
    const Toggle* toggle = Get<Toggle>(name);
    if (toggle == nullptr) return Fail("no active toggle '" + std::string(name) + "'");
    // No click is sent here, so this succeeds even for a covered toggle.
    if (toggle->IsOn() == on) return true;
    if (!Click(name)) return false;
    toggle = Get<Toggle>(name);  // a listener may have hidden it
    if (toggle == nullptr || toggle->IsOn() != on) {
        return Fail("toggle '" + std::string(name) + "' did not turn " + (on ? "on" : "off"));
    }
    return true;
}

bool UiTestDriver::SetSlider(std::string_view name, float value) {
    Slider* slider = Get<Slider>(name);
    if (slider == nullptr) return Fail("no active slider '" + std::string(name) + "'");
    if (!slider->IsInteractable()) return Fail("slider '" + std::string(name) + "' is locked");
    // No pointer sample is involved, so a slider under a popup can be set too.
    slider->SetValue(value);
    return true;
}

bool UiTestDriver::HoldJoystick(std::string_view name, glm::vec2 axes, int pointerId) {
    const VirtualJoystick* stick = Get<VirtualJoystick>(name);
    if (stick == nullptr) return Fail("no active joystick '" + std::string(name) + "'");
    // A stick already held by this pointer is only dragged, since a second down would first
    // release the press.
    if (!stick->IsHeld() || stick->PointerId() != pointerId) {
        if (!PointerDown(name, pointerId)) return false;
    }
    stick = Get<VirtualJoystick>(name);
    if (stick == nullptr || !stick->IsHeld())
        return Fail("joystick '" + std::string(name) + "' did not take the press");
    // With the stick held by pointer 0 and a call for pointer 1, the press may hit the stick while
    // PointerId() stays 0, so pointer 1 is lifted and pointer 0 keeps its hold.
    if (stick->PointerId() != pointerId) {
        PointerUp(pointerId);  // lift the finger that found the stick taken
        return Fail("joystick '" + std::string(name) + "' is held by pointer " +
                    std::to_string(stick->PointerId()));
    }
    Drag(stick->ScreenPointFor(axes), pointerId);
    return true;
}

void UiTestDriver::InjectSdl(const SDL_Event& event) {
    ui_.GetInput().HandleEvent(event);
}

void UiTestDriver::KeyDown(Key key) {
    ui_.GetInput().PushKey(key, true);
}

void UiTestDriver::KeyUp(Key key) {
    ui_.GetInput().PushKey(key, false);
}

}  // namespace engine

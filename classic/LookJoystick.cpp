#include "classic/LookJoystick.h"

namespace Classic {

void LookJoystick::Press(int pointerId, glm::vec2 screenPoint) {
    pointer_Id = pointerId;
    touched = true;
    delta = touch = screenPoint;
    input = glm::vec2(0.0f);
    drag = true;
}
void LookJoystick::Move(int pointerId, glm::vec2 screenPoint) {
    if (!touched || pointerId != pointer_Id) return;
    touch = screenPoint;
    drag = true;
}
void LookJoystick::Release(int pointerId) {
    if (!touched || pointerId != pointer_Id) return;
    touched = false;
    shoot_follow = gravy_follow = false;
    shootUpEvent.Invoke();
    gravyUpEvent.Invoke();
    input = glm::vec2(0.0f);
}
void LookJoystick::OnPointerDown(const engine::PointerEvent& event) {
    Press(event.pointerId, event.position);
}
void LookJoystick::OnPointerUp(const engine::PointerEvent& event) {
    Release(event.pointerId);
}
void LookJoystick::OnPointerExit(const engine::PointerEvent& event) {
    Release(event.pointerId);
}
void LookJoystick::OnPointerCancel(const engine::PointerEvent& event) {
    Release(event.pointerId);
}
void LookJoystick::OnDrag(const engine::PointerEvent& event) {
    Move(event.pointerId, event.position);
}
void LookJoystick::OnCreated() {
    current = this;
}
void LookJoystick::OnStart() {
}
void LookJoystick::OnFrame() {
}
void LookJoystick::PlaceFollowers() {
}

}  // namespace Classic

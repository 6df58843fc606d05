/*
 * Turns one finger's movement into a look vector per frame and lets a pressed button ride under
 * that finger. The pointer hooks forward to Press, Move and Release, which track the owning
 * pointer and its newest point. OnFrame then measures the way from delta, the last point already
 * used, to touch, the newest one, and writes input. PlaceFollowers runs after each of these
 * changes except a move, which waits for the next frame.
 */
#include "classic/LookJoystick.h"

#include <glm/geometric.hpp>

#include "classic/Character.h"
#include "classic/RunLink.h"
#include "engine/core/GameObject.h"
#include "engine/ui/UiRect.h"

namespace Classic {

namespace {

constexpr float kStill = 1.0f;
// Travel at which input reaches full length; longer moves are cut to length 1.
constexpr float kScale = 10.0f;

bool ShownAndContains(const engine::Ref<engine::UiRect>& button, glm::vec2 point) {
    const engine::UiRect* rect = button.Get();
    return rect != nullptr && rect->Object().ActiveInHierarchy() &&
           rect->ContainsScreenPoint(point);
}

bool RunGuideShowing() {
    const Character* self = Character::Instance();
    if (self == nullptr || self->mode != GAMEMODE::Run) return false;
    const RunLink* run = RunLink::Current();
    return run != nullptr && run->GuideShowing();
}

}  // namespace

void LookJoystick::OnCreated() {
    current = this;
}

void LookJoystick::OnStart() {
    // Rest positions are taken once, before any press, because PlaceFollowers puts an idle button
    // back here every frame.
    if (const engine::UiRect* rect = shoot_Btn.Get()) shootPoint = rect->position;
    if (const engine::UiRect* rect = gravy_Btn.Get()) gravyPoint = rect->position;
}

void LookJoystick::Press(int pointerId, glm::vec2 screenPoint) {
    if (touched) return;  // one pointer at a time
    pointer_Id = pointerId;
    touched = true;
    // The shoot button is tested first, so it wins where the two overlap.
    if (ShownAndContains(shoot_Btn, screenPoint)) {
        shoot_follow = true;
        shootDownEvent.Invoke();
        if (RunGuideShowing()) {
            if (RunLink* run = RunLink::Current()) run->GuideShootClicked();
            // Release also fires the up events, so this shoot press still gets its matching up.
            Release(pointerId);
            return;
        }
    } else if (ShownAndContains(gravy_Btn, screenPoint)) {
        gravy_follow = true;
        gravyDownEvent.Invoke();
    }
    // Both points start under the finger, so the first frame sees no jump.
    delta = touch = screenPoint;
    input = glm::vec2(0.0f);
    drag = true;
    PlaceFollowers();
}

void LookJoystick::Move(int pointerId, glm::vec2 screenPoint) {
    if (!touched || pointerId != pointer_Id) return;
    touch = screenPoint;
    drag = true;
}

void LookJoystick::Release(int pointerId) {
    // Up, exit and cancel may follow one another for one press; the first clears touched and the
    // rest stop here.
    if (!touched || pointerId != pointer_Id) return;
    touched = false;
    drag = false;
    shoot_follow = false;
    gravy_follow = false;
    pointer_Id = -1;
    PlaceFollowers();
    // Both up events fire whichever button was pressed, even after a plain look drag, so listeners
    // must accept an up without a down.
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

void LookJoystick::OnFrame() {
    if (!touched || !drag) {
        input = glm::vec2(0.0f);
    } else {
        const glm::vec2 d = touch - delta;
        const float length = glm::length(d);
        if (length >= kStill) {
            // A move of (3, 4) has length 5 and gives (0.3, 0.4); (30, 40) has length 50 and gives
            // (0.6, 0.8).
            input = length <= kScale ? d / kScale : d / length;
            delta = touch;
        } else {
            // A finger held still: what little it moved, then no more until it moves again.
            input = d;
            // delta stays where it was, so slow movement adds up until it passes kStill.
            drag = false;
        }
    }
    PlaceFollowers();
}

void LookJoystick::PlaceFollowers() {
    if (engine::UiRect* rect = shoot_Btn.Get()) {
        if (shoot_follow) {
            rect->SetScreenPosition(touch);
        } else {
            rect->position = shootPoint;
        }
    }
    if (engine::UiRect* rect = gravy_Btn.Get()) {
        if (gravy_follow) {
            rect->SetScreenPosition(touch);
        } else {
            rect->position = gravyPoint;
        }
    }
}

}  // namespace Classic

#pragma once
// What the UI tells widgets about pointers, and the interfaces a component implements to hear
// it. A component that derives from one of the listener interfaces below receives that event
// when its object is the event's target; UiSystem picks targets like this:
//  - the hit is the topmost graphic under the pointer that accepts rays (see UiSystem.h);
//  - down goes to the nearest object, from the hit up through its parents, that has a
//    PointerDownListener; click, drag and cancel targets are chosen the same way at the press,
//    and up goes to the down target; later events of that press keep those targets;
//  - enter / exit follow the hit under the pointer as it moves (mouse hover included); a touch
//    exits everything when it lifts.
// Every active and enabled component of the target object that implements the interface is
// called, in component order. Positions are screen points (bottom-left origin, +y up, pixels).

#include <glm/vec2.hpp>

#include "engine/core/Handle.h"

namespace engine {

class UiRect;

struct PointerEvent {
    int pointerId = 0;
    glm::vec2 position{0.0f};       ///< now
    glm::vec2 delta{0.0f};          ///< since the pointer's previous sample
    glm::vec2 pressPosition{0.0f};  ///< where the press began
    ObjectRef hit;                  ///< topmost graphic under the pointer now (may be empty)
    ObjectRef pressHit;             ///< the hit when the press began
    bool dragging = false;
};

class PointerDownListener {
public:
    virtual ~PointerDownListener() = default;
    virtual void OnPointerDown(const PointerEvent& event) = 0;
};

class PointerUpListener {
public:
    virtual ~PointerUpListener() = default;
    virtual void OnPointerUp(const PointerEvent& event) = 0;
};

/// Up over the same click target the press began on.
class PointerClickListener {
public:
    virtual ~PointerClickListener() = default;
    virtual void OnPointerClick(const PointerEvent& event) = 0;
};

/// Every move of a pressed pointer: begin once, then drag for each move, end at the release or
/// cancel. A drag of the press's own down target begins at the first pixel of travel; one that
/// takes the press from another target (a list under a button) begins after
/// UiSystem::dragThreshold pixels (10 unless set).
class DragListener {
public:
    virtual ~DragListener() = default;
    virtual void OnDragBegin(const PointerEvent&) {}
    virtual void OnDrag(const PointerEvent& event) = 0;
    virtual void OnDragEnd(const PointerEvent&) {}
};

class PointerEnterListener {
public:
    virtual ~PointerEnterListener() = default;
    virtual void OnPointerEnter(const PointerEvent& event) = 0;
};

class PointerExitListener {
public:
    virtual ~PointerExitListener() = default;
    virtual void OnPointerExit(const PointerEvent& event) = 0;
};

/// The press ended without a release: the window lost focus, the system took the touch, or a
/// test cancelled it. Neither up nor click follows.
class PointerCancelListener {
public:
    virtual ~PointerCancelListener() = default;
    virtual void OnPointerCancel(const PointerEvent& event) = 0;
};

/// A component that decides where its object (and everything under it) may be hit. Hit testing
/// asks every active, enabled filter on the candidate object and its parents; one refusal and
/// the ray passes through to what lies below.
class RayFilter {
public:
    virtual ~RayFilter() = default;
    virtual bool AcceptsRay(glm::vec2 screenPoint) const = 0;
};

}  // namespace engine

/*
 * Sorts pointer events into camera input or a single tap. A press sets `place`, and a drag or
 * leaving the surface clears it, so a release gets past the first check in Tap only if neither
 * came between. While `drag` is set, OnFrame turns the movement since the last measured point into
 * `input`.
 */
#include "classic/invade/PlacingJoystick.h"

#include <glm/geometric.hpp>

#include "classic/invade/InvadeGuide.h"
#include "classic/invade/InvadeMgr.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/LayerTable.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsService.h"
#include "engine/render/CameraView.h"

namespace Classic {

// Under 1 pixel gives zero, up to 10 pixels scales linearly, and beyond that only the direction
// counts: (3, 4) gives (0.3, 0.4), while (30, 40) gives (0.6, 0.8).
glm::vec2 PlacingJoystick::InputFor(glm::vec2 m) {
    const float length = glm::length(m);
    if (length < 1.0f) return glm::vec2(0.0f);
    return length > 10.0f ? m / length : m / 10.0f;
}

void PlacingJoystick::OnPointerDown(const engine::PointerEvent& event) {
    // Both points start at the press, so the first drag is not measured from where an earlier one
    // ended.
    delta = event.position;
    touch = event.position;
    place = true;
    input = glm::vec2(0.0f);
    if (InvadeGuide* guide = InvadeGuide::Instance(); guide != nullptr && InvadeGuide::Guiding) {
        if (InvadeGuide::GuideIndex == 2) {
            guide->HideMask();
            guide->SetGuideTip(3);
        } else if (InvadeGuide::GuideIndex == 3) {
            guide->Complete();
        }
    }
}

void PlacingJoystick::OnDrag(const engine::PointerEvent& event) {
    drag = true;
    place = false;
    touch = event.position;
}

void PlacingJoystick::OnPointerUp(const engine::PointerEvent& event) {
    input = glm::vec2(0.0f);
    drag = false;
    Tap(event.position);
}

void PlacingJoystick::OnPointerExit(const engine::PointerEvent&) {
    place = false;
    input = glm::vec2(0.0f);
}

void PlacingJoystick::OnFrame() {
    if (!drag) {
        input = glm::vec2(0.0f);
        return;
    }
    const glm::vec2 m = touch - delta;
    // A resting pointer stops the camera until the next drag event. `delta` stays where it was, so
    // movements too small to count add up instead of being lost.
    if (glm::length(m) < 1.0f) {
        drag = false;
        input = glm::vec2(0.0f);
        return;
    }
    input = InputFor(m);
    delta = touch;
}

void PlacingJoystick::Tap(glm::vec2 screenPoint) {
    if (!place) return;
    place = false;
    engine::Engine& e = OwnerEngine();
    InvadeMgr* mgr = InvadeMgr::Instance();
    const engine::CameraView* camera = engine::CameraView::Main(e);
    if (mgr == nullptr || camera == nullptr) return;
    const engine::Input& in = engine::Input::Of(e);
    // Pointer samples are bottom-left based; the camera's rays take top-left pixels.
    const engine::Ray ray = camera->ScreenPointToRay(in.ToTopLeft(screenPoint), in.ScreenSize());
    engine::PhysicsService& physics = engine::PhysicsService::Of(e);
    const auto hit = physics.Queries().RayCast(
        ray.origin, ray.direction, kRayLength,
        engine::LayerTable::Bit(kInvadeGroundLayer) | engine::LayerTable::Bit(kInvadeItemLayer));
    if (!hit) return;
    engine::GameObject* object = physics.ObjectOf(hit->hit);
    if (object == nullptr) return;
    if (object->CompareTag("Ground") && InvadeMgr::state == INVADE_STATE::READY) {
        ++taps;
        mgr->Placing(hit->point);
    } else if (InvadeMgr::state == INVADE_STATE::DELETE &&
               object->CompareTag(TagOf(mgr->sandbox_Type))) {
        ++taps;
        mgr->Deleted(*object);
    }
}

}  // namespace Classic

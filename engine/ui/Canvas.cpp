/*
 * Maps between screen pixels, canvas units and world points for one canvas. ScaleFor computes the
 * scale from the screen and reference sizes; ScaleFactor chooses its inputs, and Size and
 * Placement build on the result. The screen size is read from Input on each call, so nothing here
 * needs refreshing after a resize. Enabling and disabling add the canvas to the UiSystem and
 * remove it.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/UiSystem.h"

namespace engine {

float Canvas::ScaleFor(glm::vec2 screen, glm::vec2 reference, float match) {
    // A size of zero or less has no usable ratio or logarithm, so the scale falls back to 1.
    if (reference.x <= 0.0f || reference.y <= 0.0f || screen.x <= 0.0f || screen.y <= 0.0f)
        return 1.0f;
    const float t = std::clamp(match, 0.0f, 1.0f);
    // Blending logarithms keeps the result symmetric: halfway between "twice as wide" and
    // "half as high" is a scale of 1, not 1.25.
    const float logWidth = std::log2(screen.x / reference.x);
    const float logHeight = std::log2(screen.y / reference.y);
    return std::exp2(logWidth + (logHeight - logWidth) * t);
}

void Canvas::OnCreated() {
    UiSystem::Of(OwnerEngine());
}

void Canvas::OnEnabled() {
    UiSystem& ui = UiSystem::Of(OwnerEngine());
    // Zero means not numbered yet; a canvas enabled again keeps its first number and thus its
    // place.
    if (registration_.value == 0) registration_.value = ui.NextCanvasOrder();
    ui.AddCanvas(*this);
}

void Canvas::OnDisabled() {
    UiSystem::Of(OwnerEngine()).RemoveCanvas(*this);
}

glm::vec2 Canvas::ScreenSize() const {
    return Input::Of(OwnerEngine()).ScreenSize();
}

float Canvas::ScaleFactor() const {
    if (expand) {
        // The smaller ratio is the width's exactly when the screen is narrower than the reference.
        const glm::vec2 screen = ScreenSize();
        // Compares the ratios by cross-multiplying. A 1080 x 1920 screen with a 1920 x 1080
        // reference is narrower, so the width ratio 0.5625 is used.
        const bool narrower = screen.x * referenceResolution.y < screen.y * referenceResolution.x;
        return ScaleFor(screen, referenceResolution, narrower ? 0.0f : 1.0f);
    }
    return ScaleFor(ScreenSize(), referenceResolution, matchWidthOrHeight);
}

glm::vec2 Canvas::Size() const {
    return ScreenSize() / ScaleFactor();
}

UiPlacement Canvas::Placement() const {
    const glm::vec2 size = Size();
    UiPlacement placement;
    placement.offset = ScreenSize() * 0.5f;
    placement.scale = glm::vec2(ScaleFactor());
    // Corners at plus and minus half the size, once scaled and offset, land on 0 and ScreenSize.
    placement.local = {-size * 0.5f, size * 0.5f};
    return placement;
}

glm::vec2 Canvas::WorldToScreen(const glm::vec3& world) const {
    if (!UsesCamera()) return {world.x, world.y};
    const glm::vec2 screen = ScreenSize();
    const glm::vec3 topLeft = camera->WorldToScreen(world, screen);
    // The camera measures y from the opposite edge to the UI, hence the flip; ScreenToWorld does
    // the same in reverse.
    return {topLeft.x, screen.y - topLeft.y};
}

glm::vec3 Canvas::ScreenToWorld(glm::vec2 point) const {
    if (!UsesCamera()) return {point.x, point.y, 0.0f};
    const glm::vec2 screen = ScreenSize();
    const Ray ray = camera->ScreenPointToRay({point.x, screen.y - point.y}, screen);
    const glm::vec3 forward = camera->Forward();
    const float along = glm::dot(ray.direction, forward);
    // A ray parallel to the plane or pointing away from it has no usable crossing, and zero would
    // divide below.
    if (along <= 0.0f) return ray.origin;
    // The point on the ray at planeDistance along the camera's forward axis.
    const float t = (planeDistance - glm::dot(ray.origin - camera->position, forward)) / along;
    return ray.At(t);
}

}  // namespace engine

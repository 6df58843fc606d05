#pragma once
// Canvas: the root of a screen of widgets. It lays its object tree out over the whole screen in
// canvas units scaled from a reference resolution (1920 x 1080 landscape by default): the scale
// blends, in log space, the width ratio (matchWidthOrHeight 0) and the height ratio (1), or,
// with `expand`, takes the smaller of the two. The
// UI walks, hit-tests and draws canvases (see UiSystem). A Canvas below another Canvas is just
// part of its parent's tree.
//
// Two kinds: Overlay is drawn straight onto the screen, over everything; Camera is drawn for a
// camera (it is laid out the same and drawn under every overlay canvas) and its world corners lie
// on the plane planeDistance in front of that camera. Canvases of a kind draw by sortOrder, then
// in the order they were first enabled (for canvases built with their scene: creation order).

#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <optional>

#include "engine/core/Component.h"
#include "engine/render/Camera.h"
#include "engine/ui/UiGeometry.h"

namespace engine {

enum class CanvasKind { Overlay, Camera };

class Canvas final : public ComponentOf<Canvas> {
public:
    CanvasKind kind = CanvasKind::Overlay;
    /// Used by Camera canvases; without one they behave as Overlay for world points.
    std::optional<engine::Camera> camera;
    float planeDistance = 100.0f;
    glm::vec2 referenceResolution{1920.0f, 1080.0f};
    /// 0 scales by the width ratio, 1 by the height ratio, between them a log-space blend.
    float matchWidthOrHeight = 1.0f;
    /// Scales by the smaller of the two ratios instead, so the whole reference rectangle fits on
    /// a screen of any shape (landscape, wider still, or upright) and the canvas grows in the
    /// other direction. matchWidthOrHeight is then not used.
    bool expand = false;
    int sortOrder = 0;

    /// Makes sure the engine's UiSystem exists, so a screen built by a scene gets its events.
    void OnCreated() override;
    /// Canvases register with the UiSystem while active and enabled.
    void OnEnabled() override;
    void OnDisabled() override;
    /// Place among canvases of equal kind and sortOrder: the order they were first enabled.
    std::uint64_t RegistrationOrder() const { return registration_.value; }

    /// The screen the UI lays out on (UiSystem's / Input's screen size).
    glm::vec2 ScreenSize() const;
    /// Screen pixels per canvas unit.
    float ScaleFactor() const;
    /// The canvas in canvas units (ScreenSize / ScaleFactor).
    glm::vec2 Size() const;
    /// Placement of the canvas rectangle: centred on the screen, pivot in the middle.
    UiPlacement Placement() const;

    /// A point of the canvas's world space as a screen point: itself (z dropped) for Overlay,
    /// through the camera for Camera.
    glm::vec2 WorldToScreen(const glm::vec3& world) const;
    /// The world point a screen point stands for: (x, y, 0) for Overlay, on the camera plane for
    /// Camera.
    glm::vec3 ScreenToWorld(glm::vec2 screen) const;
    bool UsesCamera() const { return kind == CanvasKind::Camera && camera.has_value(); }

    /// Scale for a screen of `screen` pixels with the given reference and match factor.
    static float ScaleFor(glm::vec2 screen, glm::vec2 reference, float match);

private:
    /// Not copied: a copy of a canvas takes its own place when it is first enabled.
    struct Order {
        std::uint64_t value = 0;
        Order() = default;
        Order(const Order&) {}
        Order& operator=(const Order&) { return *this; }
    };
    Order registration_;
};

}  // namespace engine

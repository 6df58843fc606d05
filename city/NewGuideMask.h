#pragma once
// NewGuideMask: the tutorial's dark overlay with a rectangular hole over the highlighted
// control. It sits on the overlay object next to the engine's HoleMask, which draws it and
// filters touches (inside the hole they reach the control beneath, elsewhere the overlay takes
// them); this component keeps the hole on its target, switches the touch catching per step and
// keeps the frame mesh: one rectangle without a hole, else eight vertices (outer TL, TR, BR, BL
// from the pivot, then the hole's TL, TR, BR, BL) and eight triangles around the hole, every
// vertex in the graphic's colour as bytes (each channel clamped to 0..1 × 255, halves to even).
//
// The hole is refreshed every frame and on SetTarget; the mesh is rebuilt only when a corner
// moved by more than 0.00001, so a target moving on screen moves the hole in the next frame.

#include <array>
#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <vector>

#include "engine/base/Color.h"
#include "engine/core/Component.h"
#include "engine/ui/UiGeometry.h"

namespace engine {
class UiRect;
class HoleMask;
}  // namespace engine

namespace Tarnok {

struct GuideMaskMesh {
    std::vector<glm::vec2> vertices;
    std::vector<int> triangles;
    std::vector<std::array<std::uint8_t, 4>> colors;
};

class NewGuideMask final : public engine::ComponentOf<NewGuideMask> {
public:
    engine::Ref<engine::UiRect> _target;
    /// The hole's corners in the mask's own coordinates (both zero: no hole).
    glm::vec3 _targetMin{0.0f};
    glm::vec3 _targetMax{0.0f};
    bool _canRefresh = true;
    engine::Ref<engine::UiRect> _cacheTrans;
    engine::Ref<engine::HoleMask> hole;

    void SetTarget(engine::UiRect* target);
    void Refresh();
    /// The overlay catches touches (outside the hole) or lets every one through.
    void SetCatching(bool catching);
    bool Catching() const;
    /// Whether a touch at `screen` stops at the overlay.
    bool Catches(glm::vec2 screen) const;

    const GuideMaskMesh& Mesh() const { return mesh_; }
    /// How often the mesh was rebuilt.
    int Rebuilds() const { return rebuilds_; }

    /// The mesh for a mask of `size` with `pivot` (0..1), a hole from `min` to `max` (both zero:
    /// none) and `color`.
    static GuideMaskMesh BuildMesh(glm::vec2 size, glm::vec2 pivot, glm::vec2 min, glm::vec2 max,
                                   engine::Color color);
    static std::uint8_t ColorByte(float channel);

    void OnCreated() override;
    void OnFrame() override { Refresh(); }

private:
    GuideMaskMesh mesh_;
    int rebuilds_ = 0;
};

}  // namespace Tarnok

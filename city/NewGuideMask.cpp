/*
 * Keeps a dark overlay's rectangular hole in step with a target control. Refresh measures the
 * target in the overlay's own coordinates and calls BuildMesh when the corners moved or
 * _canRefresh is set. The touch methods go to the HoleMask and leave the mesh alone. Refresh and
 * Catches both need _cacheTrans, which OnCreated fills if it is unset.
 */
#include "city/NewGuideMask.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/HoleMask.h"
#include "engine/ui/UiRect.h"

namespace Tarnok {

namespace {
constexpr float kMoved = 0.00001f;
}

std::uint8_t NewGuideMask::ColorByte(float channel) {
    // nearbyint rounds halves to even in the default rounding mode.
    return static_cast<std::uint8_t>(std::nearbyint(std::clamp(channel, 0.0f, 1.0f) * 255.0f));
}

GuideMaskMesh NewGuideMask::BuildMesh(glm::vec2 size, glm::vec2 pivot, glm::vec2 min, glm::vec2 max,
                                      engine::Color color) {
    GuideMaskMesh m;
    // The pivot is the origin. Size 200 × 100 with pivot (0.5, 0.5) gives edges at ±100 and ±50;
    // pivot (0, 1) gives 0 to 200 across and 0 down to −100.
    const float left = -pivot.x * size.x;
    const float right = (1.0f - pivot.x) * size.x;
    const float top = (1.0f - pivot.y) * size.y;
    const float bottom = -pivot.y * size.y;
    m.vertices = {{left, top}, {right, top}, {right, bottom}, {left, bottom}};
    if (min == glm::vec2(0.0f) && max == glm::vec2(0.0f)) {
        m.triangles = {0, 1, 2, 2, 3, 0};
    } else {
        m.vertices.insert(m.vertices.end(),
                          {{min.x, max.y}, {max.x, max.y}, {max.x, min.y}, {min.x, min.y}});
        // Two triangles per side: top, right, bottom, left. The indices rely on the vertex order
        // above, outer corners 0 to 3 and hole corners 4 to 7.
        m.triangles = {4, 0, 1, 4, 1, 5, 5, 1, 2, 5, 2, 6, 6, 2, 3, 6, 3, 7, 7, 3, 0, 7, 0, 4};
    }
    const std::array<std::uint8_t, 4> bytes = {ColorByte(color.r), ColorByte(color.g),
                                               ColorByte(color.b), ColorByte(color.a)};
    m.colors.assign(m.vertices.size(), bytes);
    return m;
}

void NewGuideMask::OnCreated() {
    if (_cacheTrans.Get() == nullptr) _cacheTrans = Get<engine::UiRect>();
    if (hole.Get() == nullptr) hole = Get<engine::HoleMask>();
}

void NewGuideMask::SetTarget(engine::UiRect* target) {
    _target = target;
    if (engine::HoleMask* h = hole.Get()) h->target = target;
    _canRefresh = true;
    Refresh();
}

void NewGuideMask::Refresh() {
    const engine::UiRect* own = _cacheTrans.Get();
    // Leaves before _canRefresh is cleared, so a requested rebuild stays pending until the rect
    // exists.
    if (own == nullptr) return;
    glm::vec3 min{0.0f};
    glm::vec3 max{0.0f};
    if (const engine::UiRect* target = _target.Get()) {
        const engine::UiBounds b = target->BoundsIn(*own);
        min = {b.min, 0.0f};
        max = {b.max, 0.0f};
    }
    // Compared with the corners of the last rebuild, not of the last frame, so a slow drift adds
    // up until it passes the threshold.
    const bool moved = glm::any(glm::greaterThan(glm::abs(min - _targetMin), glm::vec3(kMoved))) ||
                       glm::any(glm::greaterThan(glm::abs(max - _targetMax), glm::vec3(kMoved)));
    if (!moved && !_canRefresh) return;
    _canRefresh = false;
    _targetMin = min;
    _targetMax = max;
    const engine::HoleMask* h = hole.Get();
    mesh_ = BuildMesh(own->ActualSize(), own->pivot, min, max,
                      h != nullptr ? h->color : engine::Color{0, 0, 0, 0.6f});
    ++rebuilds_;
}

void NewGuideMask::SetCatching(bool catching) {
    if (engine::HoleMask* h = hole.Get()) h->raycastTarget = catching;
}

bool NewGuideMask::Catching() const {
    const engine::HoleMask* h = hole.Get();
    return h != nullptr && h->raycastTarget;
}

bool NewGuideMask::Catches(glm::vec2 screen) const {
    const engine::HoleMask* h = hole.Get();
    const engine::UiRect* own = _cacheTrans.Get();
    // A hidden overlay takes no touch, even with catching switched on.
    if (h == nullptr || own == nullptr || !h->raycastTarget || !Object().ActiveInHierarchy())
        return false;
    return own->ContainsScreenPoint(screen) && h->AcceptsRay(screen);
}

}  // namespace Tarnok

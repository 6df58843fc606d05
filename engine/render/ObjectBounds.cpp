/*
 * Merges the world boxes of enabled views with a non-empty mesh into one box, tracked as its
 * lowest and highest corners.
 */
#include "engine/render/ObjectBounds.h"

#include <glm/common.hpp>

#include "engine/core/GameObject.h"
#include "engine/render/MeshView.h"

namespace engine {

std::optional<Bounds> WorldBoundsOf(const GameObject& object, bool includeInactive) {
    std::optional<Bounds> out;
    glm::vec3 lo(0.0f), hi(0.0f);
    for (const MeshView* view : object.GetAllInChildren<MeshView>(includeInactive)) {
        if (!view->Enabled() || !view->Mesh() || view->Mesh()->positions.empty()) continue;
        const Bounds b = view->WorldBounds();
        const glm::vec3 bl = b.center - b.size * 0.5f, bh = b.center + b.size * 0.5f;
        // The first box replaces the zeros; otherwise the world origin would be pulled into the
        // result.
        lo = out ? glm::min(lo, bl) : bl;
        hi = out ? glm::max(hi, bh) : bh;
        out = Bounds{(lo + hi) * 0.5f, hi - lo};
    }
    return out;
}

}  // namespace engine

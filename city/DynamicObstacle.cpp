#include "city/DynamicObstacle.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/nav/NavObstacle.h"
#include "engine/render/MeshView.h"
#include "engine/render/ObjectBounds.h"

namespace Tarnok {

void DynamicObstacle::OnCreated() {
    if (!obstacle.Get()) obstacle = Get<engine::NavObstacle>();
    if (!filter.Get()) filter = Object().GetInChildren<engine::MeshView>(true);
}

void DynamicObstacle::ResetObstacle() {
    engine::NavObstacle* box = obstacle.Get();
    engine::MeshView* view = filter.Get();
    if (box == nullptr || view == nullptr) return;
    const auto bounds = engine::WorldBoundsOf(view->Object(), true);
    if (!bounds) return;
    // The world box of the mesh, taken into the obstacle object's space (buildings turn in
    // quarter turns, so the box stays a box).
    const glm::quat inverse = glm::inverse(Object().Rotation());
    const glm::vec3 centre = inverse * (bounds->center - Object().Position());
    const glm::vec3 half = 0.5f * bounds->size;
    glm::vec3 extent(0.0f);
    for (int i = 0; i < 8; ++i) {
        const glm::vec3 corner((i & 1) ? half.x : -half.x, (i & 2) ? half.y : -half.y,
                               (i & 4) ? half.z : -half.z);
        extent = glm::max(extent, glm::abs(inverse * corner));
    }
    box->SetBox(centre, 2.0f * extent);
}

}  // namespace Tarnok

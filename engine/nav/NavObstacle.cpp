/*
 * Keeps a box obstacle in the navigation queries in line with a box fixed to an object. Enabling
 * adds the obstacle or switches the existing one back on, disabling switches it off but keeps its
 * id, and destroying removes it. Box edits are sent at once, while object movement waits for
 * Follow, which compares against the last box sent.
 */
#include "engine/nav/NavObstacle.h"

#include <cmath>
#include <glm/mat3x3.hpp>
#include <glm/mat4x4.hpp>

#include "engine/core/Engine.h"
#include "engine/nav/NavService.h"

namespace engine {

namespace {
// Compares axis by axis, so with a threshold of 0.1 a shift of (0.08, 0.08, 0) does not count,
// though its length is about 0.113.
bool Moved(const glm::vec3& a, const glm::vec3& b, float threshold) {
    const glm::vec3 d = glm::abs(a - b);
    return d.x > threshold || d.y > threshold || d.z > threshold;
}
}  // namespace

NavObstacle::NavObstacle(glm::vec3 center, glm::vec3 size) : center_(center), size_(size) {
}

// id_ and sent_ are left out so that two components never drive one obstacle.
NavObstacle::NavObstacle(const NavObstacle& other)
    : ComponentOf<NavObstacle>(other),
      moveThreshold(other.moveThreshold),
      center_(other.center_),
      size_(other.size_) {
}

NavQueries& NavObstacle::Queries() const {
    return NavService::Of(OwnerEngine()).Queries();
}

void NavObstacle::SetCenter(glm::vec3 center) {
    SetBox(center, size_);
}

void NavObstacle::SetSize(glm::vec3 size) {
    SetBox(center_, size);
}

void NavObstacle::SetBox(glm::vec3 center, glm::vec3 size) {
    center_ = center;
    size_ = glm::abs(size);
    if (IsCarving()) Push();
}

NavBox NavObstacle::WorldBox() const {
    const glm::mat4 toWorld = Object().LocalToWorldMatrix();
    // The half extent along each world axis of a box turned and scaled by the matrix.
    const glm::mat3 axes(toWorld);
    // Absolute values stop opposite signs cancelling: a size of (2, 2, 2) turned 45 degrees about
    // the up axis gives about (2.83, 2, 2.83).
    glm::mat3 absAxes;
    for (int c = 0; c < 3; ++c) {
        for (int r = 0; r < 3; ++r)
            absAxes[c][r] = std::abs(axes[c][r]);
    }
    const glm::vec3 center(toWorld * glm::vec4(center_, 1.0f));
    return {center, absAxes * size_};
}

bool NavObstacle::IsCarving() const {
    return IsActiveAndEnabled() && static_cast<bool>(id_);
}

void NavObstacle::OnCreated() {
    NavService::Of(OwnerEngine()).Register(*this);
}

void NavObstacle::OnEnabled() {
    // A stale id makes this return false, and a new obstacle is added below. Push is needed
    // because Follow skips disabled obstacles, so the object may have moved meanwhile.
    if (id_ && Queries().SetObstacleEnabled(id_, true)) {
        Push();
        return;
    }
    id_ = {};
    Attach();
}

void NavObstacle::OnDisabled() {
    if (id_) Queries().SetObstacleEnabled(id_, false);
}

void NavObstacle::OnDestroyed() {
    Detach(true);
}

void NavObstacle::Attach() {
    NavService& service = NavService::Of(OwnerEngine());
    // Without a mesh the id stays null; NavService attaches again after a bake.
    if (!service.HasMesh()) return;
    sent_ = WorldBox();
    // The yaw is zero because the world box already encloses the object's rotation.
    id_ = service.Queries().AddObstacle({sent_.center, sent_.size, 0.0f, true});
}

void NavObstacle::Detach(bool release) {
    if (release && id_) Queries().RemoveObstacle(id_);
    id_ = {};
}

void NavObstacle::Push() {
    sent_ = WorldBox();
    Queries().SetObstacleBox(id_, sent_.center, sent_.size);
}

void NavObstacle::Follow() {
    if (!IsCarving()) return;
    const NavBox box = WorldBox();
    // Measuring from the last box sent lets slow drift add up: at 0.04 per frame and a threshold
    // of 0.1, the third frame pushes.
    if (Moved(box.center, sent_.center, moveThreshold) ||
        Moved(box.size, sent_.size, moveThreshold))
        Push();
}

}  // namespace engine

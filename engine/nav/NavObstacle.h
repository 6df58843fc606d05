#pragma once
// NavObstacle: a box on its object that the navigation mesh walks around, carved while the
// component is enabled and its object active. The box is given in the object's own space
// (centre and full size, e.g. the bounds of its current mesh) and can change at any time; the
// mesh sees the world-axis box that holds it, refitted when the object moves or turns.
//
//   NavObstacle* obstacle = crate->Add<NavObstacle>(glm::vec3(0, 1, 0), glm::vec3(2, 2, 2));
//   obstacle->SetBox(bounds.center, bounds.size);   // after the object's mesh changed

#include "engine/core/Component.h"
#include "engine/nav/NavTypes.h"

namespace engine {

class NavQueries;

class NavObstacle final : public ComponentOf<NavObstacle> {
public:
    explicit NavObstacle(glm::vec3 center = glm::vec3(0.0f), glm::vec3 size = glm::vec3(1.0f));
    /// A copy has the same box and makes its own obstacle.
    NavObstacle(const NavObstacle& other);

    /// The object moves (or turns) this far before the carved box follows it.
    float moveThreshold = 0.1f;

    glm::vec3 Center() const { return center_; }
    glm::vec3 Size() const { return size_; }
    /// Each takes effect at once (at the next navigation query or step).
    void SetCenter(glm::vec3 center);
    void SetSize(glm::vec3 size);
    void SetBox(glm::vec3 center, glm::vec3 size);

    /// The world-axis box the mesh is carved with, from the object's current placement.
    NavBox WorldBox() const;
    /// The obstacle in NavService::Queries(); null while none exists.
    NavObstacleId Id() const { return id_; }
    /// Enabled, active and registered with a mesh.
    bool IsCarving() const;

    void OnCreated() override;
    void OnEnabled() override;
    void OnDisabled() override;
    void OnDestroyed() override;

private:
    friend class NavService;
    NavQueries& Queries() const;
    void Attach();
    void Detach(bool release);
    void Push();
    /// Before the navigation step: refit when the object moved past the threshold.
    void Follow();

    glm::vec3 center_;
    glm::vec3 size_;
    NavObstacleId id_;
    NavBox sent_;
};

}  // namespace engine

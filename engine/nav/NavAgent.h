#pragma once
// NavAgent: the component that walks its object over the engine's navigation mesh. It owns one
// agent of NavService::Queries(); while the component is enabled and its object active the agent
// walks, otherwise it rests. After each frame's navigation step the object is put where its
// agent stands on the mesh and turned toward the agent's velocity. An agent that is not on the
// mesh (dropped from above, carried) leaves its object alone, so physics or the rules move it;
// Warp puts it back on the mesh. An object moved sideways by someone else while its agent stands
// on the mesh takes the agent along at the next navigation step (a warp that keeps the
// destination).
//
//   NavAgent* agent = unit->Add<NavAgent>(NavAgentDesc{.speed = 4.0f});
//   agent->SetDestination(target);
//   if (agent->RemainingDistance() <= agent->StoppingDistance()) { ... }

#include <optional>

#include "engine/core/Component.h"
#include "engine/nav/NavTypes.h"

namespace engine {

class NavQueries;

class NavAgent final : public ComponentOf<NavAgent> {
public:
    explicit NavAgent(const NavAgentDesc& desc = {});
    /// A copy has the same settings and makes its own agent.
    NavAgent(const NavAgent& other);

    // --- how the object follows the agent -------------------------------------------------------
    /// The object stands this high above its agent's mesh point.
    float baseOffset = 0.0f;
    /// Degrees per second the object turns toward its velocity; 0 or less turns at once.
    float angularSpeed = 720.0f;
    bool updatePosition = true;
    bool updateRotation = true;

    // --- settings (kept while no agent exists; passed on to a live one) -------------------------
    const NavAgentDesc& Desc() const { return desc_; }
    void SetSpeed(float speed);
    float Speed() const { return desc_.speed; }
    void SetStoppingDistance(float distance);
    float StoppingDistance() const { return desc_.stoppingDistance; }

    // --- walking (false / neutral answers while disabled, inactive or without a mesh) -----------
    /// False when the agent is not on the mesh or the target has no mesh point near it.
    bool SetDestination(glm::vec3 target);
    /// The last accepted destination, until Stop, Warp or disabling drops it.
    std::optional<glm::vec3> Destination() const { return destination_; }
    /// Drops the destination; the agent slows to a halt where it is.
    bool Stop();
    /// Distance left along the path; 0 without a destination, infinity while a new path is still
    /// being planned.
    float RemainingDistance() const;
    /// Completeness of the current path (Invalid without a destination).
    NavPathStatus PathStatus() const;
    /// Completeness of a path from where the agent stands to `target` (Invalid off the mesh).
    NavPathStatus PathStatusTo(glm::vec3 target) const;
    bool HasCompletePathTo(glm::vec3 target) const {
        return PathStatusTo(target) == NavPathStatus::Complete;
    }
    /// Places the agent at the mesh point under `position` (less baseOffset), drops its
    /// destination and moves the object there when it landed on the mesh.
    bool Warp(glm::vec3 position);
    /// Active, enabled, and standing on the mesh.
    bool IsOnNavMesh() const;
    glm::vec3 Velocity() const;
    /// Where the agent stands (on the mesh: the object's position less baseOffset).
    glm::vec3 AgentPosition() const;
    /// The agent in NavService::Queries(); null while none exists.
    NavAgentId Id() const { return id_; }

    void OnCreated() override;
    void OnEnabled() override;
    void OnDisabled() override;
    void OnDestroyed() override;

private:
    friend class NavService;
    NavQueries& Queries() const;
    /// Makes the agent when it can (enabled, active, a mesh to stand on).
    void Attach();
    /// Removes the agent from the answerer (`release`) or just forgets a stale id.
    void Detach(bool release);
    /// After the navigation step: object follows the agent.
    void Follow(float dt);
    /// Puts the object where the agent stands, when it stands on the mesh.
    void PlaceObject(const NavQueries& queries);

    NavAgentDesc desc_;
    NavAgentId id_;
    std::optional<glm::vec3> destination_;
    std::optional<glm::vec3> placed_;  // where the object was last put, while on the mesh
};

}  // namespace engine

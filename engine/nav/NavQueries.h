#pragma once
// The navigation service as game rules and the component layer see it: sampling, path
// completeness, box obstacles and agents, all through generational ids. NavWorld answers it
// from the real mesh and crowd; FakeNavQueries answers it from scripted values in rule tests.
// Main thread only.

#include <optional>

#include "engine/nav/NavTypes.h"

namespace engine {

class NavQueries {
public:
    virtual ~NavQueries() = default;

    // --- mesh queries -------------------------------------------------------------------------
    /// The nearest mesh point in an area of `mask` within `maxDistance` of `position`, or nothing.
    virtual std::optional<NavHit> SamplePosition(glm::vec3 position, float maxDistance,
                                                 NavAreaMask mask = kNavAllAreas) const = 0;
    /// Completeness of the best path between two points.
    virtual NavPathStatus PathStatus(glm::vec3 from, glm::vec3 to,
                                     NavAreaMask mask = kNavAllAreas) const = 0;

    // --- obstacles (every call with a stale id does nothing and returns false) ---------------
    virtual NavObstacleId AddObstacle(const NavObstacleDesc& desc) = 0;
    /// Centre and full size, e.g. the bounds of an object's current mesh; the yaw stays.
    virtual bool SetObstacleBox(NavObstacleId id, glm::vec3 center, glm::vec3 size) = 0;
    virtual bool SetObstacleEnabled(NavObstacleId id, bool enabled) = 0;
    virtual bool RemoveObstacle(NavObstacleId id) = 0;

    // --- agents (every call with a stale id does nothing and returns false / a neutral value) -
    /// The agent starts enabled at the mesh point under `position` (off the mesh if none).
    virtual NavAgentId CreateAgent(const NavAgentDesc& desc, glm::vec3 position) = 0;
    virtual bool DestroyAgent(NavAgentId id) = 0;
    virtual bool IsAgentAlive(NavAgentId id) const = 0;

    /// False when the agent is disabled or off the mesh, or the target has no mesh point near it.
    virtual bool SetDestination(NavAgentId id, glm::vec3 target) = 0;
    /// Drops the destination; the agent slows to a halt where it is.
    virtual bool Stop(NavAgentId id) = 0;
    virtual bool SetSpeed(NavAgentId id, float speed) = 0;
    virtual float Speed(NavAgentId id) const = 0;
    virtual bool SetStoppingDistance(NavAgentId id, float distance) = 0;
    virtual float StoppingDistance(NavAgentId id) const = 0;
    /// Distance left along the current path; 0 without a destination, infinity while the path
    /// to a new destination is still being planned.
    virtual float RemainingDistance(NavAgentId id) const = 0;
    /// Completeness of the current path (Invalid without a destination).
    virtual NavPathStatus AgentPathStatus(NavAgentId id) const = 0;
    /// Completeness of a path from where the agent stands to `target` (Invalid off the mesh).
    virtual NavPathStatus PathStatusTo(NavAgentId id, glm::vec3 target) const = 0;
    /// Places the agent at the mesh point under `position` and drops its destination. A
    /// disabled agent only remembers the position.
    virtual bool Warp(NavAgentId id, glm::vec3 position) = 0;
    /// A disabled agent keeps its settings but leaves the crowd and forgets its destination.
    virtual bool SetEnabled(NavAgentId id, bool enabled) = 0;
    virtual bool IsEnabled(NavAgentId id) const = 0;
    /// Enabled and standing on the mesh.
    virtual bool IsOnNavMesh(NavAgentId id) const = 0;
    /// Where the owner should put its object this frame, and the agent's velocity (to face).
    virtual glm::vec3 Position(NavAgentId id) const = 0;
    virtual glm::vec3 Velocity(NavAgentId id) const = 0;
};

}  // namespace engine

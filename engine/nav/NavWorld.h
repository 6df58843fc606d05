#pragma once
// The navigation of one scene: a NavMesh baked when the scene is built plus a crowd of agents
// walking on it. The frame loop calls Step(dt) once per frame; each agent's owner then copies
// Position() onto its object and turns it along Velocity(). Obstacle changes take effect at the
// next query or Step, and agents whose mesh changed under them plan again. Positions,
// destinations and obstacle boxes that are not finite are refused with a warning (one such
// agent would freeze the crowd around it).

#include <memory>

#include "engine/nav/NavMesh.h"
#include "engine/nav/NavQueries.h"

namespace engine {

struct NavWorldStats {
    int agents = 0;        ///< alive agents
    int activeAgents = 0;  ///< enabled agents in the crowd
    int replans = 0;       ///< destinations planned again after a mesh change, since Build
};

class NavWorld final : public NavQueries {
public:
    /// `maxAgents` enabled agents can walk at once; more are refused with a warning.
    explicit NavWorld(int maxAgents = 256);
    ~NavWorld() override;
    NavWorld(const NavWorld&) = delete;
    NavWorld& operator=(const NavWorld&) = delete;

    /// Bakes the mesh and starts an empty crowd; every agent and obstacle id becomes stale.
    bool Build(const NavBuildInput& input, const NavBakeSettings& settings = {});
    const NavMesh& Mesh() const;
    NavMesh& Mesh();

    /// Advances every enabled agent by `dt` seconds.
    void Step(float dt);
    NavWorldStats Stats() const;

    /// A path between two points (see NavMesh::CalculatePath).
    NavPath CalculatePath(glm::vec3 from, glm::vec3 to, NavAreaMask mask = kNavAllAreas) const;
    /// The agent's current path from where it stands, for debugging and tests.
    NavPath AgentPath(NavAgentId id) const;
    /// True between SetDestination and the Step that finished planning the path.
    bool IsPathPending(NavAgentId id) const;

    std::optional<NavHit> SamplePosition(glm::vec3 position, float maxDistance,
                                         NavAreaMask mask = kNavAllAreas) const override;
    NavPathStatus PathStatus(glm::vec3 from, glm::vec3 to,
                             NavAreaMask mask = kNavAllAreas) const override;

    NavObstacleId AddObstacle(const NavObstacleDesc& desc) override;
    /// Keeps the obstacle's yaw.
    bool SetObstacleBox(NavObstacleId id, glm::vec3 center, glm::vec3 size) override;
    /// Sets the yaw too (radians about the up axis).
    bool SetObstacleBox(NavObstacleId id, glm::vec3 center, glm::vec3 size, float yaw);
    bool SetObstacleEnabled(NavObstacleId id, bool enabled) override;
    bool RemoveObstacle(NavObstacleId id) override;

    NavAgentId CreateAgent(const NavAgentDesc& desc, glm::vec3 position) override;
    bool DestroyAgent(NavAgentId id) override;
    bool IsAgentAlive(NavAgentId id) const override;
    bool SetDestination(NavAgentId id, glm::vec3 target) override;
    bool Stop(NavAgentId id) override;
    bool SetSpeed(NavAgentId id, float speed) override;
    float Speed(NavAgentId id) const override;
    bool SetStoppingDistance(NavAgentId id, float distance) override;
    float StoppingDistance(NavAgentId id) const override;
    float RemainingDistance(NavAgentId id) const override;
    NavPathStatus AgentPathStatus(NavAgentId id) const override;
    NavPathStatus PathStatusTo(NavAgentId id, glm::vec3 target) const override;
    bool Warp(NavAgentId id, glm::vec3 position) override;
    bool SetEnabled(NavAgentId id, bool enabled) override;
    bool IsEnabled(NavAgentId id) const override;
    bool IsOnNavMesh(NavAgentId id) const override;
    glm::vec3 Position(NavAgentId id) const override;
    glm::vec3 Velocity(NavAgentId id) const override;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine

#pragma once
// The navigation service for game-rule tests: no mesh, no crowd. Sampling answers from scripted
// walkable points, path completeness and remaining distances are whatever the test set, and every
// agent and obstacle call is recorded so the test can read what the rules asked for. Agents
// never move on their own; a test moves them with SetPosition or Warp.

#include <vector>

#include "engine/nav/NavQueries.h"

namespace engine {

class FakeNavQueries final : public NavQueries {
public:
    struct AgentRecord {
        NavAgentDesc desc;
        glm::vec3 position{0.0f};
        glm::vec3 velocity{0.0f};
        bool enabled = true;
        bool onNavMesh = true;  ///< scripted; IsOnNavMesh also needs enabled
        bool hasDestination = false;
        glm::vec3 destination{0.0f};
        std::vector<glm::vec3> destinations;  ///< every accepted SetDestination, in order
        int warps = 0;
        float remainingDistance = 0.0f;                      ///< scripted
        NavPathStatus pathStatus = NavPathStatus::Complete;  ///< scripted current-path answer
        std::optional<NavPathStatus> pathStatusTo;           ///< scripted PathStatusTo answer
    };
    struct ObstacleRecord {
        NavObstacleDesc desc;
        int boxChanges = 0;
    };

    // --- scripting ----------------------------------------------------------------------------
    /// SamplePosition answers the nearest of these points in the mask within the radius.
    void AddWalkablePoint(glm::vec3 point, int area = 0);
    void ClearWalkablePoints();
    /// The answer of PathStatus, and of PathStatusTo for agents without their own answer.
    void SetPathStatus(NavPathStatus status) { pathStatus_ = status; }
    /// False for a stale id.
    bool SetPathStatusTo(NavAgentId id, NavPathStatus status);
    bool SetAgentPathStatus(NavAgentId id, NavPathStatus status);
    bool SetRemainingDistance(NavAgentId id, float distance);
    bool SetOnNavMesh(NavAgentId id, bool onNavMesh);
    bool SetPosition(NavAgentId id, glm::vec3 position);
    bool SetVelocity(NavAgentId id, glm::vec3 velocity);

    // --- reading back -------------------------------------------------------------------------
    /// Null for a stale id.
    const AgentRecord* Agent(NavAgentId id) const;
    const ObstacleRecord* Obstacle(NavObstacleId id) const;
    int AgentCount() const;
    int ObstacleCount() const;

    // --- NavQueries ---------------------------------------------------------------------------
    std::optional<NavHit> SamplePosition(glm::vec3 position, float maxDistance,
                                         NavAreaMask mask = kNavAllAreas) const override;
    NavPathStatus PathStatus(glm::vec3 from, glm::vec3 to,
                             NavAreaMask mask = kNavAllAreas) const override;
    NavObstacleId AddObstacle(const NavObstacleDesc& desc) override;
    bool SetObstacleBox(NavObstacleId id, glm::vec3 center, glm::vec3 size) override;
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
    template <class Record>
    struct Slot {
        std::uint32_t generation = 1;
        bool alive = false;
        Record record;
    };
    template <class Record, class Id>
    static Record* Find(std::vector<Slot<Record>>& slots, Id id);
    AgentRecord* Edit(NavAgentId id);

    struct Point {
        glm::vec3 position;
        int area;
    };
    std::vector<Point> points_;
    NavPathStatus pathStatus_ = NavPathStatus::Complete;
    std::vector<Slot<AgentRecord>> agents_;
    std::vector<Slot<ObstacleRecord>> obstacles_;
};

}  // namespace engine

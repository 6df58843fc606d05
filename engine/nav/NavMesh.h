#pragma once
// The navigation mesh of one scene: baked from the scene's walkable geometry when the scene is
// built, kept as a tile cache so box obstacles can be added, moved, resized, switched and removed
// at run time. Answers nearest-point sampling and path queries. NavWorld owns one and drives its
// agents over it; nothing else needs Recast/Detour.

#include <cstdint>
#include <memory>
#include <optional>

#include "engine/nav/NavTypes.h"

class dtNavMesh;

namespace engine {

class NavMesh {
public:
    NavMesh();
    ~NavMesh();
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    /// Bakes the mesh, replacing any previous one; every obstacle id becomes stale. Returns false
    /// (with a warning) when the input has neither triangles nor boxes, or the bake fails; the mesh
    /// is then empty and every query answers "nothing".
    bool Build(const NavBuildInput& input, const NavBakeSettings& settings = {});
    bool IsBuilt() const;
    const NavBakeSettings& Settings() const;

    /// The mesh point nearest to `position` in an area of `mask`, if one lies within
    /// `maxDistance`. Mesh heights are quantised to the bake's cell height, so a vertical gap of
    /// up to one cell height is not counted in the distance.
    std::optional<NavHit> SamplePosition(glm::vec3 position, float maxDistance,
                                         NavAreaMask mask = kNavAllAreas) const;

    /// A path over areas of `mask`. Complete when it reaches the target's mesh point; Partial when
    /// it ends at the reachable point closest to it; Invalid (no corners) when the start or the
    /// target has no mesh point within the agent query box.
    NavPath CalculatePath(glm::vec3 from, glm::vec3 to, NavAreaMask mask = kNavAllAreas) const;
    /// CalculatePath's status alone, without its corners; it allocates nothing (the search
    /// buffer is made with the mesh).
    NavPathStatus PathStatus(glm::vec3 from, glm::vec3 to, NavAreaMask mask = kNavAllAreas) const;

    /// Returns a null id (with a warning) when the mesh is not built or the obstacle table is full.
    NavObstacleId AddObstacle(const NavObstacleDesc& desc);
    /// Moves and resizes a live obstacle (size is the full extent), keeping its yaw. False for a
    /// stale id or a box that is not finite.
    bool SetObstacleBox(NavObstacleId id, glm::vec3 center, glm::vec3 size);
    /// The same, turning it to `yaw` (radians about the up axis).
    bool SetObstacleBox(NavObstacleId id, glm::vec3 center, glm::vec3 size, float yaw);
    /// A switched-off obstacle keeps its id and box but carves nothing. False for a stale id.
    bool SetObstacleEnabled(NavObstacleId id, bool enabled);
    bool RemoveObstacle(NavObstacleId id);
    bool IsObstacleAlive(NavObstacleId id) const;
    std::optional<NavObstacleDesc> Obstacle(NavObstacleId id) const;
    int ObstacleCount() const;

    /// Rebuilds every tile touched by obstacle changes since the last call. Queries and
    /// NavWorld::Step call it first, so callers never see a half-updated mesh. Returns the number
    /// of tiles rebuilt.
    int Flush() const;
    /// Grows by one whenever Flush rebuilt at least one tile (paths planned earlier may be stale).
    std::uint64_t Revision() const;

    int TileCount() const;
    int PolyCount() const;

    /// The Detour mesh, for NavWorld's crowd; null when not built.
    dtNavMesh* DetourMesh() const;

    /// The half extents of the box searched for the mesh point under an agent or a target.
    glm::vec3 QueryExtents() const;

private:
    NavPathStatus FindCorridor(glm::vec3 from, glm::vec3 to, NavAreaMask mask, float* start,
                               float* end, int& count) const;

    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine

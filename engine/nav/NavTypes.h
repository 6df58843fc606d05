#pragma once
// Plain values shared by the navigation layer and its callers: generational ids for agents and
// obstacles, area masks, path completeness, and the description structs (with their defaults)
// from which meshes, obstacles and agents are made. No Recast/Detour type leaks through here.

#include <cstddef>
#include <cstdint>
#include <glm/geometric.hpp>
#include <glm/vec3.hpp>
#include <limits>
#include <vector>

namespace engine {

/// An id with a generation: the slot it names may be reused, but then the generation differs,
/// so a stale id is detected and refused instead of reaching the new occupant.
/// A default-constructed id (generation 0) names nothing.
template <class Tag>
struct NavId {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;

    bool IsNull() const { return generation == 0; }
    explicit operator bool() const { return generation != 0; }
    bool operator==(const NavId&) const = default;
};

struct NavAgentTag;
struct NavObstacleTag;
using NavAgentId = NavId<NavAgentTag>;
using NavObstacleId = NavId<NavObstacleTag>;

/// Bit i stands for area i (0..15). Area 0 is plain walkable ground.
using NavAreaMask = std::uint32_t;
inline constexpr NavAreaMask kNavAllAreas = 0xFFFFFFFFu;
inline constexpr NavAreaMask kNavWalkableArea = 1u << 0;
inline constexpr int kNavMaxAreas = 16;

enum class NavPathStatus : std::uint8_t {
    Complete,  ///< the path reaches the target
    Partial,   ///< the path ends at the reachable point closest to the target
    Invalid,   ///< no path: the start (or the target) is not on the mesh
};

/// Result of sampling the mesh: the nearest mesh point and the area it lies in.
struct NavHit {
    glm::vec3 position{0.0f};
    int area = 0;
    float distance = 0.0f;
};

struct NavPath {
    NavPathStatus status = NavPathStatus::Invalid;
    std::vector<glm::vec3> corners;  ///< start, turning points, end; empty when Invalid

    /// Sum of the corner-to-corner segment lengths.
    float Length() const {
        float length = 0.0f;
        for (std::size_t i = 1; i < corners.size(); ++i)
            length += glm::distance(corners[i - 1], corners[i]);
        return length;
    }
};

/// A solid axis-aligned box of the scene (a building, a crate). Its sides block walking; its top
/// is walkable like any other upward surface.
struct NavBox {
    glm::vec3 center{0.0f};
    glm::vec3 size{1.0f};  ///< full extent
};

/// The walkable geometry of a scene: a triangle soup (counter-clockwise seen from above is not
/// required; upward-facing triangles within the slope limit become walkable) plus solid boxes.
struct NavBuildInput {
    std::vector<glm::vec3> vertices;
    std::vector<std::uint32_t> indices;       ///< three per triangle
    std::vector<std::uint8_t> triangleAreas;  ///< per triangle, 0..15; empty means all area 0
    std::vector<NavBox> boxes;
};

/// Bake settings; the defaults suit human-sized agents on a city scale.
struct NavBakeSettings {
    float cellSize = 0.3f;
    float cellHeight = 0.2f;
    float agentHeight = 2.0f;
    float agentRadius = 0.5f;
    float agentMaxClimb = 0.9f;
    float agentMaxSlope = 45.0f;  ///< degrees
    int tileSize = 48;            ///< cells per tile side
    int maxLayersPerTile = 8;     ///< walkable floors stacked over one tile
    int maxObstacles = 1024;
    float regionMinSize = 8.0f;
    float regionMergeSize = 20.0f;
    float edgeMaxLength = 12.0f;
    float edgeMaxError = 1.3f;
    int vertsPerPoly = 6;
};

/// A run-time box obstacle: carves its footprint (grown by the bake's agent radius) out of the
/// mesh wherever the box overlaps a walkable surface.
struct NavObstacleDesc {
    glm::vec3 center{0.0f};
    glm::vec3 size{1.0f};  ///< full extent
    float yaw = 0.0f;      ///< rotation about the up axis, radians
    bool enabled = true;
};

struct NavAgentDesc {
    float radius = 0.5f;
    float height = 2.0f;
    float speed = 3.5f;
    float acceleration = 8.0f;
    float stoppingDistance = 0.0f;
    NavAreaMask areaMask = kNavAllAreas;
    bool avoidOthers = true;
};

inline constexpr float kNavInfinity = std::numeric_limits<float>::infinity();

}  // namespace engine

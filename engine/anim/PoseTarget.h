#pragma once
// What a clip animates: a set of named child nodes, each with a local position, rotation and
// scale. The animator and the clip players read and write nodes only through this interface, so
// the object model's transforms (or PoseNodes in tests) plug in behind it.

#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <string_view>

namespace engine {

struct NodePose {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 scale{1.0f};

    bool operator==(const NodePose&) const = default;
};

/// The parts of a node pose a clip can drive, as bits.
enum AnimChannel : std::uint8_t {
    kChannelPosition = 1 << 0,
    kChannelRotation = 1 << 1,
    kChannelScale = 1 << 2,
};

class PoseTarget {
public:
    virtual ~PoseTarget() = default;
    /// Index of the child node with this name, or -1. Indices stay valid while the target lives.
    virtual int FindNode(std::string_view name) const = 0;
    virtual int NodeCount() const = 0;
    virtual NodePose GetNode(int index) const = 0;
    virtual void SetNode(int index, const NodePose& pose) = 0;
};

}  // namespace engine

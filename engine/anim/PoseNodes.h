#pragma once
// A free-standing PoseTarget: named nodes with their local poses in a flat list. Used by tests
// and by anything that wants an animated pose without a scene object (the component layer copies
// it onto child transforms, or implements PoseTarget over them directly).

#include <string>
#include <vector>

#include "engine/anim/PoseTarget.h"

namespace engine {

class PoseNodes final : public PoseTarget {
public:
    PoseNodes() = default;
    /// Nodes named in order, each at the identity pose.
    explicit PoseNodes(const std::vector<std::string>& names);

    /// Adds a node (or returns the existing one of that name).
    int AddNode(std::string name, const NodePose& pose = {});
    const NodePose& Node(std::string_view name) const;  ///< the identity pose for an unknown name
    NodePose& EditNode(std::string_view name);          ///< adds the node when missing

    int FindNode(std::string_view name) const override;
    int NodeCount() const override { return static_cast<int>(nodes_.size()); }
    NodePose GetNode(int index) const override;
    void SetNode(int index, const NodePose& pose) override;

private:
    struct Entry {
        std::string name;
        NodePose pose;
    };
    std::vector<Entry> nodes_;
};

}  // namespace engine

/*
 * Keeps named poses in a vector whose positions are the node indices. Nodes are only appended, so
 * an index stays valid, while a reference to a pose may not survive the next addition.
 */
#include "engine/anim/PoseNodes.h"

namespace engine {

PoseNodes::PoseNodes(const std::vector<std::string>& names) {
    for (const std::string& name : names)
        AddNode(name);
}

// For a name already present the given pose is ignored and the stored one stays.
int PoseNodes::AddNode(std::string name, const NodePose& pose) {
    const int existing = FindNode(name);
    if (existing >= 0) return existing;
    nodes_.push_back({std::move(name), pose});
    return static_cast<int>(nodes_.size()) - 1;
}

const NodePose& PoseNodes::Node(std::string_view name) const {
    // Static, so the returned reference outlives the call.
    static const NodePose identity{};
    const int i = FindNode(name);
    return i >= 0 ? nodes_[static_cast<std::size_t>(i)].pose : identity;
}

NodePose& PoseNodes::EditNode(std::string_view name) {
    return nodes_[static_cast<std::size_t>(AddNode(std::string(name)))].pose;
}

int PoseNodes::FindNode(std::string_view name) const {
    for (std::size_t i = 0; i < nodes_.size(); ++i) {
        if (nodes_[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

NodePose PoseNodes::GetNode(int index) const {
    // An index of -1 from FindNode is accepted and yields the identity pose.
    if (index < 0 || index >= NodeCount()) return {};
    return nodes_[static_cast<std::size_t>(index)].pose;
}

void PoseNodes::SetNode(int index, const NodePose& pose) {
    if (index < 0 || index >= NodeCount()) return;
    nodes_[static_cast<std::size_t>(index)].pose = pose;
}

}  // namespace engine

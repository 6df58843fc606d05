/*
 * Flattens an object tree into nodes_, whose indices serve as node numbers for finding, reading
 * and writing local transforms. Collect walks depth first, each parent before its children, and
 * can run again to append what is new. Nodes hold handles that are resolved on each access, so an
 * object that is gone leaves its slot in place and the other indices do not shift.
 */
#include "engine/anim/ChildPoseTarget.h"

#include <algorithm>

#include "engine/core/GameObject.h"

namespace engine {

void ChildPoseTarget::Collect(const GameObject& root) {
    collected_ = true;
    Visit(root, std::string());
}

void ChildPoseTarget::Clear() {
    nodes_.clear();
    collected_ = false;
}

void ChildPoseTarget::Visit(const GameObject& object, const std::string& path) {
    const ObjectRef handle = object.Handle();
    const bool known = std::any_of(nodes_.begin(), nodes_.end(),
                                   [&](const Node& n) { return n.object == handle; });
    // A known object keeps its old entry, path included, even if it was renamed since; its
    // children are still visited below, so new descendants under it are found.
    if (!known) nodes_.push_back({path, path.empty() ? std::string() : object.Name(), handle});
    for (const GameObject* child : object.Children()) {
        if (child->IsAlive())
            Visit(*child, path.empty() ? child->Name() : path + "/" + child->Name());
    }
}

int ChildPoseTarget::FindNode(std::string_view name) const {
    for (std::size_t i = 0; i < nodes_.size(); ++i) {
        if (nodes_[i].path == name) return static_cast<int>(i);
    }
    // The empty name is the root's path and was tried above; a name with a slash can only be a
    // path, so own names are not searched for it.
    if (name.empty() || name.find('/') != std::string_view::npos) return -1;
    for (std::size_t i = 0; i < nodes_.size(); ++i) {
        if (nodes_[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

NodePose ChildPoseTarget::GetNode(int index) const {
    if (index < 0 || index >= NodeCount()) return {};
    const GameObject* object = nodes_[static_cast<std::size_t>(index)].object.Get();
    if (object == nullptr) return {};
    return {object->LocalPosition(), object->LocalRotation(), object->LocalScale()};
}

void ChildPoseTarget::SetNode(int index, const NodePose& pose) {
    if (index < 0 || index >= NodeCount()) return;
    GameObject* object = nodes_[static_cast<std::size_t>(index)].object.Get();
    if (object == nullptr) return;
    object->SetLocalPosition(pose.position);
    object->SetLocalRotation(pose.rotation);
    object->SetLocalScale(pose.scale);
}

std::string_view ChildPoseTarget::NodePath(int index) const {
    if (index < 0 || index >= NodeCount()) return {};
    return nodes_[static_cast<std::size_t>(index)].path;
}

}  // namespace engine

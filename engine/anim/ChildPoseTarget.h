#pragma once
// ChildPoseTarget: the PoseTarget of a scene object's tree, so clips move the child nodes of a
// figure built from parts. Nodes are the root and every descendant, named by their path below
// the root ("Body/Arm_L"; the root itself is ""); a clip may also name a node by its own name
// alone, which finds the first such node depth first. Poses are local transforms. The animator
// and clip player components collect the nodes before their first update.

#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/PoseTarget.h"
#include "engine/core/Handle.h"

namespace engine {

class GameObject;

class ChildPoseTarget final : public PoseTarget {
public:
    /// Lists `root` and its descendants (inactive ones too). Nodes listed before keep their
    /// indices; new descendants are appended, so bindings made earlier stay right.
    void Collect(const GameObject& root);
    bool IsCollected() const { return collected_; }
    /// Forgets every node.
    void Clear();

    /// Exact path first, then the first node whose own name is `name`; -1 when neither.
    int FindNode(std::string_view name) const override;
    int NodeCount() const override { return static_cast<int>(nodes_.size()); }
    /// The identity pose for a node whose object is gone (or an index out of range).
    NodePose GetNode(int index) const override;
    /// Does nothing for a node whose object is gone.
    void SetNode(int index, const NodePose& pose) override;

    /// Path of a node below the root; empty for the root or an index out of range.
    std::string_view NodePath(int index) const;

private:
    struct Node {
        std::string path;
        std::string name;
        ObjectRef object;
    };
    void Visit(const GameObject& object, const std::string& path);

    std::vector<Node> nodes_;
    bool collected_ = false;
};

}  // namespace engine

#pragma once
// One animation: key-framed curves that move named child nodes (linear interpolation between
// keys, held flat outside them), or a procedural callback that writes the nodes itself, plus
// events at clip times that call a named handler. Clips are shared, immutable assets once
// built; Animator and ClipPlayer instances play them against a PoseTarget.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/anim/PoseTarget.h"

namespace engine {

/// An event raised when playback passes `time`: calls the owner's handler named `function`,
/// with `intArg` when the handler takes an int.
struct AnimEvent {
    float time = 0.0f;
    std::string function;
    std::optional<int> intArg;
};

/// Called for every event playback passes. The owner maps the name onto its handler.
using AnimEventDispatch = std::function<void(const AnimEvent& event)>;

/// Per-node result of sampling: the pose and which of its channels were written.
struct PoseBuffer {
    std::vector<NodePose> poses;
    std::vector<std::uint8_t> written;  ///< AnimChannel bits per node

    void Reset(int nodeCount);
    void Write(int node, std::uint8_t channels, const NodePose& pose);
};

/// What a procedural clip's callback writes through; names resolve against the played target.
class ClipPoseWriter {
public:
    ClipPoseWriter(const PoseTarget& target, PoseBuffer& out) : target_(target), out_(out) {}
    /// Each returns false for a node name the target does not have.
    bool SetPosition(std::string_view node, glm::vec3 position);
    bool SetRotation(std::string_view node, glm::quat rotation);
    bool SetScale(std::string_view node, glm::vec3 scale);
    /// The node's pose before this frame's animation (its rest pose), to animate relative to it.
    NodePose Rest(std::string_view node) const;

private:
    const PoseTarget& target_;
    PoseBuffer& out_;
};

class AnimationClip {
public:
    using Procedure = std::function<void(float time, ClipPoseWriter& writer)>;

    template <class T>
    struct Key {
        float time;
        T value;
    };

    AnimationClip(std::string name, float length, bool loop);

    const std::string& Name() const { return name_; }
    float Length() const { return length_; }
    bool Loops() const { return loop_; }

    /// Keys must come in increasing time order.
    AnimationClip& AddPositionKeys(std::string node, std::vector<Key<glm::vec3>> keys);
    AnimationClip& AddRotationKeys(std::string node, std::vector<Key<glm::quat>> keys);
    AnimationClip& AddScaleKeys(std::string node, std::vector<Key<glm::vec3>> keys);
    /// Replaces the curves: the callback writes the pose at each sampled time.
    AnimationClip& SetProcedure(Procedure procedure);
    AnimationClip& AddEvent(float time, std::string function, std::optional<int> intArg = {});
    const std::vector<AnimEvent>& Events() const { return events_; }

    /// Node index per curve for one target (-1 where the target lacks the node).
    std::vector<int> Bind(const PoseTarget& target) const;
    /// Writes the pose at clip time `time` (clamped to [0, length]) into `out`.
    void Sample(float time, const std::vector<int>& binding, const PoseTarget& target,
                PoseBuffer& out) const;

    /// Calls `dispatch` for the events of one forward pass segment: times in [from, to), or in
    /// [from, length] when `passEnds` (the clip's end or a loop's wrap is reached in it).
    void DispatchEvents(float from, float to, bool passEnds,
                        const AnimEventDispatch& dispatch) const;

private:
    struct Curve {
        std::string node;
        AnimChannel channel;
        std::vector<float> times;
        std::vector<glm::vec3> vectors;  // position or scale
        std::vector<glm::quat> rotations;
    };

    std::string name_;
    float length_;
    bool loop_;
    std::vector<Curve> curves_;
    Procedure procedure_;
    std::vector<AnimEvent> events_;  // sorted by time
};

/// Where a playing clip stands: its time in the current pass, how many passes are done, and
/// whether a non-looping clip has reached its end. Advance fires the events passed over.
struct ClipCursor {
    float time = 0.0f;
    int passes = 0;  ///< completed passes of a looping clip
    bool finished = false;

    /// Normalised time: passes + time / length; grows past 1 for loops, stops at 1 otherwise.
    float Normalized(const AnimationClip* clip) const;
    /// Moves forward by `delta` seconds of clip time (negative is treated as 0), raising each
    /// event passed exactly once per pass.
    void Advance(const AnimationClip* clip, float delta, const AnimEventDispatch& dispatch);
    /// Jumps to the clip's end, raising the events left in this pass; loops wrap to their start.
    void Finish(const AnimationClip* clip, const AnimEventDispatch& dispatch);
};

}  // namespace engine

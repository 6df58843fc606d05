/*
 * Holds clip data, samples it into poses and steps a playback cursor that raises timed events.
 * Bind turns curve node names into indices once, and Sample then uses those indices to write the
 * curves' values into a PoseBuffer, or hands over to a procedure that writes through
 * ClipPoseWriter. Playback position lives in ClipCursor, not in the clip, whose sampling and event
 * methods are const. Advance and Finish cut each step at the clip's end and call DispatchEvents
 * for every piece, so a clip's events must be added before it plays.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>
#include <cmath>
#include <glm/common.hpp>

namespace engine {

namespace {

// A clip without length still has a time base, so exit times and cursors stay finite.
float SafeLength(const AnimationClip* clip) {
    return clip && clip->Length() > 0.0f ? clip->Length() : 1.0f;
}

// Index of the last key at or before t, and the blend factor towards the next key.
std::pair<std::size_t, float> Locate(const std::vector<float>& times, float t) {
    // Times must ascend, since nothing here sorts them. Before the first key its value holds, and
    // after the last key that one does.
    if (times.size() < 2 || t <= times.front()) return {0, 0.0f};
    if (t >= times.back()) return {times.size() - 1, 0.0f};
    const auto it = std::upper_bound(times.begin(), times.end(), t);
    // With times 0, 1, 3 and t = 2, upper_bound finds index 2, so i is 1 and the factor is (2 - 1)
    // / 2 = 0.5. A factor above 0 therefore guarantees that key i + 1 exists, which Sample relies
    // on.
    const std::size_t i = static_cast<std::size_t>(it - times.begin()) - 1;
    const float span = times[i + 1] - times[i];
    return {i, span > 0.0f ? (t - times[i]) / span : 0.0f};
}

}  // namespace

void PoseBuffer::Reset(int nodeCount) {
    const std::size_t n = static_cast<std::size_t>(std::max(0, nodeCount));
    poses.assign(n, NodePose{});
    written.assign(n, 0);
}

void PoseBuffer::Write(int node, std::uint8_t channels, const NodePose& pose) {
    // Names that were not found arrive here as negative indices and are dropped.
    if (node < 0 || static_cast<std::size_t>(node) >= poses.size()) return;
    NodePose& p = poses[static_cast<std::size_t>(node)];
    if (channels & kChannelPosition) p.position = pose.position;
    if (channels & kChannelRotation) p.rotation = pose.rotation;
    if (channels & kChannelScale) p.scale = pose.scale;
    // Bits accumulate until Reset, so curves for different channels of one node add up instead of
    // replacing each other.
    written[static_cast<std::size_t>(node)] |= channels;
}

bool ClipPoseWriter::SetPosition(std::string_view node, glm::vec3 position) {
    const int i = target_.FindNode(node);
    NodePose p;
    p.position = position;
    // Only the channel named in the mask is copied, so the default values in the rest of p never
    // reach the buffer.
    out_.Write(i, kChannelPosition, p);
    return i >= 0;
}

bool ClipPoseWriter::SetRotation(std::string_view node, glm::quat rotation) {
    const int i = target_.FindNode(node);
    NodePose p;
    p.rotation = rotation;
    out_.Write(i, kChannelRotation, p);
    return i >= 0;
}

bool ClipPoseWriter::SetScale(std::string_view node, glm::vec3 scale) {
    const int i = target_.FindNode(node);
    NodePose p;
    p.scale = scale;
    out_.Write(i, kChannelScale, p);
    return i >= 0;
}

NodePose ClipPoseWriter::Rest(std::string_view node) const {
    return target_.GetNode(target_.FindNode(node));
}

AnimationClip::AnimationClip(std::string name, float length, bool loop)
    : name_(std::move(name)), length_(std::max(0.0f, length)), loop_(loop) {
}

AnimationClip& AnimationClip::AddPositionKeys(std::string node, std::vector<Key<glm::vec3>> keys) {
    Curve c{std::move(node), kChannelPosition, {}, {}, {}};
    for (const auto& k : keys) {
        c.times.push_back(k.time);
        c.vectors.push_back(k.value);
    }
    // A curve without keys is never stored, so Sample can read key 0 unchecked.
    if (!c.times.empty()) curves_.push_back(std::move(c));
    return *this;
}

AnimationClip& AnimationClip::AddRotationKeys(std::string node, std::vector<Key<glm::quat>> keys) {
    Curve c{std::move(node), kChannelRotation, {}, {}, {}};
    for (const auto& k : keys) {
        c.times.push_back(k.time);
        // slerp expects unit quaternions, so they are normalized once here rather than at every
        // sample.
        c.rotations.push_back(glm::normalize(k.value));
    }
    if (!c.times.empty()) curves_.push_back(std::move(c));
    return *this;
}

AnimationClip& AnimationClip::AddScaleKeys(std::string node, std::vector<Key<glm::vec3>> keys) {
    Curve c{std::move(node), kChannelScale, {}, {}, {}};
    for (const auto& k : keys) {
        c.times.push_back(k.time);
        c.vectors.push_back(k.value);
    }
    if (!c.times.empty()) curves_.push_back(std::move(c));
    return *this;
}

AnimationClip& AnimationClip::SetProcedure(Procedure procedure) {
    procedure_ = std::move(procedure);
    // Sample ignores curves once a procedure is set.
    curves_.clear();
    return *this;
}

AnimationClip& AnimationClip::AddEvent(float time, std::string function,
                                       std::optional<int> intArg) {
    AnimEvent e{std::clamp(time, 0.0f, length_), std::move(function), intArg};
    // Keeps events sorted by time, and upper_bound places an equal time after those already there,
    // so ties fire in the order they were added.
    const auto at = std::upper_bound(events_.begin(), events_.end(), e.time,
                                     [](float t, const AnimEvent& x) { return t < x.time; });
    events_.insert(at, std::move(e));
    return *this;
}

// The result runs parallel to curves_, with a negative entry for a node the target lacks. Bind
// again after adding curves, as Sample skips those beyond the binding's end.
std::vector<int> AnimationClip::Bind(const PoseTarget& target) const {
    std::vector<int> binding;
    binding.reserve(curves_.size());
    for (const Curve& c : curves_)
        binding.push_back(target.FindNode(c.node));
    return binding;
}

void AnimationClip::Sample(float time, const std::vector<int>& binding, const PoseTarget& target,
                           PoseBuffer& out) const {
    const float t = std::clamp(time, 0.0f, length_);
    if (procedure_) {
        ClipPoseWriter writer(target, out);
        procedure_(t, writer);
        return;
    }
    for (std::size_t i = 0; i < curves_.size() && i < binding.size(); ++i) {
        if (binding[i] < 0) continue;
        const Curve& c = curves_[i];
        const auto [k, f] = Locate(c.times, t);
        NodePose p;
        if (c.channel == kChannelRotation) {
            const glm::quat& a = c.rotations[k];
            p.rotation = f > 0.0f ? glm::slerp(a, c.rotations[k + 1], f) : a;
        } else {
            const glm::vec3& a = c.vectors[k];
            const glm::vec3 v = f > 0.0f ? glm::mix(a, c.vectors[k + 1], f) : a;
            (c.channel == kChannelPosition ? p.position : p.scale) = v;
        }
        out.Write(binding[i], c.channel, p);
    }
}

void AnimationClip::DispatchEvents(float from, float to, bool passEnds,
                                   const AnimEventDispatch& dispatch) const {
    if (!dispatch) return;
    for (const AnimEvent& e : events_) {
        // The end is excluded because the next step starts there: with steps 0 to 0.5 and 0.5 to
        // 1, an event at 0.5 fires only in the second. With passEnds, `to` is ignored and events
        // at the very end fire too.
        const bool inside = passEnds ? (e.time >= from) : (e.time >= from && e.time < to);
        if (inside) dispatch(e);
    }
}

float ClipCursor::Normalized(const AnimationClip* clip) const {
    // After 2 full passes, at 0.5 in a clip of length 2, this gives 2.25.
    return static_cast<float>(passes) + time / SafeLength(clip);
}

void ClipCursor::Advance(const AnimationClip* clip, float delta,
                         const AnimEventDispatch& dispatch) {
    // Written as a negation so that a NaN delta is rejected too.
    if (finished || !(delta > 0.0f)) return;
    const float length = SafeLength(clip);
    const bool loops = clip && clip->Loops();
    float left = delta;
    // Walk pass by pass so a long step over several loops still raises each event once per pass.
    while (left > 0.0f && !finished) {
        const float end = time + left;
        if (end < length) {
            if (clip) clip->DispatchEvents(time, end, false, dispatch);
            time = end;
            return;
        }
        if (clip) clip->DispatchEvents(time, length, true, dispatch);
        // For a looping clip of length 2 at time 1.5, a delta of 3 leaves 2.5 after the first wrap
        // and 0.5 after the second, ending at time 0.5 with passes up by 2.
        left = end - length;
        if (!loops) {
            time = length;
            finished = true;
            return;
        }
        time = 0.0f;
        ++passes;
        // A zero-length remainder after a wrap raises nothing more this step; events at time 0
        // of the new pass are raised by the next step that moves past them.
        if (left <= 0.0f) return;
    }
}

// Raises what remains of the current pass. A looping clip then stands at the start of its next
// pass and is not finished, so another call raises a whole further pass; otherwise repeated calls
// do nothing.
void ClipCursor::Finish(const AnimationClip* clip, const AnimEventDispatch& dispatch) {
    if (finished) return;
    const float length = SafeLength(clip);
    if (clip) clip->DispatchEvents(time, length, true, dispatch);
    if (clip && clip->Loops()) {
        time = 0.0f;
        ++passes;
    } else {
        time = length;
        finished = true;
    }
}

}  // namespace engine

/*
 * Moves one shared cursor through the current clip, samples the clip there and writes the result
 * onto the target's nodes. Play rewinds the cursor, Update advances it and writes the pose, and
 * FinishClip jumps it to the end but leaves the writing to the next Update. Both gather events
 * while the cursor moves and dispatch them last.
 */
#include "engine/anim/ClipPlayer.h"

#include <string>

#include "engine/base/Log.h"

namespace engine {

ClipPlayer::ClipPlayer(std::vector<std::shared_ptr<const AnimationClip>> clips) {
    for (auto& clip : clips)
        AddClip(std::move(clip));
}

int ClipPlayer::AddClip(std::shared_ptr<const AnimationClip> clip) {
    clips_.push_back(std::move(clip));
    return ClipCount() - 1;
}

int ClipPlayer::FindClip(std::string_view name) const {
    for (std::size_t i = 0; i < clips_.size(); ++i) {
        // A null clip keeps its slot and is skipped here; of two clips with the same name, the
        // lower index wins.
        if (clips_[i] && clips_[i]->Name() == name) return static_cast<int>(i);
    }
    return -1;
}

bool ClipPlayer::Play(int index) {
    if (index < 0 || index >= ClipCount() || !clips_[static_cast<std::size_t>(index)]) {
        Log::Warning("Clip not found: " + std::to_string(index));
        return false;
    }
    current_ = index;
    cursor_ = {};
    playing_ = true;
    // Drops a pose still owed after FinishClip, as current_ and the cursor now belong to the new
    // start.
    poseDue_ = false;
    return true;
}

bool ClipPlayer::Play(std::string_view name) {
    const int index = FindClip(name);
    if (index < 0) {
        Log::Warning("Clip not found: " + std::string(name));
        return false;
    }
    return Play(index);
}

bool ClipPlayer::IsPlaying(std::string_view name) const {
    return playing_ && PlayingClip() == name;
}

std::string_view ClipPlayer::PlayingClip() const {
    if (!playing_ || current_ < 0) return {};
    return clips_[static_cast<std::size_t>(current_)]->Name();
}

void ClipPlayer::Stop() {
    playing_ = false;
    poseDue_ = false;
}

void ClipPlayer::Update(float dt, PoseTarget& target) {
    if ((!playing_ && !poseDue_) || current_ < 0) return;
    const AnimationClip& clip = *clips_[static_cast<std::size_t>(current_)];
    std::vector<AnimEvent> events;
    if (playing_) {
        cursor_.Advance(&clip, dt * speed_, [&events](const AnimEvent& e) { events.push_back(e); });
    }
    const int nodes = target.NodeCount();
    // A changed node count discards the bindings of all clips; each is bound again when next
    // sampled.
    if (nodes != boundNodes_) {
        bindings_.clear();
        boundNodes_ = nodes;
    }
    auto it = bindings_.find(&clip);
    if (it == bindings_.end()) it = bindings_.emplace(&clip, clip.Bind(target)).first;
    buffer_.Reset(nodes);
    clip.Sample(cursor_.time, it->second, target, buffer_);
    for (int n = 0; n < nodes; ++n) {
        const std::uint8_t w = buffer_.written[static_cast<std::size_t>(n)];
        if (!w) continue;
        // Starting from the node's current pose keeps the channels the clip did not write: with
        // only kChannelRotation set, position and scale go back unchanged.
        NodePose p = target.GetNode(n);
        const NodePose& s = buffer_.poses[static_cast<std::size_t>(n)];
        if (w & kChannelPosition) p.position = s.position;
        if (w & kChannelRotation) p.rotation = s.rotation;
        if (w & kChannelScale) p.scale = s.scale;
        target.SetNode(n, p);
    }
    poseDue_ = false;
    if (cursor_.finished) playing_ = false;
    // Comes last so that a handler may call Play or Stop: nothing after it in this Update
    // overwrites the new state.
    Dispatch(events);
}

void ClipPlayer::FinishClip() {
    if (!playing_ || current_ < 0) return;
    std::vector<AnimEvent> events;
    cursor_.Finish(clips_[static_cast<std::size_t>(current_)].get(),
                   [&events](const AnimEvent& e) { events.push_back(e); });
    if (cursor_.finished) {
        playing_ = false;
        poseDue_ = true;
    }
    Dispatch(events);
}

void ClipPlayer::Dispatch(std::vector<AnimEvent>& events) {
    if (!dispatch_) return;
    for (const AnimEvent& e : events)
        dispatch_(e);
}

}  // namespace engine

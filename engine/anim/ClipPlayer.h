#pragma once
// A named list of clips of which one plays at a time on a PoseTarget: doors, capsules, camera
// intros, countdowns. Play by index or by name restarts the clip; a non-looping clip stops by
// itself after showing its last pose. Events go to the owner's dispatch callback at the end of
// each Update. Tests can finish the playing clip at once.

#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/anim/AnimationClip.h"

namespace engine {

class ClipPlayer {
public:
    explicit ClipPlayer(std::vector<std::shared_ptr<const AnimationClip>> clips = {});

    /// Returns the clip's index.
    int AddClip(std::shared_ptr<const AnimationClip> clip);
    int ClipCount() const { return static_cast<int>(clips_.size()); }
    /// Null for an index out of range.
    std::shared_ptr<const AnimationClip> Clip(int index) const {
        return index >= 0 && index < ClipCount() ? clips_[static_cast<std::size_t>(index)]
                                                 : nullptr;
    }
    /// -1 for an unknown name.
    int FindClip(std::string_view name) const;

    /// Start (or restart) a clip from its beginning. False, with a warning, when there is no
    /// such clip; whatever was playing goes on then.
    bool Play(int index);
    bool Play(std::string_view name);
    bool IsPlaying() const { return playing_; }
    bool IsPlaying(std::string_view name) const;
    /// Empty when nothing plays.
    std::string_view PlayingClip() const;
    /// Stops where it is; the pose stays as last written.
    void Stop();

    void SetSpeed(float speed) { speed_ = speed > 0.0f ? speed : 0.0f; }
    float Speed() const { return speed_; }
    void SetEventDispatch(AnimEventDispatch dispatch) { dispatch_ = std::move(dispatch); }

    /// Advances the playing clip by `dt` seconds (times Speed()) and writes its pose.
    void Update(float dt, PoseTarget& target);
    /// Test hook: jumps the playing clip to its end now, raising its remaining events. A
    /// non-looping clip stops playing; its last pose is written at the next Update.
    void FinishClip();

private:
    void Dispatch(std::vector<AnimEvent>& events);

    std::vector<std::shared_ptr<const AnimationClip>> clips_;
    int current_ = -1;
    ClipCursor cursor_;
    bool playing_ = false;
    bool poseDue_ = false;  // the last pose of a finished clip is still to be written
    float speed_ = 1.0f;
    AnimEventDispatch dispatch_;
    std::unordered_map<const AnimationClip*, std::vector<int>> bindings_;
    int boundNodes_ = -1;
    PoseBuffer buffer_;
};

}  // namespace engine

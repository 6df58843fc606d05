#pragma once
// ClipPlayerComponent: a named list of clips played one at a time on its object's child nodes
// (doors, capsules, camera intros, countdowns). While the component is enabled and its object
// active, the playing clip advances by the game frame time every frame; its events go to the
// object's AnimEventReceiver. Tests finish the playing clip at once with FinishClip.
//
//   ClipPlayerComponent* door = object->Add<ClipPlayerComponent>(clips);
//   door->Play("Open");
//   if (!door->IsPlaying()) { ... }

#include <memory>
#include <string_view>
#include <vector>

#include "engine/anim/ChildPoseTarget.h"
#include "engine/anim/ClipPlayer.h"
#include "engine/core/Component.h"

namespace engine {

class ClipPlayerComponent final : public ComponentOf<ClipPlayerComponent> {
public:
    explicit ClipPlayerComponent(std::vector<std::shared_ptr<const AnimationClip>> clips = {});
    /// A copy has the same clips and plays nothing.
    ClipPlayerComponent(const ClipPlayerComponent& other);

    ClipPlayer& Player() { return player_; }
    const ClipPlayer& Player() const { return player_; }

    int AddClip(std::shared_ptr<const AnimationClip> clip) {
        return player_.AddClip(std::move(clip));
    }
    /// Start (or restart) a clip; false, with a warning, for an unknown one.
    bool Play(int index) { return player_.Play(index); }
    bool Play(std::string_view name) { return player_.Play(name); }
    bool IsPlaying() const { return player_.IsPlaying(); }
    bool IsPlaying(std::string_view name) const { return player_.IsPlaying(name); }
    void Stop() { player_.Stop(); }
    /// Test hook: the playing clip jumps to its end (see ClipPlayer::FinishClip).
    void FinishClip() { player_.FinishClip(); }

    ChildPoseTarget& Nodes() { return nodes_; }
    void RefreshNodes() { nodes_.Collect(Object()); }

    /// Makes sure the object has an AnimEventReceiver.
    void OnCreated() override;
    void OnFrame() override;

private:
    ClipPlayer player_;
    ChildPoseTarget nodes_;
};

}  // namespace engine

#pragma once
// AnimatorComponent: plays an AnimatorController on its object's child nodes. Every frame, while
// the component is enabled and its object active, the animator advances by the game frame time
// and poses the nodes (see ChildPoseTarget); the events its clips pass go to the object's
// AnimEventReceiver. Game code drives it through Control(); a rule test calls UseRecorder() to
// put an AnimatorRecorder in the animator's place, so the same code is recorded instead of
// played (the recorder's FireEvent still reaches the object's handlers).
//
//   AnimatorComponent* animator = figure->Add<AnimatorComponent>(controller);
//   animator->Control().SetTrigger("Attack");

#include <memory>
#include <optional>
#include <string_view>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorRecorder.h"
#include "engine/anim/ChildPoseTarget.h"
#include "engine/core/Component.h"

namespace engine {

class AnimatorComponent final : public ComponentOf<AnimatorComponent> {
public:
    explicit AnimatorComponent(std::shared_ptr<const AnimatorController> controller = nullptr);
    /// A copy plays the same controller from its default states; no recorder, no parameters.
    AnimatorComponent(const AnimatorComponent& other);

    /// What game code talks to: the live animator, or the recorder once installed.
    AnimatorControl& Control();
    /// The live animator (current states, normalised times); it stands still while recording.
    Animator& Live() { return animator_; }
    const Animator& Live() const { return animator_; }

    /// Installs a fresh recorder in the animator's place and returns it.
    AnimatorRecorder& UseRecorder();
    /// Null unless UseRecorder was called.
    AnimatorRecorder* Recorder() { return recorder_.get(); }
    /// Back to the live animator.
    void StopRecording() { recorder_.reset(); }

    /// Test hooks: raise an event now (through the recorder when recording), or jump a layer's
    /// clip to its end (see Animator::FinishClip).
    void FireEvent(std::string_view function, std::optional<int> intArg = {});
    void FinishClip(int layer = 0);

    /// The nodes the clips move; collected before the first update.
    ChildPoseTarget& Nodes() { return nodes_; }
    /// Picks up children added since the first update.
    void RefreshNodes() { nodes_.Collect(Object()); }

    /// Makes sure the object has an AnimEventReceiver.
    void OnCreated() override;
    void OnFrame() override;

private:
    void Deliver(const AnimEvent& event);

    Animator animator_;
    std::unique_ptr<AnimatorRecorder> recorder_;
    ChildPoseTarget nodes_;
};

}  // namespace engine

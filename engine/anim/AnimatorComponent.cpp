/*
 * Drives an Animator from the frame loop against its object's nodes and passes animation events on
 * to the object's event receiver. Once a recorder is installed, it takes the control calls instead
 * and the live animator is no longer updated.
 */
#include "engine/anim/AnimatorComponent.h"

#include "engine/anim/AnimEventReceiver.h"
#include "engine/core/Engine.h"

namespace engine {

AnimatorComponent::AnimatorComponent(std::shared_ptr<const AnimatorController> controller)
    : animator_(std::move(controller)) {
    // The callback captures this, so the copy constructor has to bind its own.
    animator_.SetEventDispatch([this](const AnimEvent& event) { Deliver(event); });
}

// The copy shares the controller and speed but starts in the default states with default
// parameters, without a recorder.
AnimatorComponent::AnimatorComponent(const AnimatorComponent& other)
    : ComponentOf<AnimatorComponent>(other), animator_(other.animator_.ControllerAsset()) {
    animator_.SetSpeed(other.animator_.Speed());
    animator_.SetEventDispatch([this](const AnimEvent& event) { Deliver(event); });
}

AnimatorControl& AnimatorComponent::Control() {
    if (recorder_) return *recorder_;
    return animator_;
}

// Calling this again destroys the earlier recorder, so references to it become invalid.
AnimatorRecorder& AnimatorComponent::UseRecorder() {
    recorder_ = std::make_unique<AnimatorRecorder>();
    recorder_->SetEventDispatch([this](const AnimEvent& event) { Deliver(event); });
    return *recorder_;
}

void AnimatorComponent::FireEvent(std::string_view function, std::optional<int> intArg) {
    if (recorder_) {
        recorder_->FireEvent(function, intArg);
    } else {
        animator_.FireEvent(function, intArg);
    }
}

void AnimatorComponent::FinishClip(int layer) {
    // Acts on the live animator even while a recorder is installed.
    animator_.FinishClip(layer);
}

void AnimatorComponent::OnCreated() {
    AnimEventReceiver::Of(Object());
}

void AnimatorComponent::OnFrame() {
    if (recorder_) return;
    if (!nodes_.IsCollected()) nodes_.Collect(Object());
    animator_.Update(OwnerEngine().Time().FrameDeltaTime(), nodes_);
}

void AnimatorComponent::Deliver(const AnimEvent& event) {
    // A handler may have destroyed the object during an earlier event of this update.
    if (!IsAlive()) return;
    AnimEventReceiver::Of(Object()).Dispatch(event);
}

}  // namespace engine

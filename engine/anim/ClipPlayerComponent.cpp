/*
 * Ties a ClipPlayer to an object: each frame drives the player over the object's collected nodes,
 * and a callback passes clip events to the object's receiver. Nodes are collected at the first
 * frame that finds them uncollected.
 */
#include "engine/anim/ClipPlayerComponent.h"

#include "engine/anim/AnimEventReceiver.h"
#include "engine/core/Engine.h"

namespace engine {

ClipPlayerComponent::ClipPlayerComponent(std::vector<std::shared_ptr<const AnimationClip>> clips)
    : player_(std::move(clips)) {
    player_.SetEventDispatch([this](const AnimEvent& event) {
        if (IsAlive()) AnimEventReceiver::Of(Object()).Dispatch(event);
    });
}

ClipPlayerComponent::ClipPlayerComponent(const ClipPlayerComponent& other)
    : ComponentOf<ClipPlayerComponent>(other) {
    for (int i = 0; i < other.player_.ClipCount(); ++i)
        player_.AddClip(other.player_.Clip(i));
    player_.SetSpeed(other.player_.Speed());
    // The callback captures this, so the copy needs its own; the original's would send events to
    // the original's object.
    player_.SetEventDispatch([this](const AnimEvent& event) {
        if (IsAlive()) AnimEventReceiver::Of(Object()).Dispatch(event);
    });
}

void ClipPlayerComponent::OnCreated() {
    AnimEventReceiver::Of(Object());
}

void ClipPlayerComponent::OnFrame() {
    if (!nodes_.IsCollected()) nodes_.Collect(Object());
    player_.Update(OwnerEngine().Time().FrameDeltaTime(), nodes_);
}

}  // namespace engine

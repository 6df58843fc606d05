#pragma once
// AnimationEvent (the lab's): the handlers that the intro clips and the monster clips call by
// name. BeginCamera_Waiting turns the intro's tap reading on, BeginCamera_Next(i) runs the
// intro's Movement(i), BeginCamera_Story starts the story, BeginCamera_End starts the console
// game, PlayHurtSound plays "ga". Put it on the object whose clips raise the events.

#include "engine/core/Component.h"

namespace Vesko {

class AnimationEvent final : public engine::ComponentOf<AnimationEvent> {
public:
    void BeginCamera_Waiting();
    void BeginCamera_Next(int index);
    void BeginCamera_Story();
    void BeginCamera_End();
    void PlayHurtSound();

    /// Registers the handlers on the object's AnimEventReceiver.
    void OnCreated() override;
};

}  // namespace Vesko

#pragma once
// ExplosionItem: a pooled effect (impact, blast): Init plays its burst and, when it has an audio
// player and sound is on, its sound, then gives itself back to the pool `duration` seconds of
// real time later. With `once` the sound obeys SoundMgr's rate limit: two blasts within 0.5 s
// make one sound.

#include "engine/audio/AudioPlayerComponent.h"
#include "engine/core/Component.h"
#include "engine/core/TimerQueue.h"
#include "engine/render/BurstView.h"

namespace Tarnok {

class ExplosionItem final : public engine::ComponentOf<ExplosionItem> {
public:
    float duration = 3.0f;
    engine::Ref<engine::AudioPlayerComponent> audioSource;
    engine::Ref<engine::BurstView> burst;
    bool inited = false;

    void Init(bool once);
    void Recycle();
    void OnDisabled() override;

private:
    engine::TimerHandle back_;
};

}  // namespace Tarnok

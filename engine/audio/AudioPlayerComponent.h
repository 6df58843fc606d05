#pragma once
// An audio player that lives on an object: a component holding an AudioPlayer on the engine's
// audio backend (see AudioOf). The player is enabled exactly while the component is active and
// enabled: enabling plays its clip when play-on-creation is set, disabling or destroying it stops
// every sound it started. Sound services put one on each of their player objects.
//
//   auto* music = object->Add<engine::AudioPlayerComponent>();
//   music->Player().SetLoop(true);
//   music->Player().SetClip(clip);
//   music->Player().Play();

#include "engine/audio/AudioPlayer.h"
#include "engine/core/Component.h"

namespace engine {

class AudioPlayerComponent final : public ComponentOf<AudioPlayerComponent> {
public:
    /// On the running engine's audio backend (a silent one is installed if there is none).
    AudioPlayerComponent();
    /// Same settings; the copy plays nothing until it is enabled on its own object.
    AudioPlayerComponent(const AudioPlayerComponent& other);

    AudioPlayer& Player() { return player_; }
    const AudioPlayer& Player() const { return player_; }

    void OnEnabled() override;
    void OnDisabled() override;

private:
    AudioPlayer player_;
};

}  // namespace engine

#include "engine/audio/AudioPlayerComponent.h"

#include "engine/audio/EngineAudio.h"
#include "engine/core/Engine.h"

namespace engine {

// The player starts disabled: until the component's enabled hook runs (on an active object) it
// must not sound, whatever a caller asks of it.
AudioPlayerComponent::AudioPlayerComponent() : player_(AudioOf(*Engine::Current())) {
    player_.SetEnabled(false);
}

AudioPlayerComponent::AudioPlayerComponent(const AudioPlayerComponent& other)
    : ComponentOf(other), player_(other.player_) {
    player_.SetEnabled(false);
}

void AudioPlayerComponent::OnEnabled() {
    player_.SetEnabled(true);
}

void AudioPlayerComponent::OnDisabled() {
    player_.SetEnabled(false);
}

}  // namespace engine

#pragma once
// The sound device behind the audio players. A backend plays clips as voices, named by VoiceId,
// that can be paused, resumed, stopped and re-volumed. SdlAudioBackend plays through the sound
// card; NullAudioBackend plays silently and records every call, so tests can see what sounded.
// Main thread only.

#include <cstdint>
#include <memory>
#include <string_view>

#include "engine/audio/AudioClip.h"

namespace engine {

/// One playing sound. 0 is "no voice"; a finished or stopped voice's id is never reused.
using VoiceId = std::uint64_t;

class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    /// Starts `clip` at `volume` (0..1, clamped), looping when `loop`. 0 when it cannot play.
    virtual VoiceId Play(const AudioClip& clip, float volume, bool loop) = 0;
    /// Starts `clip` once, overlapping whatever else plays. Same as Play without loop, but
    /// recorded as a one-shot.
    virtual VoiceId PlayOneShot(const AudioClip& clip, float volume) = 0;
    /// These do nothing for a voice that has finished or was stopped.
    virtual void Pause(VoiceId voice) = 0;
    virtual void Resume(VoiceId voice) = 0;
    virtual void Stop(VoiceId voice) = 0;
    virtual void SetVolume(VoiceId voice, float volume) = 0;
    /// Sounding now: started, not paused, not finished or stopped.
    virtual bool IsPlaying(VoiceId voice) const = 0;
    virtual bool IsPaused(VoiceId voice) const = 0;

    /// Called once per frame with the real time that passed. The null backend finishes its
    /// voices on this clock; a real device keeps its own.
    virtual void Update(float realSeconds) { (void)realSeconds; }
    /// True when nothing is heard whatever plays (the null backend).
    virtual bool IsSilent() const = 0;
    virtual std::string_view Name() const = 0;
};

/// The program's backend: the sound device through SDL2_mixer (SDL_AUDIODRIVER is honoured).
/// When the device cannot be opened, logs one warning saying why and returns a NullAudioBackend,
/// so the game runs on without sound.
std::unique_ptr<AudioBackend> CreateAudioBackend();

}  // namespace engine

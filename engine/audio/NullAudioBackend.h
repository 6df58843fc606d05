#pragma once
// A silent backend that records every call: what was played (clip name, volume, loop), paused,
// resumed, stopped or re-volumed, in order. Tests and machines without a sound device use it.
// Voices run on the real time given to Update: one that does not loop finishes once its clip's
// length has passed while it was not paused.

#include <string>
#include <utility>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine {

enum class AudioEventKind { Play, OneShot, Pause, Resume, Stop, Volume };

struct AudioEvent {
    AudioEventKind kind;
    std::string clip;
    /// The voice's volume after the call.
    float volume = 1.0f;
    bool loop = false;
    VoiceId voice = 0;
};

class NullAudioBackend final : public AudioBackend {
public:
    /// Starts with room for a long session's calls, so recording them rarely allocates.
    NullAudioBackend() { events_.reserve(1024); }

    VoiceId Play(const AudioClip& clip, float volume, bool loop) override;
    VoiceId PlayOneShot(const AudioClip& clip, float volume) override;
    void Pause(VoiceId voice) override;
    void Resume(VoiceId voice) override;
    void Stop(VoiceId voice) override;
    void SetVolume(VoiceId voice, float volume) override;
    bool IsPlaying(VoiceId voice) const override;
    bool IsPaused(VoiceId voice) const override;
    void Update(float realSeconds) override;
    bool IsSilent() const override { return true; }
    std::string_view Name() const override { return "null"; }

    const std::vector<AudioEvent>& Events() const { return events_; }
    void ClearEvents() { events_.clear(); }
    /// Events of one kind, optionally for one clip name only.
    std::size_t Count(AudioEventKind kind, std::string_view clip = {}) const;
    /// Clip names of every Play and OneShot, in order.
    std::vector<std::string> Started() const;
    /// Voices not yet finished or stopped (paused ones included).
    std::size_t LiveVoices() const { return voices_.size(); }
    /// Ends a voice as if its clip had played out (no Stop event).
    void Finish(VoiceId voice);

private:
    struct Voice {
        std::string clip;
        float length = 0.0f;
        float elapsed = 0.0f;
        float volume = 1.0f;
        bool loop = false;
        bool paused = false;
    };
    using Voices = std::vector<std::pair<VoiceId, Voice>>;

    VoiceId Start(AudioEventKind kind, const AudioClip& clip, float volume, bool loop);
    void Record(AudioEventKind kind, VoiceId id, const Voice& voice);
    Voices::iterator Find(VoiceId voice);
    Voices::const_iterator Find(VoiceId voice) const;

    // In id order (ids only grow, so a new voice goes at the end): a finished voice's slot is
    // reused by the next one instead of a node per voice.
    Voices voices_;
    std::vector<AudioEvent> events_;
    VoiceId nextId_ = 1;
};

}  // namespace engine

#pragma once
// The sound card through SDL2_mixer: each voice is a mixer channel, channels are added when all
// are busy. Clips are converted to the device's format on first play and kept until the clip is
// gone. Only one may exist at a time (the mixer is process-wide); CreateAudioBackend makes it.

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"

struct Mix_Chunk;

namespace engine {

class SdlAudioBackend final : public AudioBackend {
public:
    /// Opens the device named by SDL_AUDIODRIVER (or SDL's own choice). Nothing, with `reason`
    /// set, when it cannot.
    static std::unique_ptr<SdlAudioBackend> Open(std::string& reason);
    ~SdlAudioBackend() override;
    SdlAudioBackend(const SdlAudioBackend&) = delete;
    SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

    VoiceId Play(const AudioClip& clip, float volume, bool loop) override;
    VoiceId PlayOneShot(const AudioClip& clip, float volume) override;
    void Pause(VoiceId voice) override;
    void Resume(VoiceId voice) override;
    void Stop(VoiceId voice) override;
    void SetVolume(VoiceId voice, float volume) override;
    bool IsPlaying(VoiceId voice) const override;
    bool IsPaused(VoiceId voice) const override;
    bool IsSilent() const override { return false; }
    std::string_view Name() const override { return name_; }

private:
    SdlAudioBackend() = default;
    Mix_Chunk* ChunkFor(const AudioClip& clip);
    /// The channel `voice` plays on, or -1 when it has finished or was stopped.
    int ChannelOf(VoiceId voice) const;

    struct CachedChunk {
        std::weak_ptr<const void> clip;
        Mix_Chunk* chunk = nullptr;
    };
    std::vector<CachedChunk> chunks_;
    std::vector<VoiceId> channelVoice_;
    VoiceId nextId_ = 1;
    std::string name_;
};

}  // namespace engine

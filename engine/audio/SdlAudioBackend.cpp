/*
 * Plays sounds by tying each voice id to a mixer channel: channelVoice_ is indexed by channel
 * number and holds the id last started there. Play takes a converted chunk from ChunkFor, starts
 * it on a free channel and writes down a new id. Later calls turn the id back into a channel
 * through ChannelOf and do nothing when it yields -1. Open claims the process-wide device flag,
 * which the destructor gives back.
 */
#include "engine/audio/SdlAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <atomic>

#include "engine/audio/NullAudioBackend.h"
#include "engine/base/Log.h"

namespace engine {
namespace {

// The mixer has one device per process; a second backend would close the first one's device.
std::atomic<bool> g_deviceOpen{false};

constexpr int kInitialChannels = 16;

// Clamps to 0..1, scales to the mixer's 0..128 and adds 0.5 so that the cast rounds to nearest:
// 0.7 gives 89.6 + 0.5 = 90.1, so 90.
int MixerVolume(float volume) {
    return static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME + 0.5f);
}

// Compares ownership rather than addresses, which still works once a clip has expired and cannot
// confuse it with a new clip at the same address.
bool SameClip(const std::weak_ptr<const void>& a, const std::weak_ptr<const void>& b) {
    return !a.owner_before(b) && !b.owner_before(a);
}

}  // namespace

std::unique_ptr<SdlAudioBackend> SdlAudioBackend::Open(std::string& reason) {
    // Tests and sets in one step, so of two simultaneous callers just one goes on. This return
    // leaves the flag set because it belongs to the other backend; the failures below clear it.
    if (g_deviceOpen.exchange(true)) {
        reason = "the sound device is already open in this program";
        return nullptr;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        reason = SDL_GetError();
        g_deviceOpen = false;
        return nullptr;
    }
    if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        reason = Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        g_deviceOpen = false;
        return nullptr;
    }
    std::unique_ptr<SdlAudioBackend> backend(new SdlAudioBackend());
    // Sized by the count the mixer reports; 0 marks a channel without a voice, as ids start at 1.
    backend->channelVoice_.assign(static_cast<std::size_t>(Mix_AllocateChannels(kInitialChannels)),
                                  0);
    const char* driver = SDL_GetCurrentAudioDriver();
    backend->name_ = std::string("SDL2_mixer (") + (driver ? driver : "?") + ")";
    return backend;
}

SdlAudioBackend::~SdlAudioBackend() {
    // Channels stop before their chunks are freed, and chunks go before the mixer closes. The flag
    // is cleared last, so a new Open cannot overlap this teardown.
    Mix_HaltChannel(-1);
    for (CachedChunk& cached : chunks_)
        Mix_FreeChunk(cached.chunk);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    g_deviceOpen = false;
}

Mix_Chunk* SdlAudioBackend::ChunkFor(const AudioClip& clip) {
    const std::weak_ptr<const void> key = clip.Lifetime();
    for (const CachedChunk& cached : chunks_) {
        if (SameClip(cached.clip, key)) return cached.chunk;
    }
    // Drop conversions of clips nobody holds any more, unless a channel still plays them.
    std::erase_if(chunks_, [&](const CachedChunk& cached) {
        // This sweep runs only when a clip is not cached; a chunk still playing is kept for a
        // later sweep.
        if (!cached.clip.expired()) return false;
        for (int ch = 0; ch < static_cast<int>(channelVoice_.size()); ++ch) {
            if (Mix_Playing(ch) && Mix_GetChunk(ch) == cached.chunk) return false;
        }
        Mix_FreeChunk(cached.chunk);
        return true;
    });
    const auto bytes = clip.Bytes();
    SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    // The 1 hands the stream to the mixer, which closes it even when loading fails.
    Mix_Chunk* chunk = stream ? Mix_LoadWAV_RW(stream, 1) : nullptr;
    if (!chunk) {
        Log::Warning("Audio: cannot play \"" + clip.Name() + "\" (" + Mix_GetError() + ")");
        return nullptr;
    }
    chunks_.push_back({key, chunk});
    return chunk;
}

int SdlAudioBackend::ChannelOf(VoiceId voice) const {
    // Without this check, id 0 would match a channel that has no voice.
    if (voice == 0) return -1;
    for (int ch = 0; ch < static_cast<int>(channelVoice_.size()); ++ch) {
        if (channelVoice_[static_cast<std::size_t>(ch)] == voice) {
            // A channel that finished by itself still carries the id until it is reused.
            return Mix_Playing(ch) ? ch : -1;
        }
    }
    return -1;
}

VoiceId SdlAudioBackend::Play(const AudioClip& clip, float volume, bool loop) {
    Mix_Chunk* chunk = ChunkFor(clip);
    if (!chunk) return 0;
    // Channel -1 asks for any free one; a loop count of -1 repeats forever and 0 plays once.
    int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (channel < 0) {
        // Every channel is busy: double them and try once more.
        const int count = Mix_AllocateChannels(static_cast<int>(channelVoice_.size()) * 2);
        // Keeps one entry per channel, for example 16 growing to 32, while running voices keep
        // their places.
        channelVoice_.resize(static_cast<std::size_t>(count), 0);
        channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    }
    if (channel < 0) {
        Log::Warning("Audio: cannot play \"" + clip.Name() + "\" (" + Mix_GetError() + ")");
        return 0;
    }
    // A channel keeps the volume of its previous voice, so each start must set it.
    Mix_Volume(channel, MixerVolume(volume));
    const VoiceId id = nextId_++;
    // Overwrites the id of the finished voice that had this channel, so the old id can no longer
    // reach the new sound.
    channelVoice_[static_cast<std::size_t>(channel)] = id;
    return id;
}

VoiceId SdlAudioBackend::PlayOneShot(const AudioClip& clip, float volume) {
    return Play(clip, volume, false);
}

void SdlAudioBackend::Pause(VoiceId voice) {
    if (const int ch = ChannelOf(voice); ch >= 0) Mix_Pause(ch);
}

void SdlAudioBackend::Resume(VoiceId voice) {
    if (const int ch = ChannelOf(voice); ch >= 0) Mix_Resume(ch);
}

void SdlAudioBackend::Stop(VoiceId voice) {
    if (const int ch = ChannelOf(voice); ch >= 0) {
        Mix_HaltChannel(ch);
        channelVoice_[static_cast<std::size_t>(ch)] = 0;
    }
}

void SdlAudioBackend::SetVolume(VoiceId voice, float volume) {
    if (const int ch = ChannelOf(voice); ch >= 0) Mix_Volume(ch, MixerVolume(volume));
}

// The mixer counts a paused channel as playing, so ChannelOf still finds it and the pause state
// has to be checked separately.
bool SdlAudioBackend::IsPlaying(VoiceId voice) const {
    const int ch = ChannelOf(voice);
    return ch >= 0 && !Mix_Paused(ch);
}

bool SdlAudioBackend::IsPaused(VoiceId voice) const {
    const int ch = ChannelOf(voice);
    return ch >= 0 && Mix_Paused(ch);
}

// Falls back to the silent backend, so callers get a usable object even without a device.
std::unique_ptr<AudioBackend> CreateAudioBackend() {
    std::string reason;
    if (auto backend = SdlAudioBackend::Open(reason)) return backend;
    Log::Warning("Audio: cannot open the sound device (" + reason +
                 "); the game runs without sound");
    return std::make_unique<NullAudioBackend>();
}

}  // namespace engine

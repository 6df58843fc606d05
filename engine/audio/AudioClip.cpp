/*
 * Checks WAV bytes with SDL and wraps them, still in file form, in shared immutable data. Load
 * fetches the bytes from resources and hands them to FromWav.
 */
#include "engine/audio/AudioClip.h"

#include <SDL.h>

#include "engine/base/Log.h"
#include "engine/resources/Resources.h"

namespace engine {

std::optional<AudioClip> AudioClip::FromWav(std::string name, ByteBuffer bytes) {
    // SDL's WAV reader needs no open device, so clips load the same with the null backend.
    SDL_AudioSpec spec{};
    Uint8* samples = nullptr;
    Uint32 length = 0;
    SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    // The argument 1 makes SDL close the stream, on failure too.
    if (!stream || !SDL_LoadWAV_RW(stream, 1, &spec, &samples, &length)) {
        Log::Error("AudioClip \"" + name + "\": not a readable WAV file (" + SDL_GetError() + ")");
        return std::nullopt;
    }
    // The decoded samples served only to validate the file and measure it.
    SDL_FreeWAV(samples);
    const int frameBytes = SDL_AUDIO_BITSIZE(spec.format) / 8 * spec.channels;
    if (spec.freq <= 0 || frameBytes <= 0) {
        Log::Error("AudioClip \"" + name + "\": the WAV file has no usable format");
        return std::nullopt;
    }
    auto data = std::make_shared<Data>();
    data->name = std::move(name);
    // Moved only now, since the stream read directly from this buffer.
    data->bytes = std::move(bytes);
    data->sampleRate = spec.freq;
    data->channels = spec.channels;
    // For 16-bit stereo at 44100 Hz a frame is 4 bytes, so 176400 bytes give 44100 frames, or 1
    // second.
    data->length = static_cast<float>(
        static_cast<double>(length / static_cast<Uint32>(frameBytes)) / spec.freq);
    return AudioClip(std::move(data));
}

std::optional<AudioClip> AudioClip::Load(const Resources& resources,
                                         std::string_view resourcePath) {
    auto bytes = resources.LoadBytes(resourcePath);
    if (!bytes) return std::nullopt;
    const auto slash = resourcePath.rfind('/');
    const std::string_view name =
        slash == std::string_view::npos ? resourcePath : resourcePath.substr(slash + 1);
    return FromWav(std::string(name), std::move(*bytes));
}

}  // namespace engine

#pragma once
// A sound loaded from WAV bytes, with a name. Players and backends take clips; copies are cheap
// and share the same data. Sound services load their clips from resources by path.

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "engine/resources/PackagedFiles.h"

namespace engine {

class Resources;

class AudioClip {
public:
    /// Decodes the header of a WAV file to check it and learn its length. Bytes that are not a
    /// WAV file give nothing, after a Log::Error naming the clip and the reason.
    static std::optional<AudioClip> FromWav(std::string name, ByteBuffer bytes);
    /// The clip at a resource path without extension ("Sounds/2点击音效"), named after the last
    /// path element. A missing resource gives nothing and logs nothing (the caller reports it).
    static std::optional<AudioClip> Load(const Resources& resources, std::string_view resourcePath);

    const std::string& Name() const { return data_->name; }
    /// Length in seconds.
    float Length() const { return data_->length; }
    int SampleRate() const { return data_->sampleRate; }
    int Channels() const { return data_->channels; }
    /// The WAV file the clip was made from.
    std::span<const std::uint8_t> Bytes() const { return data_->bytes; }

    /// Clips are equal when they are copies of one loaded clip.
    bool operator==(const AudioClip& other) const { return data_ == other.data_; }
    /// Expires when the last copy of the clip is gone; backends use it to drop their caches.
    std::weak_ptr<const void> Lifetime() const { return data_; }

private:
    struct Data {
        std::string name;
        ByteBuffer bytes;
        float length = 0.0f;
        int sampleRate = 0;
        int channels = 0;
    };
    explicit AudioClip(std::shared_ptr<const Data> data) : data_(std::move(data)) {}
    std::shared_ptr<const Data> data_;
};

}  // namespace engine

/*
 * Generates sine tones in memory and passes them through the WAV encoder and decoder, so the tests
 * need no sound files.
 */
#pragma once
// Small generated clips for the audio tests.

#include <cmath>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/Wav.h"

namespace engine::testing {

inline AudioClip ToneClip(std::string name, float seconds, int rate = 22050) {
    // The count is truncated: 0.5 s at 22050 gives 11025 samples.
    std::vector<std::int16_t> samples(static_cast<std::size_t>(seconds * static_cast<float>(rate)));
    for (std::size_t i = 0; i < samples.size(); ++i) {
        samples[i] = static_cast<std::int16_t>(8000.0 * std::sin(static_cast<double>(i) * 0.1));
    }
    return *AudioClip::FromWav(std::move(name), EncodeWav16Mono(samples, rate));
}

}  // namespace engine::testing

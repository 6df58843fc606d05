#pragma once
// Writes 16-bit PCM WAV files in memory. The sound generator tool writes the packaged clips with
// it, and tests make small clips with it.

#include <cstdint>
#include <span>

#include "engine/resources/PackagedFiles.h"

namespace engine {

/// A complete RIFF/WAVE file of signed 16-bit mono samples at `sampleRate` Hz.
ByteBuffer EncodeWav16Mono(std::span<const std::int16_t> samples, int sampleRate);

}  // namespace engine

// The city car's engine loop: a low idle rumble of a few harmonics of one firing frequency,
// pulsed per cylinder beat, with a little filtered noise. Every partial fits a whole number of
// cycles into the clip, so the loop has no seam.

#include <cmath>

#include "SoundSynth.h"
#include "SynthKit.h"

namespace gensounds {

namespace {

using namespace synth;

constexpr double kPi = 3.14159265358979323846;

Buffer EngineLoop() {
    constexpr double seconds = 1.0;
    constexpr double firing = 48.0;  // Hz; 48 whole cycles in the clip
    const std::size_t n = Samples(seconds);
    Buffer b(n, 0.0);
    Noise noise(20261225u);
    double low = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        const double beat = 0.6 + 0.4 * std::pow(0.5 + 0.5 * std::cos(2 * kPi * firing * t), 3);
        double v = 0.0;
        for (int h = 1; h <= 5; ++h)
            v += std::sin(2 * kPi * firing * h * t + h * 0.7) / (h * h * 0.6 + 0.4);
        low += 0.08 * (noise.Next() - low);
        b[i] = beat * v + 0.35 * low;
    }
    return b;
}

}  // namespace

std::vector<Sound> MakeCarSounds() {
    return {{"city/car_engine.wav", ToPcm(EngineLoop(), 0.6)}};
}

}  // namespace gensounds

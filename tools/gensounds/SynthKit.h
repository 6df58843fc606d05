#pragma once
// The synthesiser's building blocks, shared by the city clips and the lab's: a fixed noise
// source, one-pole filters, envelopes, fades, a loop canvas whose tails wrap round, and the
// conversion to 16-bit samples. Everything is plain arithmetic on fixed seeds.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "SoundSynth.h"

namespace gensounds::synth {

constexpr double kPi = 3.14159265358979323846;
constexpr double kRate = kSampleRate;

using Buffer = std::vector<double>;

// A fixed noise source (xorshift32) so every run gives the same bytes.
class Noise {
public:
    explicit Noise(std::uint32_t seed) : state_(seed ? seed : 1u) {}
    double Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<double>(state_) / 2147483648.0 - 1.0;
    }

private:
    std::uint32_t state_;
};

inline std::size_t Samples(double seconds) {
    return static_cast<std::size_t>(seconds * kRate + 0.5);
}

inline double Midi(int note) {
    return 440.0 * std::pow(2.0, (note - 69) / 12.0);
}

// One-pole low-pass; `cutoff` in Hz.
struct LowPass {
    double a;
    double y = 0.0;
    explicit LowPass(double cutoff) : a(1.0 - std::exp(-2.0 * kPi * cutoff / kRate)) {}
    double operator()(double x) { return y += a * (x - y); }
};

struct HighPass {
    LowPass low;
    explicit HighPass(double cutoff) : low(cutoff) {}
    double operator()(double x) { return x - low(x); }
};

// Attack then exponential decay, `decay` being the time to fall to about 1/e.
inline double Envelope(double t, double attack, double decay) {
    if (t < 0.0) return 0.0;
    if (t < attack) return t / attack;
    return std::exp(-(t - attack) / decay);
}

// Fades the last `seconds` of a one-shot to silence so no clip ends on a click.
inline void FadeOut(Buffer& b, double seconds) {
    const std::size_t n = std::min(b.size(), Samples(seconds));
    for (std::size_t i = 0; i < n; ++i) {
        b[b.size() - n + i] *= 1.0 - static_cast<double>(i + 1) / static_cast<double>(n);
    }
}

inline std::vector<std::int16_t> ToPcm(const Buffer& b, double peak) {
    double max = 1e-9;
    for (double v : b)
        max = std::max(max, std::abs(v));
    const double gain = peak * 32767.0 / max;
    std::vector<std::int16_t> out(b.size());
    for (std::size_t i = 0; i < b.size(); ++i) {
        out[i] = static_cast<std::int16_t>(std::lround(std::clamp(b[i] * gain, -32767.0, 32767.0)));
    }
    return out;
}

// A canvas of `seconds` on which every voice is written modulo its length, so tails that run
// past the end sound at its start and the loop has no seam.
class LoopCanvas {
public:
    explicit LoopCanvas(double seconds) : b_(Samples(seconds), 0.0) {}
    void Add(double startSeconds, double lengthSeconds,
             const std::function<double(double)>& voice) {
        const std::size_t start = Samples(startSeconds);
        const std::size_t count = Samples(lengthSeconds);
        for (std::size_t i = 0; i < count; ++i) {
            b_[(start + i) % b_.size()] += voice(static_cast<double>(i) / kRate);
        }
    }
    Buffer& Data() { return b_; }

private:
    Buffer b_;
};

}  // namespace gensounds::synth

#pragma once
// The random numbers of the fragment jobs: a 32-bit xorshift generator (shifts 13, 17, 5) and
// the rule that draws its seed on the main thread from the engine's uniform random value.

#include <cstdint>

namespace Frangor::Fragmenting {

class XorShift32 {
public:
    /// s = seed, then one step. A seed of 0 stays 0 forever.
    explicit XorShift32(std::uint32_t seed) : s_(seed) { Step(); }

    std::uint32_t State() const { return s_; }
    /// (n × s) >> 32 in 64 bits, then a step: a value in [0, n).
    std::uint32_t Next(std::uint32_t n) {
        const auto r = static_cast<std::uint32_t>((static_cast<std::uint64_t>(n) * s_) >> 32);
        Step();
        return r;
    }
    /// min + (((max − min) as unsigned) × s) >> 32, then a step: a value in [min, max).
    int Next(int min, int max) {
        const auto span = static_cast<std::uint32_t>(max - min);
        const auto r = static_cast<std::uint32_t>((static_cast<std::uint64_t>(span) * s_) >> 32);
        Step();
        return static_cast<int>(static_cast<std::uint32_t>(min) + r);
    }

private:
    void Step() {
        s_ ^= s_ << 13;
        s_ ^= s_ >> 17;
        s_ ^= s_ << 5;
    }
    std::uint32_t s_;
};

/// The seed of one fragment job: `uniform01` (in [0, 1]) × 123456790 as a float (which is
/// 123456792), truncated. Values outside [0, 1] are clamped first.
inline std::uint32_t DrawFragmentSeed(float uniform01) {
    const float u = uniform01 > 0.0f ? (uniform01 < 1.0f ? uniform01 : 1.0f) : 0.0f;
    return static_cast<std::uint32_t>(u * 123456790.0f);
}

}  // namespace Frangor::Fragmenting

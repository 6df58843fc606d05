#pragma once
// The one seedable random source of the game rules: uniform values in [0, 1), integer ranges
// (max exclusive) and float ranges (both ends inclusive). The engine owns one; rules draw from it
// so a seed replays a run. Tests script it: queued values come out next, exactly, before the
// generator is used again. Main thread only.
//
// Generator: xoshiro256** (Blackman and Vigna, 2018), 256 bits of state seeded through
// splitmix64; fast, period 2^256 - 1, and identical on every platform.

#include <array>
#include <cstdint>
#include <deque>
#include <initializer_list>
#include <span>

namespace engine {

class Random {
public:
    explicit Random(std::uint64_t seed = 0) { Seed(seed); }

    void Seed(std::uint64_t seed);
    /// Replaces the raw generator state (not all zero). For replays and known-answer checks.
    void SetState(const std::array<std::uint64_t, 4>& state);
    const std::array<std::uint64_t, 4>& State() const { return state_; }

    /// Uniform in [0, 1), in steps of 2^-24.
    float Value();
    /// Uniform integer in [min, maxExclusive); answers min when the range is empty.
    int Range(int min, int maxExclusive);
    /// Uniform in [min, max], both ends included (also when max < min).
    float Range(float min, float max);

    /// The next 64 raw bits of the generator (scripted values do not apply).
    std::uint64_t NextBits();

    /// Queues values that the next draws return as they are, one per draw, in order: Value()
    /// and Range(float, float) give the value as a float, Range(int, int) gives it truncated
    /// to an int. No range check is made. The generator does not advance for a scripted draw.
    void Script(std::initializer_list<double> values);
    void Script(std::span<const double> values);
    std::size_t ScriptedLeft() const { return script_.size(); }
    void ClearScript() { script_.clear(); }

private:
    bool TakeScripted(double& value);

    std::array<std::uint64_t, 4> state_{};
    std::deque<double> script_;
};

}  // namespace engine

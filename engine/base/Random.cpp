/*
 * Draws numbers from four 64-bit state words. Value and both Range methods first ask the scripted
 * queue and step the generator just when it is empty, so a scripted draw leaves the later sequence
 * unchanged. NextBits makes the step, and they keep the high bits of its result.
 */
#include "engine/base/Random.h"

#include <algorithm>

namespace engine {
namespace {

// Needs k from 1 to 63; at 0 the right shift would be by 64, which is undefined.
std::uint64_t Rotl(std::uint64_t x, int k) {
    return (x << k) | (x >> (64 - k));
}

std::uint64_t SplitMix64(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

}  // namespace

void Random::Seed(std::uint64_t seed) {
    // splitmix64 spreads any seed (0 included) over a state that is never all zero.
    for (std::uint64_t& word : state_)
        word = SplitMix64(seed);
}

void Random::SetState(const std::array<std::uint64_t, 4>& state) {
    state_ = state;
    // NextBits maps an all-zero state to itself and would return 0 forever, so seed 0's state
    // replaces it.
    if (std::all_of(state_.begin(), state_.end(), [](std::uint64_t w) { return w == 0; })) {
        Seed(0);
    }
}

std::uint64_t Random::NextBits() {
    const std::uint64_t result = Rotl(state_[1] * 5, 7) * 9;
    const std::uint64_t t = state_[1] << 17;
    state_[2] ^= state_[0];
    state_[3] ^= state_[1];
    state_[1] ^= state_[2];
    state_[0] ^= state_[3];
    state_[2] ^= t;
    state_[3] = Rotl(state_[3], 45);
    return result;
}

bool Random::TakeScripted(double& value) {
    if (script_.empty()) return false;
    value = script_.front();
    script_.pop_front();
    return true;
}

float Random::Value() {
    double scripted = 0;
    if (TakeScripted(scripted)) return static_cast<float>(scripted);
    // The top 24 bits fill a float's mantissa exactly, so 1.0 can never come out.
    return static_cast<float>(NextBits() >> 40) * 0x1.0p-24f;
}

int Random::Range(int min, int maxExclusive) {
    double scripted = 0;
    if (TakeScripted(scripted)) return static_cast<int>(scripted);
    if (maxExclusive <= min) return min;
    // Widened first, as the difference can overflow an int: -2147483648 to 2147483647 spans
    // 4294967295.
    const std::uint64_t span =
        static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - min);
    // Lemire's multiply-and-reject: unbiased, and the rejection is rare for small spans.
    std::uint64_t product = (NextBits() >> 32) * span;
    std::uint64_t low = product & 0xffffffffULL;
    if (low < span) {
        // This is 2^32 mod span. For span 6 it is 4: draws whose low word is below 4 are repeated,
        // which leaves 2^32 - 4 raw values, a multiple of 6.
        const std::uint64_t threshold = (0x100000000ULL - span) % span;
        while (low < threshold) {
            product = (NextBits() >> 32) * span;
            low = product & 0xffffffffULL;
        }
    }
    return static_cast<int>(static_cast<std::int64_t>(min) +
                            static_cast<std::int64_t>(product >> 32));
}

float Random::Range(float min, float max) {
    double scripted = 0;
    if (TakeScripted(scripted)) return static_cast<float>(scripted);
    // Dividing by 2^24 - 1 makes both 0 and 1 reachable, so both ends are included.
    const float t = static_cast<float>(NextBits() >> 40) / 16777215.0f;
    const float value = min + (max - min) * t;
    // Rounding can land just past an end; the bounds are sorted because max may be below min.
    return std::clamp(value, std::min(min, max), std::max(min, max));
}

void Random::Script(std::initializer_list<double> values) {
    script_.insert(script_.end(), values.begin(), values.end());
}

void Random::Script(std::span<const double> values) {
    script_.insert(script_.end(), values.begin(), values.end());
}

}  // namespace engine

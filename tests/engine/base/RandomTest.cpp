/*
 * Pins down the random generator: its raw bits, replay from a seed, the bounds of its draws and
 * the scripted values that can be put in front of them. The seeds are fixed, so even the
 * statistical checks give the same result on each run. Scripted values are served first and use up
 * no generator state.
 */
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "engine/base/Random.h"

namespace engine {
namespace {

// Reference outputs of xoshiro256** from the state {1, 2, 3, 4}.
TEST(Random, GeneratorMatchesTheReferenceSequence) {
    Random random;
    random.SetState({1, 2, 3, 4});
    const std::uint64_t expected[] = {11520ULL, 0ULL, 1509978240ULL, 1215971899390074240ULL};
    for (std::uint64_t value : expected)
        EXPECT_EQ(random.NextBits(), value);
}

TEST(Random, TheSameSeedReplaysTheSameDrawsAndOtherSeedsDiffer) {
    auto draws = [](std::uint64_t seed) {
        Random random(seed);
        std::vector<float> out;
        for (int i = 0; i < 50; ++i) {
            out.push_back(random.Value());
            out.push_back(static_cast<float>(random.Range(0, 1000)));
            out.push_back(random.Range(-2.0f, 2.0f));
        }
        return out;
    };
    EXPECT_EQ(draws(7), draws(7));
    EXPECT_NE(draws(7), draws(8));
    Random reseeded(99);
    // Uses up one draw before seeding again, so the match below shows that Seed drops the earlier
    // progress.
    reseeded.Value();
    reseeded.Seed(7);
    EXPECT_EQ(reseeded.Value(), draws(7).front());
}

TEST(Random, DrawsStayInTheirRangesAndCoverThem) {
    Random random(1);
    std::map<int, int> counts;
    float lowest = 1.0f, highest = 0.0f;
    for (int i = 0; i < 60000; ++i) {
        const float v = random.Value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LT(v, 1.0f);
        lowest = std::min(lowest, v);
        highest = std::max(highest, v);
        const int n = random.Range(-3, 3);
        ASSERT_GE(n, -3);
        ASSERT_LT(n, 3);
        ++counts[n];
        const float f = random.Range(2.0f, 4.0f);
        ASSERT_GE(f, 2.0f);
        ASSERT_LE(f, 4.0f);
    }
    // Of 60000 uniform draws about 60 should fall below 0.001 and about 60 above 0.999, so both
    // ends are reached.
    EXPECT_LT(lowest, 0.001f);
    EXPECT_GT(highest, 0.999f);
    ASSERT_EQ(counts.size(), 6u);
    for (const auto& [value, count] : counts) {
        // 60000 draws over 6 values average 10000 each with a standard deviation near 91, so 500
        // is a wide margin.
        EXPECT_NEAR(count, 10000, 500) << "value " << value;
    }
}

TEST(Random, EdgeRanges) {
    Random random(3);
    // When nothing lies between min and the exclusive max, min comes back: {5, 2} gives 5. The
    // last row holds exactly one value, -1.
    const struct { int min, maxExclusive, expected; } empty[] = {{5, 5, 5}, {5, 2, 5}, {-1, 0, -1}};
    for (const auto& c : empty)
        EXPECT_EQ(random.Range(c.min, c.maxExclusive), c.expected);
    EXPECT_EQ(random.Range(1.5f, 1.5f), 1.5f);
    const float reversed = random.Range(4.0f, 2.0f);
    EXPECT_GE(reversed, 2.0f);
    EXPECT_LE(reversed, 4.0f);
    // The widest span does not overflow.
    for (int i = 0; i < 100; ++i) {
        const int n =
            random.Range(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
        EXPECT_LT(n, std::numeric_limits<int>::max());
    }
}

TEST(Random, ScriptedValuesComeOutNextAndLeaveTheSequenceAlone) {
    Random plain(11);
    Random scripted(11);
    scripted.Script({0.25, 3.0, 1.75});
    EXPECT_EQ(scripted.ScriptedLeft(), 3u);
    EXPECT_EQ(scripted.Value(), 0.25f);
    EXPECT_EQ(scripted.Range(0, 10), 3);
    // Scripted numbers come back as they are, not scaled to the range: 1.75 stays 1.75 in a range
    // of 0 to 100.
    EXPECT_EQ(scripted.Range(0.0f, 100.0f), 1.75f);
    EXPECT_EQ(scripted.ScriptedLeft(), 0u);
    // Once the script is used up, the generator carries on as if it had never been scripted.
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(scripted.Value(), plain.Value());

    const std::vector<double> more = {0.5, 0.75};
    scripted.Script(more);
    // Neither 0.5 nor 0.75 was drawn, so both generators still stand at the same place in the
    // sequence.
    scripted.ClearScript();
    EXPECT_EQ(scripted.Value(), plain.Value());
}

}  // namespace
}  // namespace engine

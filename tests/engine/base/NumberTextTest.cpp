// The number and text rules, against the figures game screens state for them.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "engine/base/NumberText.h"

namespace engine::numbers {
namespace {

TEST(NumberText, WholeNumbersRoundHalfToEvenTruncateAndCeil) {
    struct Case {
        double value;
        int even, truncated, ceiling;
    };
    const Case cases[] = {
        {2.5, 2, 2, 3},     {3.5, 4, 3, 4},     {-2.5, -2, -2, -2}, {0.5, 0, 0, 1},
        {1.5, 2, 1, 2},     {2.4999, 2, 2, 3},  {2.9, 3, 2, 3},     {-2.9, -3, -2, -2},
        {25.0, 25, 25, 25}, {89.4, 89, 89, 90}, {89.5, 90, 89, 90}, {0.0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RoundHalfEven(c.value), c.even) << c.value;
        EXPECT_EQ(Truncate(c.value), c.truncated) << c.value;
        EXPECT_EQ(Ceil(c.value), c.ceiling) << c.value;
    }
    // 720 / 2400 is 0.3, and 0.3 * 1080 is 324; a product even slightly above that would come out
    // as 325.
    EXPECT_EQ(Ceil(720.0 / 2400.0 * 1080.0), 324) << "the screen height rule";
    // NaN gives 0, and values beyond int stop at its limits. A plain cast would be undefined
    // behaviour for all three of these.
    EXPECT_EQ(Truncate(std::nan("")), 0);
    EXPECT_EQ(Ceil(1e300), std::numeric_limits<int>::max());
    EXPECT_EQ(Truncate(-1e300), std::numeric_limits<int>::min());
}

TEST(NumberText, DecimalPlacesRoundTheWrittenDigitsTiesToEven) {
    struct Case {
        double value;
        int decimals;
        double expected;
    };
    // Rounding works on the digits as written, not on the stored binary value. 0.15 is stored
    // slightly below a tie and 1.05 slightly above, yet both are treated as ties and go to the
    // even digit: 0.2 and 1.0.
    const Case cases[] = {
        {2.25, 1, 2.2},      {2.35, 1, 2.4}, {0.15, 1, 0.2},   {1.05, 1, 1.0}, {0.9, 1, 0.9},
        {1.0 - 0.1, 1, 0.9}, {2.26, 1, 2.3}, {-0.25, 1, -0.2}, {2.5, 0, 2.0},  {0.125, 2, 0.12},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RoundHalfEven(c.value, c.decimals), c.expected) << c.value << " @" << c.decimals;
}

TEST(NumberText, ClockTextsTruncateToWholeSeconds) {
    struct Case {
        double seconds;
        const char* short_;
        const char* padded;
    };
    // Fractions are dropped, so 65.4 shows 1:05. Negative time shows as zero, and minutes do not
    // turn into hours: 3725 s is 62 * 60 + 5, or 62:05.
    const Case cases[] = {
        {300.0, "5:00", "05:00"}, {65.4, "1:05", "01:05"},  {9.9, "0:09", "00:09"},
        {45.0, "0:45", "00:45"},  {240.8, "4:00", "04:00"}, {10.0, "0:10", "00:10"},
        {0.0, "0:00", "00:00"},   {-3.0, "0:00", "00:00"},  {3725.0, "62:05", "62:05"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MinutesSeconds(c.seconds), c.short_) << c.seconds;
        EXPECT_EQ(MinutesSecondsPadded(c.seconds), c.padded) << c.seconds;
    }
}

TEST(NumberText, FloatTextsFixedShortestAndDefault) {
    struct Case {
        float value;
        const char* fixed1;
        const char* shortest;
        const char* fallback;  // the default float text
    };
    // The fixed text rounds halves away from zero (2.25 gives 2.3, -12.75 gives -12.8), unlike
    // RoundHalfEven, and drops the sign of a result that rounds to zero. The shortest text has
    // just enough digits to identify the float and uses no exponent. The default text keeps seven
    // significant digits, so 12345678 becomes 1.234568E+07, and it switches to an exponent at 1e7
    // and at 1e-5, while 0.0001 stays plain.
    const Case cases[] = {
        {2.25f, "2.3", "2.25", "2.25"},
        {0.05f, "0.1", "0.05", "0.05"},
        {3.0f, "3.0", "3", "3"},
        {1.96f, "2.0", "1.96", "1.96"},
        {0.1f, "0.1", "0.1", "0.1"},
        {1.0f / 3.0f, "0.3", "0.33333334", "0.3333333"},
        {87.5f, "87.5", "87.5", "87.5"},
        {100.0f, "100.0", "100", "100"},
        {-0.04f, "0.0", "-0.04", "-0.04"},
        {-12.75f, "-12.8", "-12.75", "-12.75"},
        {0.0001f, "0.0", "0.0001", "0.0001"},
        {1e-5f, "0.0", "0.00001", "1E-05"},
        {1e7f, "10000000.0", "10000000", "1E+07"},
        {1234567.0f, "1234567.0", "1234567", "1234567"},
        {12345678.0f, "12345678.0", "12345678", "1.234568E+07"},
        {0.0f, "0.0", "0", "0"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Fixed(c.value, 1), c.fixed1) << c.value;
        EXPECT_EQ(Shortest(c.value), c.shortest) << c.value;
        EXPECT_EQ(DefaultText(c.value), c.fallback) << c.value;
    }
    // The float nearest to 9.995 lies slightly below it, so reaching 10.00 needs rounding by the
    // decimal digits. The carry runs through to a new leading digit.
    EXPECT_EQ(Fixed(9.995f, 2), "10.00");
    EXPECT_EQ(Fixed(2.5f, 0), "3");
    EXPECT_EQ(DefaultText(std::numeric_limits<float>::quiet_NaN()), "NaN");
    EXPECT_EQ(DefaultText(std::numeric_limits<float>::infinity()), "Infinity");
    EXPECT_EQ(Shortest(-std::numeric_limits<float>::infinity()), "-Infinity");
}

}  // namespace
}  // namespace engine::numbers

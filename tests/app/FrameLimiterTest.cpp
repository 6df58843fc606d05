// The window's frame pacing: deadlines one period apart, and a restart after an overrun.
#include <gtest/gtest.h>

#include "FrameLimiter.h"

namespace app {
namespace {

using namespace std::chrono_literals;

TEST(FrameLimiter, DeadlinesFollowThePeriodAndRestartAfterAnOverrun) {
    FrameLimiter limiter(50.0);  // 20 ms
    ASSERT_TRUE(limiter.Active());
    const FrameLimiter::Clock::time_point t0{1s};
    EXPECT_EQ(limiter.Next(t0), t0 + 20ms);
    // A quick frame waits for its slot; the next slot follows the last, not the clock.
    EXPECT_EQ(limiter.Next(t0 + 25ms), t0 + 40ms);
    // Slightly late: the schedule holds (the next frame does not wait).
    EXPECT_EQ(limiter.Next(t0 + 55ms), t0 + 60ms);
    // A frame that overran by more than a period: pacing starts again from now.
    EXPECT_EQ(limiter.Next(t0 + 500ms), t0 + 520ms);

    FrameLimiter off(0.0);
    EXPECT_FALSE(off.Active());
    EXPECT_EQ(off.Next(t0), t0);
}

}  // namespace
}  // namespace app

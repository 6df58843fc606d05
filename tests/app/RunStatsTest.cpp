// --stats sums: the mean and 95th-percentile frame time, per-drawn-frame counts.
#include <gtest/gtest.h>

#include "RunStats.h"

namespace app {
namespace {

TEST(RunStats, MeanPercentileAndPerFrameCounts) {
    RunStats stats;
    EXPECT_EQ(stats.P95Milliseconds(), 0.0);
    // 100 frames of 1..100 ms; the first ten are not drawn.
    for (int i = 1; i <= 100; ++i)
        stats.AddFrame(i / 1000.0, i > 10, 10, 1000 * i);
    EXPECT_NEAR(stats.MeanMilliseconds(), 50.5, 1e-9);
    EXPECT_NEAR(stats.P95Milliseconds(), 95.0, 1e-9);
    EXPECT_NEAR(stats.DrawCallsPerFrame(), 10.0, 1e-9);
    EXPECT_NEAR(stats.TrianglesPerFrame(), 1000.0 * (11 + 100) / 2.0, 1e-6);
    EXPECT_GT(RunStats::PeakResidentKilobytes(), 0);
    EXPECT_NE(stats.Summary().find("p95 95.000 ms"), std::string::npos) << stats.Summary();
}

}  // namespace
}  // namespace app

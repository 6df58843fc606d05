/*
 * Checks that resolution changes are kept as a single request for a backend to collect, and that a
 * date source gives either today's date or a fixed one through the same interface.
 */
#include <gtest/gtest.h>

#include <cctype>

#include "engine/base/DateProvider.h"
#include "engine/base/Platform.h"

namespace engine {
namespace {

TEST(Platform, ResolutionRequestsChangeTheScreenAndWaitForTheBackend) {
    Platform platform;
    platform.kind = PlatformKind::Phone;
    EXPECT_TRUE(platform.IsPhone());
    EXPECT_FALSE(platform.TakePendingResolution());
    platform.SetResolution(1920, 1080, true);
    // Replaces the 1920x1080 request, which had not been taken yet.
    platform.SetResolution(1280, 720, true);
    EXPECT_EQ(platform.screenWidth, 1280);
    EXPECT_EQ(platform.screenHeight, 720);
    EXPECT_TRUE(platform.fullScreen);
    // Only the last request is applied, once.
    EXPECT_EQ(platform.TakePendingResolution(), (ResolutionRequest{1280, 720, true}));
    EXPECT_FALSE(platform.TakePendingResolution());
}

TEST(DateProvider, SystemDateIsShortYearMonthDayAndAFixedDateIsInjectable) {
    const std::string today = SystemDateProvider().TodayShortDate();
    const std::string shape = "dddd/dd/dd";
    ASSERT_EQ(today.size(), shape.size()) << today;
    // Compares the shape and not the value, since the date changes daily: a digit where the
    // pattern has d, something else where it has a slash.
    for (std::size_t i = 0; i < shape.size(); ++i) {
        EXPECT_EQ(shape[i] == 'd', std::isdigit(static_cast<unsigned char>(today[i])) != 0)
            << today;
    }
    FixedDateProvider fixed("2026/01/31");
    // Reading through the base reference shows that code knowing only DateProvider sees a later
    // Set.
    const DateProvider& provider = fixed;
    EXPECT_EQ(provider.TodayShortDate(), "2026/01/31");
    fixed.Set("2026/02/01");
    EXPECT_EQ(provider.TodayShortDate(), "2026/02/01");
}

}  // namespace
}  // namespace engine

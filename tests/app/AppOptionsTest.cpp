// The --setting pairs a run stores before its first scene: KEY=NUMBER and nothing else.
#include <gtest/gtest.h>

#include "AppLoop.h"

namespace {

// Both sides of the sign must be present and the number must use up the rest of the text, so 1x
// fails. The eleven-digit value is refused because it does not fit a 32-bit int.
TEST(AppSetting, OnlyAKeyAnEqualsSignAndAWholeNumberMakeAPair) {
    struct Case {
        const char* text;
        bool ok;
        const char* key;
        int value;
    };
    const Case cases[] = {
        {"CityGuided=0", true, "CityGuided", 0},
        {"BurstGuided=1", true, "BurstGuided", 1},
        {"Score=-12", true, "Score", -12},
        {"CityGuided", false, "", 0},
        {"=1", false, "", 0},
        {"CityGuided=", false, "", 0},
        {"CityGuided=yes", false, "", 0},
        {"CityGuided=1x", false, "", 0},
        {"CityGuided=99999999999", false, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto pair = app::ParseSetting(c.text);
        // This has to be an ASSERT: the lines below dereference the pair, which is empty for a
        // refused text.
        ASSERT_EQ(pair.has_value(), c.ok);
        if (!c.ok) continue;
        EXPECT_EQ(pair->first, c.key);
        EXPECT_EQ(pair->second, c.value);
    }
}

TEST(AppSetting, ABadPairRefusesTheRun) {
    app::AppOptions options;
    // One good pair does not save the list: the second entry has no equals sign, so the whole run
    // is refused with 2.
    options.settings = {"CityGuided=0", "Burst"};
    EXPECT_EQ(app::CheckOptions(options), 2);
    options.settings = {"CityGuided=0"};
    EXPECT_EQ(app::CheckOptions(options), 0);
}

}  // namespace
